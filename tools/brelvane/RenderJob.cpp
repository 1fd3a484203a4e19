#include "tools/brelvane/RenderJob.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <mutex>

#include "core/IPlugBase.h"
#include "tools/brelvane/AudioFileWriter.h"
#include "tools/brelvane/FileChecks.h"
#include "tools/brelvane/LevelMeter.h"
#include "tools/brelvane/LoudnessTarget.h"
#include "tools/brelvane/OutputFormat.h"
#include "tools/brelvane/ParamProbe.h"
#include "tools/brelvane/PluginLocator.h"
#include "tools/brelvane/RenderLoop.h"
#include "tools/brelvane/RenderPlot.h"

namespace brel::cmd {
namespace {

// Whether a chunk starts with the core's header (magic and version) rather than with values.
bool HasChunkHeader(const std::vector<std::uint8_t>& chunk) {
  if (chunk.size() < 8) return false;
  const std::uint32_t magic = static_cast<std::uint32_t>(IPlugBase::kChunkMagic);
  return chunk[0] == (magic & 0xFF) && chunk[1] == (magic >> 8 & 0xFF) && chunk[2] == (magic >> 16 & 0xFF) &&
         chunk[3] == (magic >> 24);
}

// A whole-number parameter's value as the plug-in holds it (it truncates toward zero).
int WholeValue(PluginPort& port, const ParamInfo& p) {
  const double v = p.min + static_cast<double>(port.GetParameter(p.index)) * (p.max - p.min);
  return static_cast<int>(std::floor(v + 1e-6));
}

double Now(const CommandEnv& env) { return env.clock ? env.clock() : 0.0; }

// Module entries are not all safe to enter from two threads at once (a VST3 module counts its loads
// in a plain integer; LV2 makes a new instance when told the rate or the channels), so the jobs of
// a batch load, configure and release their plug-ins one at a time. Parameters, state and
// processing run side by side, each job on an instance of its own.
std::mutex& PluginLifeLock() {
  static std::mutex lock;
  return lock;
}

constexpr const char* kDbOutputName = "Db Output";

std::string Decibels(double db) { return FormatLevel(db) + " dB"; }

// Every render of a loudness search fills its share of the bar; the rare third one shows as the
// end of the second, so the bar never runs back.
class PassProgress final : public ProgressSink {
public:
  PassProgress(ProgressSink& whole, int planned, int pass) : mWhole(whole), mPlanned(planned), mPass(pass) {}
  void Update(std::uint64_t done, std::uint64_t total, double now) override {
    const std::uint64_t whole = total * static_cast<std::uint64_t>(mPlanned);
    mWhole.Update(mPass < mPlanned ? static_cast<std::uint64_t>(mPass) * total + done : whole, whole, now);
  }
  void Finish() override {}

private:
  ProgressSink& mWhole;
  int mPlanned, mPass;
};

}  // namespace

RenderJob::RenderJob(const CommandLine& commandLine, const CommandEnv& env)
    : mCl(commandLine),
      mEnv(env),
      mOutput(commandLine.output),
      mState(commandLine.saveState),
      mPreset(commandLine.savePreset),
      mPlot(commandLine.plot) {}

bool RenderJob::Fail(const std::string& message) {
  mError = message;
  return false;
}

int RenderJob::Run(std::ostream& out, std::ostream& err) {
  ProgressBar progress(err, mEnv.terminal, Now(mEnv));
  const bool ok = Execute(progress);
  progress.Finish();
  if (!ok) {
    ReportError(err, mError);
    return mInterrupted ? kExitInterrupted : kExitError;
  }
  for (const std::string& warning : Warnings()) err << "brelvane: warning: " << warning << '\n';
  PrintSummary(mSummary, out);
  return kExitOk;
}

bool RenderJob::Execute(ProgressSink& progress) {
  const bool ok = PrepareFiles() && (mCl.targetLufs ? RenderToTarget(progress) : RenderPass({}, progress)) &&
                  SaveState() && WritePlot() && Finish();
  ReleasePlugin();
  if (!ok) {
    mOutput.Discard();
    mState.Discard();
    mPreset.Discard();
    mPlot.Discard();
  }
  return ok;
}

std::vector<std::string> RenderJob::Warnings() const {
  std::vector<std::string> warnings;
  if (mReader.DeclaredFrames() > static_cast<std::int64_t>(mSummary.frames))
    warnings.push_back("'" + mCl.input + "' holds " + std::to_string(mSummary.frames) +
                       " frames but its header declares " + std::to_string(mReader.DeclaredFrames()) +
                       "; the file is cut off, and only the frames it holds were rendered");
  if (mClipped > 0)
    warnings.push_back(std::to_string(mClipped) + " samples beyond full scale were clipped in '" +
                       mCl.output + "' (" + mSummary.outputFormat + ")" +
                       (mCl.targetLufs && !mCl.truePeakMax
                            ? "; with a loudness target, --true-peak-max 0 prevents that"
                            : ""));
  if (mCl.align && mDelay < 0)
    warnings.push_back("the plug-in does not tell its delay, so --align could not compensate it");
  if (mSummary.target && mSummary.target->shortfallLu > 0.0) {
    const TargetOutcome& t = *mSummary.target;
    warnings.push_back("'" + mCl.output + "' is at " + FormatLevel(mSummary.output.loudnessLufs) + " LUFS, " +
                       FormatLevel(t.shortfallLu) + " LU below the target of " + FormatLevel(t.targetLufs) +
                       " LUFS: the true-peak ceiling of " + FormatLevel(*t.truePeakMax) +
                       " dBTP holds it there");
  }
  return warnings;
}

// The first render measures at the "Db Output" the settings give; each further one starts from a
// fresh plug-in, so the delivered file is exactly a plain render at the value found.
bool RenderJob::RenderToTarget(ProgressSink& progress) {
  const LoudnessGoal goal{*mCl.targetLufs, mCl.truePeakMax};
  std::optional<double> dbOutput;
  for (;;) {
    if (!RenderPass(dbOutput, progress)) return false;
    const Delivered delivered{mDbOutput, mSummary.output.loudnessLufs, mTruePeak};
    if (!std::isfinite(delivered.lufs))
      return Fail(
          "'" + mCl.input + "' renders to " + FormatLevel(delivered.lufs) +
          " LUFS, a loudness no \"Db Output\" can move to the target (silence, or too short to measure)");
    if (Delivers(goal, delivered)) {
      mSummary.target = TargetOutcome{goal.lufs, goal.truePeakMax, mTruePeak,
                                      mDbOutput, mRenders,         ShortfallLu(goal, delivered)};
      return true;
    }
    if (mRenders == kMaxTargetRenders)
      return Fail("after " + std::to_string(mRenders) + " renders '" + mCl.input + "' is at " +
                  FormatLevel(delivered.lufs) + " LUFS and " + FormatLevel(mTruePeak) +
                  " dBTP, still off the target: \"Db Output\" does not move its loudness dB for dB");
    const Steering next = NextDbOutput(goal, delivered);
    std::string ignored;
    const ParamInfo& param = *mTable.Find(kDbOutputName, ignored);
    if (next.dbOutput < param.min || next.dbOutput > param.max)
      return Fail((next.peakBound ? "keeping the true peak at " + FormatLevel(*goal.truePeakMax) + " dBTP"
                                  : "reaching " + FormatLevel(goal.lufs) + " LUFS") +
                  " needs \"Db Output\" at " + Decibels(next.dbOutput) + ", outside its range (" +
                  DescribeRange(param) + "); at " + Decibels(mDbOutput) + " '" + mCl.input + "' renders to " +
                  FormatLevel(delivered.lufs) + " LUFS");
    dbOutput = next.dbOutput;
  }
}

// One render from a freshly loaded plug-in, with "Db Output" at `dbOutput` where given.
bool RenderJob::RenderPass(std::optional<double> dbOutput, ProgressSink& progress) {
  ReleasePlugin();
  if (mRenders > 0) {
    if (!mReader.Rewind()) return Fail("cannot read '" + mCl.input + "' again for the next render");
    if (!mOutput.Create(mError, PendingFile::Access::Seeking)) return false;
  }
  PassProgress pass(progress, mCl.targetLufs ? 2 : 1, mRenders);
  ++mRenders;
  return PreparePlugin() && ResolveSettings() && ConfigurePlugin(dbOutput) && Render(pass);
}

void RenderJob::ReleasePlugin() {
  if (!mPort) return;
  std::lock_guard<std::mutex> hold(PluginLifeLock());
  if (mOpened) mPort->Close();
  mOpened = false;
  mPort.reset();
}

// Everything that can be checked without the plug-in, so a bad file name costs nothing.
bool RenderJob::PrepareFiles() {
  if (!mReader.Open(mCl.input, mError)) return false;
  int channels = mReader.Channels();
  if (channels != 1 && channels != 2)
    return Fail("'" + mCl.input + "' has " + std::to_string(channels) +
                " channels; only mono and stereo files can be rendered");
  if (mReader.SampleRate() < kMinSampleRate || mReader.SampleRate() > kMaxSampleRate)
    return Fail("'" + mCl.input + "' says its sample rate is " + std::to_string(mReader.SampleRate()) +
                " Hz; only rates from " + std::to_string(kMinSampleRate) + " to " +
                std::to_string(kMaxSampleRate) + " Hz can be rendered");
  if (!ResolveOutputFormat(mCl.output, mCl.format, mReader.Format(), channels, mReader.SampleRate(),
                           mOutputFormat, mError))
    return false;
  for (const TimedAssignment& t : mCl.changes)
    if (mReader.Frames() >= 0 && t.frame > static_cast<std::uint64_t>(mReader.Frames()))
      return Fail("--at frame " + std::to_string(t.frame) + " lies beyond the end of '" + mCl.input + "' (" +
                  std::to_string(mReader.Frames()) + " frames)");
  if (!CheckDistinctFiles()) return false;
  mStateFile = mCl.loadState;
  if (!mCl.loadState.empty() && !ReadStateFile(mCl.loadState, mLoadedState, mError)) return false;
  if (!mCl.preset.empty() && !ReadPreset()) return false;
  if (!mOutput.Create(mError, PendingFile::Access::Seeking)) return false;
  return (mCl.saveState.empty() || mState.Create(mError)) &&
         (mCl.savePreset.empty() || mPreset.Create(mError)) && (mCl.plot.empty() || mPlot.Create(mError));
}

// A name that is no file may be a factory preset's, which stands for its settings.
bool RenderJob::ReadPreset() {
  std::error_code ignored;
  mFactoryPreset = FindFactoryPreset(mCl.preset);
  if (mFactoryPreset && !std::filesystem::exists(mCl.preset, ignored)) return true;
  mFactoryPreset = nullptr;
  mStateFile = mCl.preset;
  mStateKind = StateKindOf(PresetFormatOf(mCl.preset));
  if (ReadPresetFile(mCl.preset, mLoadedState, mError)) return true;
  if (!std::filesystem::exists(mCl.preset, ignored))
    mError += ", nor is it a factory preset's name ('brelvane presets' lists them)";
  return false;
}

// Reading one of them while writing another would destroy it (the output and the state are put in
// place, and so is the plot, by a rename that replaces whatever was there), so no two may be the same file,
// under any name.
bool RenderJob::CheckDistinctFiles() {
  struct Named {
    const char* role;
    const std::string& path;
  };
  const Named files[] = {{"input", mCl.input},
                         {"output", mCl.output},
                         {"--save-state file", mCl.saveState},
                         {"--save-preset file", mCl.savePreset},
                         {"--plot file", mCl.plot}};
  for (std::size_t a = 0; a < std::size(files); ++a)
    for (std::size_t b = a + 1; b < std::size(files); ++b)
      if (!files[a].path.empty() && !files[b].path.empty() && SameFile(files[a].path, files[b].path))
        return Fail(std::string("the ") + files[b].role + " '" + files[b].path +
                    "' is the same file as the " + files[a].role + " '" + files[a].path +
                    "'; give each its own file");
  // The state is read whole before anything is written, so saving a state over it updates it; a
  // picture over it would lose it.
  if (!mCl.plot.empty() && !mCl.loadState.empty() && SameFile(mCl.plot, mCl.loadState))
    return Fail("the --plot file '" + mCl.plot + "' is the same file as the --load-state file '" +
                mCl.loadState + "'; give each its own file");
  return true;
}

bool RenderJob::PreparePlugin() {
  std::string path;
  if (!LocatePlugin(mCl.plugin, mEnv.executableDir, mEnv.homeDir, path, mError, mCl.api)) return false;
  if (!CheckStateKinds(ApiOfPath(path))) return false;
  std::string why;
  std::lock_guard<std::mutex> hold(PluginLifeLock());
  mPort = mEnv.loadPlugin ? mEnv.loadPlugin(path, why) : nullptr;
  if (!mPort) return Fail("cannot load the plug-in '" + path + "': " + why);
  mPort->Open();
  mOpened = true;
  return true;
}

// A module of one interface takes only its own kind of state: the VST3 component's stream and the
// program chunk hold the same values differently, and only the plug-in could turn one into the
// other, which it offers no host.
bool RenderJob::CheckStateKinds(PluginApi api) {
  const StateKind taken = StateKindOf(api);
  if (mStateKind != StateKind::Either && mStateKind != taken)
    return Fail("'" + mStateFile + "' holds " + Describe(mStateKind) + ", so only a render with " +
                ApisTaking(mStateKind) + " can load it");
  const StateKind saved = StateKindOf(PresetFormatOf(mCl.savePreset));
  if (!mCl.savePreset.empty() && saved != StateKind::Either && saved != taken)
    return Fail("--save-preset '" + mCl.savePreset + "' would hold " + Describe(saved) +
                ", which only a render with " + ApisTaking(saved) +
                " has; give the file another extension to save a state file");
  return true;
}

bool RenderJob::ResolveSettings() {
  mTable = ProbeParams(*mPort);
  mSettings.clear();
  mChanges.clear();
  const ParamTable& table = mTable;
  const std::vector<ParamAssignment> none;
  // The preset's settings come first, so --param changes what it set.
  for (const ParamAssignment& a : mFactoryPreset ? mFactoryPreset->settings : none) {
    ParamSetting s;
    if (!ResolveAssignment(table, a, s, mError)) return false;
    mSettings.push_back(s);
  }
  for (const ParamAssignment& a : mCl.params) {
    ParamSetting s;
    if (!ResolveAssignment(table, a, s, mError)) return false;
    mSettings.push_back(s);
  }
  for (const TimedAssignment& t : mCl.changes) {
    ScheduledChange c;
    c.frame = t.frame;
    if (!ResolveAssignment(table, t.assignment, c.setting, mError)) return false;
    mChanges.push_back(c);
  }
  return true;
}

// The plug-in restores whatever bytes it is given as best it can, so a file that is not one of
// its states (an audio file, a state of something else) is refused here, before it changes anything:
// it must be the plug-in's own program chunk (same header, same size) or, for a plug-in whose chunk
// has a header, the values alone without it.
bool RenderJob::CheckStateShape() {
  const std::vector<std::uint8_t> own = mPort->ProgramChunk();
  const std::size_t size = mLoadedState.size();
  const std::string what = "'" + mStateFile + "' is not a state of this plug-in: ";
  if (!HasChunkHeader(own)) {
    if (size == own.size()) return true;
    return Fail(what + std::to_string(size) + " bytes, where its state is " + std::to_string(own.size()));
  }
  if (HasChunkHeader(mLoadedState)) {
    if (size == own.size() && std::equal(own.begin(), own.begin() + 8, mLoadedState.begin())) return true;
    if (!std::equal(own.begin() + 4, own.begin() + 8, mLoadedState.begin() + 4))
      return Fail(what + "it has the program chunk header with another format version");
    return Fail(what + "a program chunk with its header of " + std::to_string(size) +
                " bytes, where the plug-in's is " + std::to_string(own.size()));
  }
  if (size == own.size() - 8) return true;
  return Fail(what + "it has no program chunk header, and " + std::to_string(size) +
              " bytes are not a block of values without one (" + std::to_string(own.size() - 8) + " bytes)");
}

// The host sequence up to processing: rate, block size, channel layout, state, parameters.
bool RenderJob::ConfigurePlugin(std::optional<double> dbOutput) {
  {
    std::lock_guard<std::mutex> hold(PluginLifeLock());
    mPort->SetSampleRate(static_cast<float>(mReader.SampleRate()));
    mPort->SetBlockSize(mCl.blockSize);
    if (mReader.Channels() == 1 && !mPort->SetChannels(1))
      return Fail("the plug-in refused the mono (one-in/one-out) configuration");
  }
  if (!mLoadedState.empty()) {
    if (!CheckStateShape()) return false;
    if (!mPort->SetProgramChunk(mLoadedState))
      return Fail("the plug-in rejected the state in '" + mStateFile + "'");
  }
  for (const ParamSetting& s : mSettings)
    if (!ApplySetting(*mPort, s, mError)) return false;
  if (mCl.targetLufs && !SetDbOutput(dbOutput)) return false;
  bool wantsDouble = (mOutputFormat & SF_FORMAT_SUBMASK) == SF_FORMAT_DOUBLE;
  if (wantsDouble && !mPort->CanProcessDouble())
    return Fail("the plug-in cannot process 64-bit samples; choose another --format");
  return true;
}

// The value the state and the settings left is where a loudness search starts; a value it found
// goes in as a typed value does, exactly.
bool RenderJob::SetDbOutput(std::optional<double> dbOutput) {
  const ParamInfo* param = mTable.Find(kDbOutputName, mError);
  if (!param || !param->real || !param->rangeKnown)
    return Fail("--target-lufs moves \"Db Output\", which this plug-in has no real-valued range for");
  for (const ScheduledChange& c : mChanges)
    if (c.setting.index == param->index)
      return Fail("--at changes \"Db Output\", which --target-lufs sets for the whole render");
  if (!dbOutput) {
    mDbOutput =
        param->min + static_cast<double>(mPort->GetParameter(param->index)) * (param->max - param->min);
    return true;
  }
  ParamSetting setting;
  if (!ResolveValue(*param, ExactDecimal(*dbOutput), setting, mError) ||
      !ApplySetting(*mPort, setting, mError))
    return false;
  mDbOutput = *dbOutput;
  return true;
}

// The plug-in tells the delay of the settings it holds, which a command of another build could not
// know. "Power" only explains a delay of none in the summary.
void RenderJob::FindDelay() {
  mDelay = mPort->ProcessedDelay();
  std::string ignored;
  if (const ParamInfo* power = mTable.Find("Power", ignored)) mPowerOn = WholeValue(*mPort, *power) >= 1;
}

bool RenderJob::Render(ProgressSink& progress) {
  int channels = mReader.Channels();
  AudioFileWriter writer;
  if (!writer.Open(mOutput.Fd(), mCl.output, FormatForLength(mOutputFormat, channels, mReader.Frames()),
                   channels, mReader.SampleRate(), mCl.blockSize, mError))
    return false;
  LevelMeter inputMeter(channels, mReader.SampleRate()),
      outputMeter(channels, mReader.SampleRate(), mCl.targetLufs.has_value());
  if (mRenders == 1) mStart = Now(mEnv);
  if (!mCl.plot.empty())
    mPlotData = std::make_unique<PlotCollector>(
        channels, mReader.SampleRate(),
        static_cast<std::uint64_t>(std::max<std::int64_t>(mReader.Frames(), 0)),
        LayOutPlot(mCl.plotSize.value_or(PlotSize{})).Columns());
  RenderLoop loop(*mPort, RenderStreams{mReader, writer, inputMeter, outputMeter, mPlotData.get()},
                  RenderControl{progress, [this] { return Now(mEnv); }, mEnv.interrupted}, channels,
                  mCl.blockSize);
  ChangeSchedule schedule(mCl.blockSize, mChanges);
  RenderResult result;
  RenderTiming timing;
  // An empty input has nothing for a warm-up to prepare.
  if (mReader.Frames() > 0)
    timing.prerollFrames =
        static_cast<std::uint64_t>(std::llround(mCl.prerollSeconds * mReader.SampleRate()));
  // A change at frame 0 is part of what the input meets.
  timing.alignFrames = [this] {
    FindDelay();
    return mCl.align && mDelay > 0 ? mDelay : 0;
  };
  mPort->Resume();
  bool ok =
      loop.Run(schedule, (mOutputFormat & SF_FORMAT_SUBMASK) == SF_FORMAT_DOUBLE, timing, result, mError);
  mPort->Suspend();
  mInterrupted = result.interrupted;
  if (!ok) return false;
  if (!writer.Close(mError)) return false;
  mSummary.frames = result.frames;
  mSummary.sampleRate = mReader.SampleRate();
  mSummary.channels = channels;
  mSummary.inputFormat = DescribeFormat(mReader.Format());
  mSummary.outputFormat = DescribeFormat(mOutputFormat);
  mSummary.input = {inputMeter.PeakDbfs(), inputMeter.LoudnessLufs()};
  mSummary.output = {outputMeter.PeakDbfs(), outputMeter.LoudnessLufs()};
  mSummary.renderSeconds = Now(mEnv) - mStart;
  mSummary.delayFrames = mDelay;
  mSummary.delayCompensated = mCl.align && mDelay >= 0;
  mSummary.powerOn = mPowerOn;
  mClipped = writer.ClippedSamples();
  mTruePeak = outputMeter.TruePeakDbtp();
  return true;
}

bool RenderJob::SaveState() {
  if (mCl.saveState.empty() && mCl.savePreset.empty()) return true;
  std::vector<std::uint8_t> chunk = mPort->ProgramChunk();
  if (chunk.empty()) return Fail("the plug-in returned no state to save");
  if (!mCl.savePreset.empty()) {
    // A host names the program after its file.
    const std::string name = std::filesystem::path(mCl.savePreset).stem().string();
    const std::vector<std::uint8_t> preset =
        PresetBytes(PresetFormatOf(mCl.savePreset), chunk, name, mPort->ParamCount());
    if (!mPreset.WriteAll(preset.data(), preset.size(), mError)) return false;
  }
  return mCl.saveState.empty() || mState.WriteAll(chunk.data(), chunk.size(), mError);
}

bool RenderJob::WritePlot() {
  if (!mPlotData) return true;
  const PlotCaption caption{BaseNameOf(mCl.input), BaseNameOf(mCl.output), mSummary.input.loudnessLufs,
                            mSummary.output.loudnessLufs};
  std::vector<unsigned char> png;
  if (!DrawRenderPlot(mPlotData->Data(), mCl.plotSize.value_or(PlotSize{}), caption, png, mError))
    return false;
  mPlotData.reset();
  return mPlot.WriteAll(png.data(), png.size(), mError);
}

bool RenderJob::Finish() {
  ReleasePlugin();
  mReader.Close();
  if (!mOutput.Commit(mError)) return false;
  return (mCl.saveState.empty() || mState.Commit(mError)) &&
         (mCl.savePreset.empty() || mPreset.Commit(mError)) && (mCl.plot.empty() || mPlot.Commit(mError));
}

}  // namespace brel::cmd
