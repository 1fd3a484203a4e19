/*
 * Streams interleaved frames into a sample-peak tracker and a libebur128 state, then reports peak,
 * integrated loudness and, if requested, true peak. The peak comes from scanning every sample.
 * Loudness and true peak come from the libebur128 state, which is fed the same frames. When the
 * channel count or sample rate is not positive, or ebur128_init gives no state, the peak still
 * works but the loudness readings are NaN.
 */
#include "tools/brelvane/LevelMeter.h"

#include <ebur128.h>

#include <cmath>
#include <limits>

namespace brel::cmd {

struct LevelMeter::Loudness {
  // Stays null when init was skipped or failed, and only a non-null state is destroyed.
  ebur128_state* state = nullptr;
  ~Loudness() {
    if (state) ebur128_destroy(&state);
  }
};

LevelMeter::LevelMeter(int channels, int sampleRate, bool truePeak)
    : mLoudness(std::make_unique<Loudness>()), mChannels(channels) {
  const int mode = EBUR128_MODE_I | (truePeak ? EBUR128_MODE_TRUE_PEAK : 0);
  if (channels > 0 && sampleRate > 0)
    mLoudness->state =
        ebur128_init(static_cast<unsigned>(channels), static_cast<unsigned long>(sampleRate), mode);
}

LevelMeter::~LevelMeter() = default;

void LevelMeter::Add(const float* interleaved, int frames) {
  if (frames <= 0) return;
  // Frames times channels is the number of interleaved samples the peak scan reads.
  std::size_t count = static_cast<std::size_t>(frames) * mChannels;
  for (std::size_t i = 0; i < count; ++i)
    mPeak = std::fmax(mPeak, std::fabs(static_cast<double>(interleaved[i])));
  if (mLoudness->state)
    ebur128_add_frames_float(mLoudness->state, interleaved, static_cast<std::size_t>(frames));
  // The frame count grows even without a loudness state.
  mFrames += static_cast<std::uint64_t>(frames);
}

void LevelMeter::Add(const double* interleaved, int frames) {
  if (frames <= 0) return;
  std::size_t count = static_cast<std::size_t>(frames) * mChannels;
  for (std::size_t i = 0; i < count; ++i) mPeak = std::fmax(mPeak, std::fabs(interleaved[i]));
  if (mLoudness->state)
    ebur128_add_frames_double(mLoudness->state, interleaved, static_cast<std::size_t>(frames));
  mFrames += static_cast<std::uint64_t>(frames);
}

double LevelMeter::PeakDbfs() const {
  if (mPeak <= 0.0) return -std::numeric_limits<double>::infinity();
  // A peak of 0.5 gives about -6.02 dBFS. A zero peak returns -inf before log10 is reached.
  return 20.0 * std::log10(mPeak);
}

double LevelMeter::LoudnessLufs() const {
  if (!mLoudness->state) return std::numeric_limits<double>::quiet_NaN();
  double lufs = 0.0;
  if (ebur128_loudness_global(mLoudness->state, &lufs) != EBUR128_SUCCESS)
    return std::numeric_limits<double>::quiet_NaN();
  return lufs;
}

double LevelMeter::TruePeakDbtp() const {
  ebur128_state* state = mLoudness->state;
  // NaN unless the state exists and was built in true-peak mode.
  if (!state || !(state->mode & EBUR128_MODE_TRUE_PEAK)) return std::numeric_limits<double>::quiet_NaN();
  double peak = 0.0;
  // The largest of the per-channel true peaks. If any channel fails, the whole reading is NaN.
  for (unsigned c = 0; c < state->channels; ++c) {
    double channelPeak = 0.0;
    if (ebur128_true_peak(state, c, &channelPeak) != EBUR128_SUCCESS)
      return std::numeric_limits<double>::quiet_NaN();
    peak = std::fmax(peak, channelPeak);
  }
  if (peak <= 0.0) return -std::numeric_limits<double>::infinity();
  return 20.0 * std::log10(peak);
}

}  // namespace brel::cmd
