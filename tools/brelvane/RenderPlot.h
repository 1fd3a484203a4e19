#pragma once
// The picture `render --plot` writes, drawn with cairo from what PlotCollector gathered: above, each
// channel's waveform lane with the input's envelope in grey behind the output's in colour; below,
// both signals' short-term loudness and the output's true peak against the 0 dBTP line, on one
// shared time axis.
#include <string>
#include <vector>

#include "tools/brelvane/CommandLine.h"
#include "tools/brelvane/PlotCollector.h"

namespace brel::cmd {

// The level panel's scale, the same for every render so two plots compare at a glance.
constexpr double kPlotTopDb = 6.0;
constexpr double kPlotBottomDb = -60.0;
// Full scale sits this far from a lane's axis, as a part of the lane's half height, so overs show.
constexpr double kPlotFullScale = 0.88;

struct PlotRect {
  double x = 0, y = 0, width = 0, height = 0;
};

// Where the parts of a picture of a given size go; the tests look at the pixels through it too.
struct PlotLayout {
  PlotRect waveform;  // the channels' lanes, top to bottom
  PlotRect levels;    // loudness and true peak

  // Rows inside the panels: a level in the level panel, a sample value in channel `lane` of `lanes`.
  double LevelY(double db) const;
  double AmplitudeY(int lane, int lanes, double amplitude) const;
  // The columns PlotCollector is asked for: one a pixel of the time axis.
  int Columns() const { return static_cast<int>(waveform.width); }
};

PlotLayout LayOutPlot(const PlotSize& size);

// What the title says beside the data.
struct PlotCaption {
  std::string input, output;  // the files' names
  double inputLufs = 0.0;     // integrated loudness, as the summary prints it
  double outputLufs = 0.0;
};

// The picture as PNG bytes; false with a one-line error when cairo cannot draw or encode it.
bool DrawRenderPlot(const PlotData& data, const PlotSize& size, const PlotCaption& caption,
                    std::vector<unsigned char>& png, std::string& error);

}  // namespace brel::cmd
