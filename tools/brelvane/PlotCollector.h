#pragma once
// What `render --plot` draws, gathered while the audio streams past: for each signal the lowest and
// highest sample of every channel in each of the picture's columns and its short-term loudness
// every 100 ms, and for the output its true peak in each column. Only these summaries are kept, so
// a long file costs no more memory than a short one beyond a few floats per 100 ms.
#include <cstdint>
#include <memory>
#include <vector>

namespace brel::cmd {

// Short-term loudness is read this often (EBU R 128 suggests at least ten readings a second).
constexpr double kLoudnessStepSeconds = 0.1;

struct SignalTrace {
  // Index column * channels + channel; a column that no frame reached holds low > high.
  std::vector<float> low, high;
  // Reading k covers the 3 s ending at (k + 1) steps of kLoudnessStepSeconds; -inf for silence.
  std::vector<float> shortTermLufs;
  // The largest true peak of any channel in each column, linear; empty where it is not measured.
  std::vector<float> truePeak;
};

struct PlotData {
  int channels = 0;
  int sampleRate = 0;
  std::uint64_t frames = 0;        // the length the time axis spans
  int columns = 0;                 // the columns of `low` and `high`, at most one a frame
  std::uint64_t loudnessStep = 0;  // frames between short-term readings
  SignalTrace input, output;
};

class PlotCollector {
public:
  // `frames` is the input's length as its reader knows it before the first read (the columns must
  // be cut before the audio arrives); frames beyond it fall into the last column.
  PlotCollector(int channels, int sampleRate, std::uint64_t frames, int columns);
  ~PlotCollector();
  PlotCollector(const PlotCollector&) = delete;
  PlotCollector& operator=(const PlotCollector&) = delete;

  void AddInput(const float* interleaved, int frames);
  void AddInput(const double* interleaved, int frames);
  void AddOutput(const float* interleaved, int frames);
  void AddOutput(const double* interleaved, int frames);

  const PlotData& Data() const { return mData; }

private:
  class Stream;  // one signal's position, its libebur128 state and the trace it fills
  PlotData mData;
  std::unique_ptr<Stream> mInput, mOutput;
};

}  // namespace brel::cmd
