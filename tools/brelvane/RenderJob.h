#pragma once
// One `brelvane render` of one file: checks everything it can before touching the plug-in, drives
// the plug-in through the host sequence (once more from a fresh instance for each render a loudness
// target needs), and puts the output (and state) in place only on success.
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/brelvane/AudioFileReader.h"
#include "tools/brelvane/BrelvaneCommand.h"
#include "tools/brelvane/ChangeSchedule.h"
#include "tools/brelvane/CommandLine.h"
#include "tools/brelvane/FactoryPresets.h"
#include "tools/brelvane/ParamTable.h"
#include "tools/brelvane/PendingFile.h"
#include "tools/brelvane/PlotCollector.h"
#include "tools/brelvane/PresetFile.h"
#include "tools/brelvane/ProgressBar.h"
#include "tools/brelvane/RenderSummary.h"

namespace brel::cmd {

class RenderJob {
public:
  RenderJob(const CommandLine& commandLine, const CommandEnv& env);

  // The one-file form: renders, prints the summary and any warnings or the one error line, and
  // returns the exit status.
  int Run(std::ostream& out, std::ostream& err);
  // Renders, telling `progress` how far it got, for a caller that reports for itself; false with
  // Error() set on failure, when nothing of the output is left behind.
  bool Execute(ProgressSink& progress);

  const std::string& Error() const { return mError; }
  bool Interrupted() const { return mInterrupted; }
  const RenderSummary& Summary() const { return mSummary; }
  // What a successful render should still tell, each a line's text after "warning: ".
  std::vector<std::string> Warnings() const;

private:
  bool PrepareFiles();
  bool ReadPreset();
  bool CheckStateKinds(PluginApi api);
  bool CheckDistinctFiles();
  bool RenderToTarget(ProgressSink& progress);
  bool RenderPass(std::optional<double> dbOutput, ProgressSink& progress);
  bool PreparePlugin();
  bool ResolveSettings();
  bool CheckStateShape();
  bool ConfigurePlugin(std::optional<double> dbOutput);
  bool SetDbOutput(std::optional<double> dbOutput);
  void FindDelay();
  bool Render(ProgressSink& progress);
  bool SaveState();
  bool WritePlot();
  bool Finish();
  void ReleasePlugin();
  bool Fail(const std::string& message);

  const CommandLine& mCl;
  const CommandEnv& mEnv;

  AudioFileReader mReader;
  int mOutputFormat = 0;
  std::vector<std::uint8_t> mLoadedState;
  std::string mStateFile;  // where mLoadedState came from
  StateKind mStateKind = StateKind::Either;
  const FactoryPreset* mFactoryPreset = nullptr;
  PendingFile mOutput;
  PendingFile mState;
  PendingFile mPreset;
  PendingFile mPlot;
  std::unique_ptr<PlotCollector> mPlotData;  // while --plot asks for a picture
  std::unique_ptr<PluginPort> mPort;
  bool mOpened = false;
  ParamTable mTable;
  std::vector<ParamSetting> mSettings;
  int mDelay = -1;  // the processed signal's delay in frames; -1 when the plug-in does not tell
  bool mPowerOn = true;
  std::vector<ScheduledChange> mChanges;
  double mStart = 0.0;
  int mRenders = 0;
  double mDbOutput = 0.0;  // "Db Output" in dB for the render just made, when a target steers it
  double mTruePeak = 0.0;  // that render's true peak in dBTP
  RenderSummary mSummary;
  std::uint64_t mClipped = 0;
  std::string mError;
  bool mInterrupted = false;
};

}  // namespace brel::cmd
