/*
 * Turns a render's measurements into text: single numbers as levels or speed factors, one line per
 * file for a batch, and the multi-line report. FileLine and PrintSummary both work out the
 * duration from frames and sample rate, and both add the loudness-target details only when a
 * target was set. FormatLevel turns NaN and infinities into words, so silent or unmeasurable
 * signals still print.
 */
#include "tools/brelvane/RenderSummary.h"

#include <cmath>
#include <cstdio>

namespace brel::cmd {

std::string FormatLevel(double value) {
  // NaN is loudness that could not be measured; it prints as "n/a" rather than as a number.
  if (std::isnan(value)) return "n/a";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", value);
  return buf;
}

std::string FormatRealtimeFactor(double audioSeconds, double renderSeconds) {
  // The negated comparison also sends NaN, zero and negative times to "n/a". Otherwise, for
  // example, 3 s of audio rendered in 0.04 s gives "75.0x".
  if (!(renderSeconds > 0.0)) return "n/a";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1fx", audioSeconds / renderSeconds);
  return buf;
}

namespace {

std::string TargetLine(const TargetOutcome& t) {
  char line[256];
  const char* renders = t.renders == 1 ? "render" : "renders";
  // A positive shortfall means the true-peak ceiling stopped the target from being reached; 0
  // takes the "met" wording.
  if (t.shortfallLu > 0.0)
    std::snprintf(
        line, sizeof line,
        "target        %s LUFS missed by %.2f LU: the true-peak ceiling of %s dBTP holds \"Db Output\" "
        "at %.2f dB (%d %s)\n",
        FormatLevel(t.targetLufs).c_str(), t.shortfallLu, FormatLevel(*t.truePeakMax).c_str(), t.dbOutput,
        t.renders, renders);
  else
    std::snprintf(line, sizeof line, "target        %s LUFS met with \"Db Output\" at %.2f dB (%d %s)\n",
                  FormatLevel(t.targetLufs).c_str(), t.dbOutput, t.renders, renders);
  // The measured true peak follows the target line whether or not the target was met.
  return std::string(line) + "true peak     " + FormatLevel(t.truePeakDbtp) + " dBTP\n";
}

}  // namespace

std::string FileLine(const std::string& input, const std::string& output, const RenderSummary& s) {
  // A sample rate of 0 gives 0 s instead of a division by zero. For example, 144000 frames at
  // 48000 Hz gives 3.000 s.
  const double seconds = s.sampleRate > 0 ? static_cast<double>(s.frames) / s.sampleRate : 0.0;
  char line[160];
  std::snprintf(line, sizeof line, ": %.3f s, peak %s dBFS, loudness %s LUFS", seconds,
                FormatLevel(s.output.peakDbfs).c_str(), FormatLevel(s.output.loudnessLufs).c_str());
  std::string text = "'" + input + "' -> '" + output + "'" + line;
  // Renders without a target stop at peak and loudness.
  if (s.target) {
    std::snprintf(line, sizeof line, ", true peak %s dBTP, \"Db Output\" %.2f dB",
                  FormatLevel(s.target->truePeakDbtp).c_str(), s.target->dbOutput);
    text += line;
    if (s.target->shortfallLu > 0.0) {
      std::snprintf(line, sizeof line, " (%.2f LU below the target: true-peak ceiling)",
                    s.target->shortfallLu);
      text += line;
    }
  }
  return text + ", " + FormatRealtimeFactor(seconds, s.renderSeconds);
}

void PrintSummary(const RenderSummary& s, std::ostream& out) {
  double seconds = s.sampleRate > 0 ? static_cast<double>(s.frames) / s.sampleRate : 0.0;
  char line[256];
  std::snprintf(line, sizeof line, "duration      %.3f s (%llu frames, %s)\n", seconds,
                static_cast<unsigned long long>(s.frames), s.channels == 1 ? "mono" : "stereo");
  out << line;
  out << "sample rate   " << s.sampleRate << " Hz\n";
  const char* const names[] = {"input", "output"};
  const SignalLevels* levels[] = {&s.input, &s.output};
  const std::string* formats[] = {&s.inputFormat, &s.outputFormat};
  // Index 0 of the three parallel arrays is the input and index 1 the output. The %7s widths keep
  // the two rows' columns aligned.
  for (int i = 0; i < 2; ++i) {
    std::snprintf(line, sizeof line, "%-12s  peak %7s dBFS   loudness %7s LUFS   (%s)\n", names[i],
                  FormatLevel(levels[i]->peakDbfs).c_str(), FormatLevel(levels[i]->loudnessLufs).c_str(),
                  formats[i]->c_str());
    out << line;
  }
  if (s.target) out << TargetLine(*s.target);
  // Any negative value is treated as "not told" and goes to the unknown branch.
  if (s.delayFrames >= 0) {
    // For example, 64 samples at 48000 Hz gives 1.33 ms.
    const double ms = s.sampleRate > 0 ? 1000.0 * s.delayFrames / s.sampleRate : 0.0;
    const char* how = s.delayFrames == 0   ? (s.powerOn ? "nothing to compensate" : "none: \"Power\" is off")
                      : s.delayCompensated ? "compensated (--align)"
                                           : "not compensated (--align would)";
    std::snprintf(line, sizeof line, "delay         %d samples (%.2f ms), %s\n", s.delayFrames, ms, how);
    out << line;
  } else {
    out << "delay         unknown (the plug-in does not tell it), not compensated\n";
  }
  std::snprintf(line, sizeof line, "realtime      %s (rendered in %.3f s)\n",
                FormatRealtimeFactor(seconds, s.renderSeconds).c_str(), s.renderSeconds);
  out << line;
}

}  // namespace brel::cmd
