#pragma once
// Steering "Db Output" to a loudness target. It is the chain's last gain, after every limiter, so
// the output's loudness and true peak follow it dB for dB: one render measures, the next lands.
// Only what bends that rule (the gate's absolute floor, a plug-in of another make) needs a third.
#include <optional>

namespace brel::cmd {

constexpr double kTargetToleranceLu = 0.1;
constexpr int kMaxTargetRenders = 3;
// A ceiling is aimed this far under, so the rounding of the output's samples cannot lift the peak a
// hair above it and cost another render.
constexpr double kCeilingMarginDb = 0.01;

struct LoudnessGoal {
  double lufs = 0.0;
  std::optional<double> truePeakMax;
};

// What one render delivered at one setting of "Db Output".
struct Delivered {
  double dbOutput = 0.0;
  double lufs = 0.0;
  double truePeakDbtp = 0.0;
};

struct Steering {
  double dbOutput = 0.0;   // where the next render should have it
  bool peakBound = false;  // the true-peak ceiling, not the target, decides it
};

Steering NextDbOutput(const LoudnessGoal& goal, const Delivered& delivered);
// Within the tolerance of the target, or of the ceiling that holds the output below it.
bool Delivers(const LoudnessGoal& goal, const Delivered& delivered);
// How far below the target the ceiling holds the output; 0 when the target is met.
double ShortfallLu(const LoudnessGoal& goal, const Delivered& delivered);

}  // namespace brel::cmd
