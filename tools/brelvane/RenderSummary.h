#pragma once
// The report printed after a render: what went in, what came out, and how fast.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace brel::cmd {

struct SignalLevels {
  double peakDbfs = 0.0;      // -inf for silence
  double loudnessLufs = 0.0;  // -inf for silence, NaN when not measurable
};

// A render steered to a loudness target: where "Db Output" ended and what the output measures.
struct TargetOutcome {
  double targetLufs = 0.0;
  std::optional<double> truePeakMax;
  double truePeakDbtp = 0.0;
  double dbOutput = 0.0;
  int renders = 0;
  double shortfallLu = 0.0;  // how far below the target the true-peak ceiling held it; 0 when met
};

struct RenderSummary {
  std::uint64_t frames = 0;
  int sampleRate = 0;
  int channels = 0;
  std::string inputFormat;  // "WAV pcm24"
  std::string outputFormat;
  SignalLevels input;
  SignalLevels output;
  double renderSeconds = 0.0;
  int delayFrames = -1;  // the processed signal's delay against the input; -1 when not told
  bool delayCompensated = false;
  bool powerOn = true;  // says why a delay of 0 is none
  std::optional<TargetOutcome> target;
};

void PrintSummary(const RenderSummary& summary, std::ostream& out);
// One line for a file of a batch: "'in/a.wav' -> 'out/a.wav': 3.000 s, peak ..., loudness ...".
std::string FileLine(const std::string& input, const std::string& output, const RenderSummary& summary);

// "-3.21", "-inf" or "n/a".
std::string FormatLevel(double value);
// Audio seconds per wall-clock second, "81.2x"; "n/a" when the render took no measurable time.
std::string FormatRealtimeFactor(double audioSeconds, double renderSeconds);

}  // namespace brel::cmd
