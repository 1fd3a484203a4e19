#include "tools/brelvane/PlotCollector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace brel::cmd {
namespace {

// Ten frames in four columns start them at frames 0, 3, 5 and 8, however the audio is cut into
// blocks; frames past the declared length land in the last column, missing ones leave theirs empty.
TEST(PlotCollector, EachFrameFallsInItsOwnColumnWhateverTheBlocks) {
  struct Case {
    int frames;  // fed, of the ten declared
    std::vector<int> blocks;
    std::vector<float> low, high;  // channel 0 per column; channel 1 is its negation
  };
  const float none = INFINITY;
  const Case cases[] = {
      {10, {10}, {0, 3, 5, 8}, {2, 4, 7, 9}},
      {10, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 3, 5, 8}, {2, 4, 7, 9}},
      {10, {4, 6}, {0, 3, 5, 8}, {2, 4, 7, 9}},
      {13, {7, 6}, {0, 3, 5, 8}, {2, 4, 7, 12}},
      {6, {6}, {0, 3, 5, none}, {2, 4, 5, -none}},
  };
  for (const Case& c : cases)
    for (bool doubles : {false, true}) {
      PlotCollector collector(2, 48000, 10, 4);
      std::vector<float> f;
      std::vector<double> d;
      for (int i = 0; i < c.frames; ++i) {
        f.insert(f.end(), {float(i), -float(i)});
        d.insert(d.end(), {double(i), -double(i)});
      }
      int at = 0;
      for (int n : c.blocks) {
        if (doubles)
          collector.AddInput(d.data() + 2 * at, n);
        else
          collector.AddInput(f.data() + 2 * at, n);
        at += n;
      }
      const SignalTrace& trace = collector.Data().input;
      for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(trace.low[2 * column], c.low[column]) << c.frames << " frames, column " << column;
        EXPECT_EQ(trace.high[2 * column], c.high[column]) << c.frames << " frames, column " << column;
        EXPECT_EQ(trace.high[2 * column + 1], -c.low[column]) << c.frames << " frames, column " << column;
      }
    }
  EXPECT_EQ(PlotCollector(2, 48000, 3, 100).Data().columns, 3) << "never more columns than frames";
}

// Readings every 100 ms, silence as -inf; a 997 Hz tone at half scale in both channels reads
// -6.02 LUFS once it fills the 3 s window. The true peak is the one between the samples: a tone
// at a quarter of the rate, sampled at 45 degrees, never has a sample above 0.354 of its 0.5 peak.
TEST(PlotCollector, ReadsShortTermLoudnessAndTruePeaksPerColumn) {
  const int rate = 48000;
  PlotCollector collector(2, rate, 4 * rate, 4);
  std::vector<float> audio(2 * rate, 0.0f);
  collector.AddOutput(audio.data(), rate);  // the first second: silence
  for (int second = 1; second < 4; ++second) {
    for (int f = 0; f < rate; ++f) {
      const double phase = second < 3 ? 2 * M_PI * 997.0 * f / rate : M_PI / 4 + M_PI / 2 * f;
      audio[2 * f] = audio[2 * f + 1] = static_cast<float>(0.5 * std::sin(phase));
    }
    collector.AddOutput(audio.data(), rate);
  }
  const SignalTrace& trace = collector.Data().output;
  ASSERT_EQ(trace.shortTermLufs.size(), 40u);
  EXPECT_EQ(trace.shortTermLufs[9], -INFINITY);
  EXPECT_NEAR(trace.shortTermLufs[29], 10 * std::log10(2.0 / 3.0) - 6.02, 0.1)
      << "two of three seconds of tone";
  ASSERT_EQ(trace.truePeak.size(), 4u);
  EXPECT_EQ(trace.truePeak[0], 0.0f);
  EXPECT_NEAR(trace.truePeak[1], 0.5, 0.01);
  EXPECT_NEAR(trace.truePeak[3], 0.5, 0.03);
  EXPECT_TRUE(collector.Data().input.truePeak.empty()) << "the input's true peak is not plotted";
}

}  // namespace
}  // namespace brel::cmd
