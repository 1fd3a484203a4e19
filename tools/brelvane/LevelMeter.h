#pragma once
// Measures a signal as it streams past: sample peak and integrated loudness (EBU R 128, through
// libebur128), for the render summary, and on request the true peak.
#include <cstdint>
#include <memory>

namespace brel::cmd {

class LevelMeter {
public:
  // The true peak oversamples every block, so only a meter that is asked for it measures it.
  LevelMeter(int channels, int sampleRate, bool truePeak = false);
  ~LevelMeter();
  LevelMeter(const LevelMeter&) = delete;
  LevelMeter& operator=(const LevelMeter&) = delete;

  void Add(const float* interleaved, int frames);
  void Add(const double* interleaved, int frames);

  double Peak() const { return mPeak; }  // largest magnitude, linear
  double PeakDbfs() const;               // -inf for silence
  // Integrated loudness in LUFS; -inf for silence or audio shorter than one 400 ms block,
  // NaN when it cannot be measured at this sample rate.
  double LoudnessLufs() const;
  // The largest true peak of any channel in dBTP; -inf for silence, NaN when not asked for.
  double TruePeakDbtp() const;
  std::uint64_t Frames() const { return mFrames; }

private:
  struct Loudness;  // the libebur128 state
  std::unique_ptr<Loudness> mLoudness;
  int mChannels;
  double mPeak = 0.0;
  std::uint64_t mFrames = 0;
};

}  // namespace brel::cmd
