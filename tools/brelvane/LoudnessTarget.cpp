/*
 * Picks the next "Db Output" from one render's measurement, assuming loudness and true peak move
 * dB for dB with it.
 */
#include "tools/brelvane/LoudnessTarget.h"

#include <cmath>

namespace brel::cmd {

Steering NextDbOutput(const LoudnessGoal& goal, const Delivered& d) {
  Steering next{d.dbOutput + (goal.lufs - d.lufs), false};
  if (goal.truePeakMax) {
    // Example: goal -14 LUFS with a ceiling of -1 dBTP; the render delivered -16 LUFS and -2 dBTP
    // at 0 dB. The target asks for +2, the ceiling allows 0 + (-1 - 0.01 + 2) = 0.99, and the
    // lower value, 0.99, wins as peak-bound.
    const double underCeiling = d.dbOutput + (*goal.truePeakMax - kCeilingMarginDb - d.truePeakDbtp);
    if (underCeiling < next.dbOutput) next = {underCeiling, true};
  }
  return next;
}

bool Delivers(const LoudnessGoal& goal, const Delivered& d) {
  if (goal.truePeakMax && d.truePeakDbtp > *goal.truePeakMax) return false;
  return std::fabs(NextDbOutput(goal, d).dbOutput - d.dbOutput) <= kTargetToleranceLu;
}

double ShortfallLu(const LoudnessGoal& goal, const Delivered& d) {
  const double below = goal.lufs - d.lufs;
  return NextDbOutput(goal, d).peakBound && below > kTargetToleranceLu ? below : 0.0;
}

}  // namespace brel::cmd
