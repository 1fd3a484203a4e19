/*
 * Gathers a plot's data from an input and an output signal that stream past in blocks: for each
 * picture column and channel, the lowest and highest sample, plus a short-term loudness reading
 * every loudnessStep frames. Each signal has its own Stream, which writes into its SignalTrace
 * inside the shared PlotData; only the output stream also records each column's true peak. Add
 * cuts every block where a column or a loudness step ends, so each value covers exactly its own
 * frames. Frames map onto columns in proportion to the total frame count given to the constructor.
 */
#include "tools/brelvane/PlotCollector.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace brel::cmd {

class PlotCollector::Stream {
public:
  Stream(PlotData& data, SignalTrace& trace, bool truePeak) : mData(data), mTrace(trace) {
    const std::size_t cells = static_cast<std::size_t>(data.columns) * data.channels;
    // low > high marks a column no frame reached.
    mTrace.low.assign(cells, std::numeric_limits<float>::infinity());
    mTrace.high.assign(cells, -std::numeric_limits<float>::infinity());
    if (truePeak) mTrace.truePeak.assign(static_cast<std::size_t>(data.columns), 0.0f);
    // Short-term mode is what ebur128_loudness_shortterm reads from.
    const int mode = EBUR128_MODE_S | (truePeak ? EBUR128_MODE_TRUE_PEAK : 0);
    if (data.channels > 0 && data.sampleRate > 0)
      mState = ebur128_init(static_cast<unsigned>(data.channels), static_cast<unsigned long>(data.sampleRate),
                            mode);
    // The first reading is due once one full step of frames has passed.
    mNextReading = data.loudnessStep;
  }
  ~Stream() {
    if (mState) ebur128_destroy(&mState);
  }
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  // Cut where a column or a loudness step ends, so each true peak and each reading covers exactly
  // its own frames.
  template <typename T>
  void Add(const T* interleaved, int frames) {
    const int channels = mData.channels;
    // A negative frame count is treated as zero.
    std::uint64_t left = frames > 0 ? static_cast<std::uint64_t>(frames) : 0;
    while (left > 0) {
      const std::uint64_t column = Column(mPosition);
      // The chunk ends at whichever comes first: the block's end, the current column's end or the
      // next reading. Past the last column ColumnStart gives the maximum value, so the last column
      // takes any frames beyond the declared total.
      const std::uint64_t n = std::min({left, ColumnStart(column + 1) - mPosition, mNextReading - mPosition});
      if (mData.columns > 0) Envelope(interleaved, static_cast<std::size_t>(n), column);
      Measure(interleaved, static_cast<std::size_t>(n), column);
      mPosition += n;
      // The pointer moves on by n whole frames of interleaved samples.
      interleaved += n * static_cast<std::uint64_t>(channels);
      left -= n;
      if (mPosition == mNextReading) {
        // One reading per completed step, so the number of readings equals the position divided by
        // loudnessStep.
        mTrace.shortTermLufs.push_back(ShortTerm());
        mNextReading += mData.loudnessStep;
      }
    }
  }

private:
  std::uint64_t Column(std::uint64_t frame) const {
    if (mData.columns == 0) return 0;
    // Frames beyond the declared total fall into the last column.
    if (frame >= mData.frames) return static_cast<std::uint64_t>(mData.columns) - 1;
    // Example with 1000 frames and 300 columns: frame 3 gives 900 / 1000 = 0 and frame 4 gives
    // 1200 / 1000 = 1.
    return frame * static_cast<std::uint64_t>(mData.columns) / mData.frames;
  }
  // The first frame of `column`: the least f with f * columns / frames >= column. Past the last
  // column there is no end.
  std::uint64_t ColumnStart(std::uint64_t column) const {
    if (column >= static_cast<std::uint64_t>(mData.columns)) return std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t columns = static_cast<std::uint64_t>(mData.columns);
    // Rounds up. Column 1 gives (1000 + 299) / 300 = 4, which matches frame 4 being the first
    // frame of column 1.
    return (column * mData.frames + columns - 1) / columns;
  }

  template <typename T>
  void Envelope(const T* interleaved, std::size_t frames, std::uint64_t column) {
    const std::size_t channels = static_cast<std::size_t>(mData.channels);
    // Cells are laid out column by column, with one slot per channel inside each column.
    float* low = &mTrace.low[column * channels];
    float* high = &mTrace.high[column * channels];
    for (std::size_t f = 0; f < frames; ++f)
      for (std::size_t c = 0; c < channels; ++c) {
        const float v = static_cast<float>(interleaved[f * channels + c]);
        low[c] = std::min(low[c], v);
        high[c] = std::max(high[c], v);
      }
  }

  void Feed(const float* interleaved, std::size_t frames) {
    ebur128_add_frames_float(mState, interleaved, frames);
  }
  void Feed(const double* interleaved, std::size_t frames) {
    ebur128_add_frames_double(mState, interleaved, frames);
  }

  template <typename T>
  void Measure(const T* interleaved, std::size_t frames, std::uint64_t column) {
    if (!mState) return;
    Feed(interleaved, frames);
    if (mTrace.truePeak.empty()) return;
    // libebur128 tells the true peak of the frames of its last call alone.
    for (int c = 0; c < mData.channels; ++c) {
      double peak = 0.0;
      if (ebur128_prev_true_peak(mState, static_cast<unsigned>(c), &peak) == EBUR128_SUCCESS)
        mTrace.truePeak[column] = std::max(mTrace.truePeak[column], static_cast<float>(peak));
    }
  }

  float ShortTerm() const {
    double lufs = -std::numeric_limits<double>::infinity();
    // NaN when there is no state or libebur128 reports an error.
    if (!mState || ebur128_loudness_shortterm(mState, &lufs) != EBUR128_SUCCESS)
      return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(lufs);
  }

  PlotData& mData;
  SignalTrace& mTrace;
  ebur128_state* mState = nullptr;
  std::uint64_t mPosition = 0;
  std::uint64_t mNextReading = 0;
};

PlotCollector::PlotCollector(int channels, int sampleRate, std::uint64_t frames, int columns) {
  // A negative channel count becomes 0, so no trace cells are allocated.
  mData.channels = std::max(channels, 0);
  mData.sampleRate = sampleRate;
  mData.frames = frames;
  // A file shorter than the picture is wide gets a column a frame; the drawing widens them.
  mData.columns =
      static_cast<int>(std::min<std::uint64_t>(static_cast<std::uint64_t>(std::max(columns, 0)), frames));
  mData.loudnessStep =
      static_cast<std::uint64_t>(std::max<long long>(1, std::llround(sampleRate * kLoudnessStepSeconds)));
  // Only the output stream measures true peak; the input stream gets no truePeak array.
  mInput = std::make_unique<Stream>(mData, mData.input, false);
  mOutput = std::make_unique<Stream>(mData, mData.output, true);
}

PlotCollector::~PlotCollector() = default;

void PlotCollector::AddInput(const float* interleaved, int frames) { mInput->Add(interleaved, frames); }
void PlotCollector::AddInput(const double* interleaved, int frames) { mInput->Add(interleaved, frames); }
void PlotCollector::AddOutput(const float* interleaved, int frames) { mOutput->Add(interleaved, frames); }
void PlotCollector::AddOutput(const double* interleaved, int frames) { mOutput->Add(interleaved, frames); }

}  // namespace brel::cmd
