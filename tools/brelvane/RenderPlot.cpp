/*
 * Draws a render's plot as a PNG held in memory, using cairo. LayOutPlot splits the picture into a
 * header, a waveform panel and a levels panel, each under a caption strip, with a footer for the
 * time axis. Painter then paints the PlotData into those rectangles in the fixed order Draw sets
 * out. PlotLayout's AmplitudeY and LevelY turn amplitudes and decibels into pixel rows.
 * DrawRenderPlot reads cairo's status only once, after all the painting, and AppendBytes collects
 * the encoded stream into the caller's vector.
 */
#include "tools/brelvane/RenderPlot.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace brel::cmd {
namespace {

// Pixels around and between the panels. The margins hold the level labels and the axis titles.
constexpr double kSide = 84, kHeader = 52, kCaption = 26, kGap = 10, kFooter = 42;
// The waveform's share of the height both panels get.
constexpr double kWaveformShare = 0.47;
// Levels draws a grid line every kLevelGridDb and labels only the lines whose absolute level is a
// whole multiple of kLevelLabelDb.
constexpr double kLevelGridDb = 6, kLevelLabelDb = 12;
// At least this far apart, so time labels never run into each other.
constexpr double kMinTickSpacing = 90, kMinLabelSpacing = 14;
constexpr const char* kFont = "DejaVu Sans";

// Alpha defaults to opaque, so the three-value constants below are solid colours.
struct Colour {
  double r, g, b, a = 1.0;
};
constexpr Colour kPaper{1, 1, 1}, kPanel{0.984, 0.986, 0.99}, kFrame{0.78, 0.8, 0.84};
constexpr Colour kGrid{0.9, 0.91, 0.925}, kAxis{0.66, 0.69, 0.73}, kInk{0.17, 0.19, 0.22};
constexpr Colour kMutedInk{0.42, 0.45, 0.5};
// The output is translucent, so an input it outgrows still shows as the darker core inside it.
constexpr Colour kInputWave{0.5, 0.53, 0.58}, kOutputWave{0.2, 0.5, 0.92, 0.5};
constexpr Colour kInputLoudness{0.5, 0.53, 0.58}, kOutputLoudness{0.1, 0.28, 0.66};
constexpr Colour kPeakFill{0.96, 0.55, 0.12, 0.42}, kZeroDbtp{0.84, 0.16, 0.2};

// Every colour is set as RGBA, so the translucent constants blend over whatever is already
// painted.
void SetColour(cairo_t* cr, const Colour& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void Fill(cairo_t* cr, const PlotRect& r, const Colour& c) {
  SetColour(cr, c);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_fill(cr);
}

// A line of one device pixel, on the pixel row or column it names rather than across two.
void HorizontalLine(cairo_t* cr, double x0, double x1, double y, const Colour& c, double width = 1.0) {
  SetColour(cr, c);
  cairo_set_line_width(cr, width);
  // A 1-px stroke centred on a whole coordinate covers two half-lit rows. Centring it on
  // floor(y)+0.5 fills one row: y 37.8 strokes at 37.5, which covers row 37. Wider lines keep y as
  // given.
  const double row = width == 1.0 ? std::floor(y) + 0.5 : y;
  cairo_move_to(cr, x0, row);
  cairo_line_to(cr, x1, row);
  cairo_stroke(cr);
}

void VerticalLine(cairo_t* cr, double x, double y0, double y1, const Colour& c) {
  SetColour(cr, c);
  cairo_set_line_width(cr, 1.0);
  cairo_move_to(cr, std::floor(x) + 0.5, y0);
  cairo_line_to(cr, std::floor(x) + 0.5, y1);
  cairo_stroke(cr);
}

// ---- Text, through cairo's own simple text calls.

enum class Align { Left, Centre, Right };

// Sets both face and size on the context, so a measurement leaves exactly the font that the next
// show call uses.
void UseFont(cairo_t* cr, double size, bool bold) {
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

double TextWidth(cairo_t* cr, const std::string& text, double size, bool bold = false) {
  UseFont(cr, size, bold);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  // This is the pen's advance rather than the inked extent, so spaces count towards the width.
  return e.x_advance;
}

// `y` is the baseline.
void Text(cairo_t* cr, const std::string& text, double x, double y, Align align, double size,
          const Colour& colour, bool bold = false) {
  const double width = TextWidth(cr, text, size, bold);
  const double left = align == Align::Left ? x : align == Align::Centre ? x - width / 2 : x - width;
  SetColour(cr, colour);
  // Rounding puts the text origin on whole pixels.
  cairo_move_to(cr, std::round(left), std::round(y));
  cairo_show_text(cr, text.c_str());
}

// Turned a quarter to the left, centred on (x, y), for an axis's unit.
void UpwardText(cairo_t* cr, const std::string& text, double x, double y, double size, const Colour& colour) {
  // Save and restore keep the rotation and translation from leaking into later drawing.
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, -M_PI / 2);
  Text(cr, text, 0, 0, Align::Centre, size, colour, true);
  cairo_restore(cr);
}

// A typographic minus, so "-12" and "12" line up as numbers do in print.
std::string Signed(const std::string& number) {
  // Only a leading hyphen is replaced: "-6" becomes "−6", while "+3.0" and "12" are unchanged.
  return !number.empty() && number[0] == '-' ? "\u2212" + number.substr(1) : number;
}

// `plus` marks a level above full scale, where an over must not read as a level below it.
std::string Decibels(double db, int decimals, bool plus = false) {
  if (std::isnan(db)) return "n/a";
  // ToDb(0) gives minus infinity, which is shown as "−∞" rather than printed by snprintf.
  if (std::isinf(db)) return db < 0 ? "\u2212\u221e" : "\u221e";
  char buf[32];
  // With `plus`, 0.4 at one decimal prints "+0.4" and -3 prints "−3.0".
  std::snprintf(buf, sizeof buf, plus ? "%+.*f" : "%.*f", decimals, db);
  return Signed(buf);
}

// Zero or negative input gives minus infinity; 1 gives 0 dB and 0.5 gives about -6.02 dB.
double ToDb(double linear) { return linear > 0 ? 20.0 * std::log10(linear) : -HUGE_VAL; }

// ---- The legend: swatches and names, right-aligned in a caption strip.

struct LegendItem {
  Colour colour;
  bool line;  // a stroke, or a filled box for an area
  std::string name;
};

constexpr double kLegendText = 12.5, kSwatch = 18, kSwatchGap = 6, kItemGap = 18;

// Each item adds its swatch, gap, text and item gap, and the last item's trailing gap is taken
// off. Texts 30 and 40 px wide give 72 + 82 - 18 = 136 px. An empty legend is 0 px wide.
double LegendWidth(cairo_t* cr, const std::vector<LegendItem>& items) {
  double width = 0;
  for (const LegendItem& item : items)
    width += kSwatch + kSwatchGap + TextWidth(cr, item.name, kLegendText) + kItemGap;
  return items.empty() ? 0 : width - kItemGap;
}

void Legend(cairo_t* cr, const std::vector<LegendItem>& items, double right, double baseline) {
  // Starts at the total width left of `right`, so the last name ends flush with the panel's right
  // edge.
  double x = right - LegendWidth(cr, items);
  for (const LegendItem& item : items) {
    SetColour(cr, item.colour);
    if (item.line) {
      cairo_set_line_width(cr, 2.5);
      cairo_move_to(cr, x, baseline - 4.5);
      cairo_line_to(cr, x + kSwatch, baseline - 4.5);
      cairo_stroke(cr);
    } else {
      // An area swatch is a box running from 10 px above the baseline to 1 px below it. A line
      // swatch is drawn 4.5 px above the baseline.
      cairo_rectangle(cr, x, baseline - 10, kSwatch, 11);
      cairo_fill(cr);
    }
    x += kSwatch + kSwatchGap;
    Text(cr, item.name, x, baseline, Align::Left, kLegendText, kInk);
    x += TextWidth(cr, item.name, kLegendText) + kItemGap;
  }
}

// The panel's name at the left of the strip above it, unless the legend needs the room.
void Caption(cairo_t* cr, const PlotRect& panel, const std::string& title,
             const std::vector<LegendItem>& legend) {
  const double baseline = panel.y - 8;
  const double legendWidth = LegendWidth(cr, legend);
  // The title needs its bold width plus 24 px plus the legend. The legend is drawn either way.
  if (TextWidth(cr, title, 13, true) + 24 + legendWidth <= panel.width)
    Text(cr, title, panel.x, baseline, Align::Left, 13, kInk, true);
  Legend(cr, legend, panel.x + panel.width, baseline);
}

// ---- The time axis.

// The smallest round step that keeps the labels kMinTickSpacing apart.
double TimeStep(double seconds, double width) {
  static const double steps[] = {0.001, 0.002, 0.005, 0.01, 0.02, 0.05,  0.1,  0.2, 0.5,
                                 1,     2,     5,     10,   15,   30,    60,   120, 300,
                                 600,   900,   1800,  3600, 7200, 18000, 36000};
  // The number of labels the width allows, at least one. For 65 s over 900 px, at most 10 are
  // allowed: a 5 s step gives 13, so the step is 10 s (6.5 labels).
  const double most = std::max(1.0, std::floor(width / kMinTickSpacing));
  for (double step : steps)
    if (seconds / step <= most) return step;
  // Past the largest step's reach, that step is used even though the labels may crowd.
  return steps[std::size(steps) - 1];
}

// Seconds under a minute ("2.5"), minutes and seconds past it ("1:05", "1:02:05" past an hour).
std::string TimeLabel(double t, double step, bool clock) {
  char buf[32];
  if (!clock) {
    // Decimals follow the step: 0.5 gives one ("2.5"), 0.02 gives two.
    const int decimals = step >= 1 ? 0 : step >= 0.1 ? 1 : step >= 0.01 ? 2 : 3;
    std::snprintf(buf, sizeof buf, "%.*f", decimals, t);
    return buf;
  }
  // Clock labels round to whole seconds: 65.4 gives "1:05" and 3725 gives "1:02:05".
  const long long s = std::llround(t);
  if (s >= 3600)
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  else
    std::snprintf(buf, sizeof buf, "%lld:%02lld", s / 60, s % 60);
  return buf;
}

// Holds references to the data, layout and size, which must outlive it; DrawRenderPlot builds it
// and uses it within one call.
class Painter {
public:
  Painter(cairo_t* cr, const PlotData& data, const PlotLayout& layout, const PlotSize& size)
      : cr(cr), mData(data), mLayout(layout), mSize(size) {
    // With no positive sample rate the duration is 0. X then pins everything to the left edge, and
    // the time grid draws nothing.
    mSeconds = data.sampleRate > 0 ? static_cast<double>(data.frames) / data.sampleRate : 0.0;
    // Mono gets one lane. Two or more channels get two lanes, for the first two channels only.
    mLanes = std::max(1, std::min(data.channels, 2));
  }

  // The order sets the layering. Panel fills go under the grid, and the grid under the signals.
  // Frames then cover the panels' edges, and the time labels sit below the levels panel.
  void Draw(const PlotCaption& caption) {
    Fill(cr, {0, 0, double(mSize.width), double(mSize.height)}, kPaper);
    Header(caption);
    Fill(cr, mLayout.waveform, kPanel);
    Fill(cr, mLayout.levels, kPanel);
    TimeGrid();
    Waveform();
    Levels();
    Frame(mLayout.waveform);
    Frame(mLayout.levels);
    TimeLabels();
  }

private:
  double X(double seconds) const {
    const PlotRect& r = mLayout.waveform;
    // A linear map over the waveform panel's width. LayOutPlot gives the levels panel the same x
    // and width, so it serves both panels.
    return mSeconds > 0 ? r.x + seconds / mSeconds * r.width : r.x;
  }
  // Column c of the data spans [ColumnX(c), ColumnX(c + 1)) in pixels.
  double ColumnX(int c) const {
    const PlotRect& r = mLayout.waveform;
    // Rounding makes neighbouring columns share edges without gaps. For 1000 px and 300 columns,
    // column 1 starts at +3 and column 2 at +7.
    return r.x + std::round(static_cast<double>(c) * r.width / std::max(mData.columns, 1));
  }

  void Frame(const PlotRect& r) {
    SetColour(cr, kFrame);
    cairo_set_line_width(cr, 1.0);
    // Half a pixel outside the panel, so the 1-px stroke lies on the ring of pixels just around
    // it.
    cairo_rectangle(cr, r.x - 0.5, r.y - 0.5, r.width + 1, r.height + 1);
    cairo_stroke(cr);
  }

  void Header(const PlotCaption& caption) {
    const double room = mSize.width - 2 * kSide;
    const std::string whole = caption.input + "  \u2192  " + caption.output;
    std::string title = whole;
    // Long names lose their middle, never the picture's edge; whole characters only.
    for (std::size_t keep = whole.size() / 2; keep > 0 && TextWidth(cr, title, 17, true) > room; --keep) {
      std::size_t head = keep, tail = whole.size() - keep;
      while (head > 0 && (static_cast<unsigned char>(whole[head]) & 0xC0) == 0x80) --head;
      while (tail < whole.size() && (static_cast<unsigned char>(whole[tail]) & 0xC0) == 0x80) ++tail;
      title = whole.substr(0, head) + "\u2026" + whole.substr(tail);
    }
    Text(cr, title, kSide, 26, Align::Left, 17, kInk, true);
    // Starts at zero. No true peak data therefore reads "−∞ dBTP".
    double truePeak = 0;
    for (float p : mData.output.truePeak) truePeak = std::max(truePeak, double(p));
    char rate[64];
    // %g gives "44.1 kHz" for 44100 and "48 kHz" for 48000. Anything other than one channel is
    // called stereo. The length shows three decimals under a second and two otherwise.
    std::snprintf(rate, sizeof rate, "%g kHz %s, %s s", mData.sampleRate / 1000.0,
                  mData.channels == 1 ? "mono" : "stereo",
                  TimeLabel(mSeconds, mSeconds < 1 ? 0.001 : 0.01, false).c_str());
    // As much of it as the width holds, most telling first.
    const std::string parts[] = {rate,
                                 "integrated loudness " + Decibels(caption.inputLufs, 1) + " LUFS in, " +
                                     Decibels(caption.outputLufs, 1) + " LUFS out",
                                 "output true peak " + Decibels(ToDb(truePeak), 1, true) + " dBTP"};
    std::string details;
    for (const std::string& part : parts) {
      const std::string longer = details.empty() ? part : details + "    " + part;
      // Stops at the first part that does not fit, so a shorter part after it is never tried.
      if (TextWidth(cr, longer, 12.5) > room) break;
      details = longer;
    }
    Text(cr, details, kSide, 45, Align::Left, 12.5, kMutedInk);
  }

  void TimeGrid() {
    // The negated test also rejects NaN.
    if (!(mSeconds > 0)) return;
    const double step = TimeStep(mSeconds, mLayout.waveform.width);
    // Starts one step in and stops just short of the end, so no grid line falls on the frame at
    // either side.
    for (double t = step; t < mSeconds - step * 1e-6; t += step)
      for (const PlotRect* r : {&mLayout.waveform, &mLayout.levels})
        VerticalLine(cr, X(t), r->y, r->y + r->height, kGrid);
  }

  void TimeLabels() {
    const PlotRect& r = mLayout.levels;
    const double bottom = r.y + r.height;
    const bool clock = mSeconds >= 60;
    const double step = mSeconds > 0 ? TimeStep(mSeconds, r.width) : 1;
    // The tolerance keeps a final label when the length is a whole number of steps. A zero length
    // draws one "0" and stops.
    for (double t = 0; t <= mSeconds + step * 1e-6; t += step) {
      const double x = X(t);
      VerticalLine(cr, x, bottom, bottom + 5, kAxis);
      // The last label keeps inside the picture.
      const Align align = x + 30 > r.x + r.width ? Align::Right : Align::Centre;
      Text(cr, TimeLabel(t, step, clock), align == Align::Right ? r.x + r.width : x, bottom + 19, align, 12,
           kInk);
      if (!(mSeconds > 0)) break;
    }
    Text(cr, clock ? "time (m:ss)" : "time (s)", r.x + r.width / 2, bottom + 37, Align::Centre, 12.5,
         kMutedInk, true);
  }

  // ---- The waveform lanes.

  void Waveform() {
    const PlotRect& r = mLayout.waveform;
    Caption(cr, r, "Waveform (lowest and highest sample per pixel)",
            {{kInputWave, false, "input"}, {kOutputWave, false, "output"}});
    for (int lane = 0; lane < mLanes; ++lane) {
      LaneGrid(lane);
      Envelope(mData.input, lane, kInputWave);
      Envelope(mData.output, lane, kOutputWave);
      // A divider on the boundary between the two lanes.
      if (lane > 0) HorizontalLine(cr, r.x, r.x + r.width, r.y + lane * r.height / mLanes, kFrame);
      const char* name = mData.channels == 1 ? "mono" : lane == 0 ? "L" : "R";
      const double top = r.y + lane * r.height / mLanes;
      // A panel-coloured patch behind the lane's name keeps it readable over the envelope.
      Fill(cr, {r.x + 1, top + 3, TextWidth(cr, name, 12.5, true) + 10, 17}, kPanel);
      Text(cr, name, r.x + 6, top + 16, Align::Left, 12.5, kMutedInk, true);
    }
    UpwardText(cr, "dBFS", 20, r.y + r.height / 2, 12.5, kMutedInk);
  }

  // Every mark gets its line; lanes too low for all five labels keep the upper half's, which the
  // lower half mirrors.
  void LaneGrid(int lane) {
    const PlotRect& r = mLayout.waveform;
    struct Mark {
      double amplitude;
      const char* label;
    };
    const Mark marks[] = {{1, "0"}, {0.5, "\u22126"}, {0, "\u2212\u221e"}, {-0.5, "\u22126"}, {-1, "0"}};
    // halfScale is the pixel gap between the full-scale and half-amplitude marks, that is a
    // quarter of full scale's reach across the lane.
    const double laneHeight = r.height / mLanes, halfScale = kPlotFullScale * laneHeight / 4;
    const bool all =
        halfScale >= kMinLabelSpacing && laneHeight * (1 - kPlotFullScale) >= kMinLabelSpacing - 2;
    for (const Mark& m : marks) {
      const double y = mLayout.AmplitudeY(lane, mLanes, m.amplitude);
      HorizontalLine(cr, r.x, r.x + r.width, y, m.amplitude == 0 ? kAxis : kGrid);
      // In a cramped lane only the upper marks are labelled: 0 and −∞ always, and −6 only when its
      // spacing allows.
      const bool labelled =
          all || (m.amplitude >= 0 && (m.amplitude != 0.5 || halfScale >= kMinLabelSpacing));
      if (labelled) Text(cr, m.label, r.x - 8, y + 4, Align::Right, 11.5, kInk);
    }
  }

  void Envelope(const SignalTrace& trace, int lane, const Colour& colour) {
    const int channels = mData.channels;
    if (lane >= channels) return;
    for (int c = 0; c < mData.columns; ++c) {
      // Low and high values are interleaved by column, then by channel.
      const float low = trace.low[static_cast<std::size_t>(c) * channels + lane];
      const float high = trace.high[static_cast<std::size_t>(c) * channels + lane];
      // Skips columns where low exceeds high or either value is NaN.
      if (!(low <= high)) continue;
      double top = mLayout.AmplitudeY(lane, mLanes, high), bottom = mLayout.AmplitudeY(lane, mLanes, low);
      // Silence is a line on the axis, not nothing.
      if (bottom - top < 1) {
        const double mid = (top + bottom) / 2;
        top = mid - 0.5;
        bottom = mid + 0.5;
      }
      const double x0 = ColumnX(c);
      // All columns go into one path that is filled once. Overlapping rectangles therefore never
      // double up the translucent output's alpha.
      cairo_rectangle(cr, x0, top, std::max(ColumnX(c + 1) - x0, 1.0), bottom - top);
    }
    SetColour(cr, colour);
    cairo_fill(cr);
  }

  // ---- Loudness and true peak.

  void Levels() {
    const PlotRect& r = mLayout.levels;
    Caption(cr, r, "Short-term loudness (3 s) and true peak",
            {{kInputLoudness, true, "input loudness"},
             {kOutputLoudness, true, "output loudness"},
             {kPeakFill, false, "output true peak"},
             {kZeroDbtp, true, "0 dBTP"}});
    // Walks down from the top in grid steps, with a tolerance so the bottom level is included. The
    // top line is left to the frame.
    for (double db = kPlotTopDb; db >= kPlotBottomDb - 1e-9; db -= kLevelGridDb) {
      const double y = mLayout.LevelY(db);
      if (db < kPlotTopDb) HorizontalLine(cr, r.x, r.x + r.width, y, kGrid);
      if (std::fmod(std::fabs(db), kLevelLabelDb) < 1e-9) {
        const std::string label = Decibels(db, 0);
        Text(cr, label, r.x - 8, y + 4, Align::Right, 11.5, kInk);
        // Each label is repeated on the right, under the dBTP unit.
        Text(cr, label, r.x + r.width + 8, y + 4, Align::Left, 11.5, kInk);
      }
    }
    UpwardText(cr, "LUFS", 20, r.y + r.height / 2, 12.5, kMutedInk);
    UpwardText(cr, "dBTP", mSize.width - 20, r.y + r.height / 2, 12.5, kMutedInk);
    cairo_save(cr);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    // The clip hides anything clamped just beyond the scale. The restore lifts it before the 0
    // dBTP line is drawn on top.
    cairo_clip(cr);
    TruePeak();
    Loudness(mData.input.shortTermLufs, kInputLoudness, 1.8);
    Loudness(mData.output.shortTermLufs, kOutputLoudness, 2.4);
    cairo_restore(cr);
    HorizontalLine(cr, r.x, r.x + r.width, mLayout.LevelY(0), kZeroDbtp, 2.0);
  }

  double ClampedLevelY(double db) const {
    // NaN reads as the bottom of the scale. Other values are clamped to 1 dB past either end, so
    // −∞ sits just under the floor, where the clip hides it.
    return mLayout.LevelY(std::clamp(std::isnan(db) ? kPlotBottomDb : db, kPlotBottomDb - 1, kPlotTopDb + 1));
  }

  // Per column, an area up to the peak: a line along its top would be mostly noise.
  void TruePeak() {
    const std::vector<float>& peaks = mData.output.truePeak;
    if (peaks.empty()) return;
    const double floor = mLayout.levels.y + mLayout.levels.height;
    // One closed outline: up from the floor, a flat plateau per column, then back down. It is
    // filled as a single area.
    cairo_move_to(cr, ColumnX(0), floor);
    for (int c = 0; c < mData.columns; ++c) {
      const double y = ClampedLevelY(ToDb(peaks[c]));
      cairo_line_to(cr, ColumnX(c), y);
      cairo_line_to(cr, ColumnX(c + 1), y);
    }
    cairo_line_to(cr, ColumnX(mData.columns), floor);
    cairo_close_path(cr);
    SetColour(cr, kPeakFill);
    cairo_fill(cr);
  }

  // Each reading where its 3 s end; quieter than the scale runs along its floor, no reading is a gap.
  void Loudness(const std::vector<float>& readings, const Colour& colour, double width) {
    if (mData.sampleRate <= 0) return;
    bool drawing = false;
    for (std::size_t k = 0; k < readings.size(); ++k) {
      // Reading k ends at (k+1)·loudnessStep frames; a step of 4800 at 48 kHz puts reading 0 at
      // 0.1 s.
      const double t = static_cast<double>((k + 1) * mData.loudnessStep) / mData.sampleRate;
      if (std::isnan(readings[k])) {
        drawing = false;
        continue;
      }
      // Clamped to the duration, so the last reading never plots past the right edge.
      const double x = X(std::min(t, mSeconds)), y = ClampedLevelY(readings[k]);
      if (drawing)
        cairo_line_to(cr, x, y);
      else
        cairo_move_to(cr, x, y);
      drawing = true;
    }
    SetColour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  }

  cairo_t* cr;
  const PlotData& mData;
  const PlotLayout& mLayout;
  const PlotSize& mSize;
  double mSeconds = 0;
  int mLanes = 1;
};

// cairo's PNG write callback. Each chunk is appended to the vector, and it always reports success.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<unsigned char>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

double PlotLayout::LevelY(double db) const {
  // The top level lands on the panel's top edge, the bottom level on its bottom edge, with a
  // linear scale between.
  return levels.y + (kPlotTopDb - db) / (kPlotTopDb - kPlotBottomDb) * levels.height;
}

double PlotLayout::AmplitudeY(int lane, int lanes, double amplitude) const {
  const double laneHeight = waveform.height / std::max(lanes, 1);
  const double axis = waveform.y + (lane + 0.5) * laneHeight;
  // Amplitudes at or beyond this reach land exactly on the lane's edge.
  const double reach = 1.0 / kPlotFullScale;  // what fills the lane's half height
  // The axis is the lane's centre row. An amplitude of 1 reaches kPlotFullScale of the half
  // height, and positive amplitudes go up.
  return axis - std::clamp(amplitude, -reach, reach) * kPlotFullScale * (laneHeight / 2);
}

PlotLayout LayOutPlot(const PlotSize& size) {
  PlotLayout layout;
  const double width = size.width - 2 * kSide;
  // The height left once the header, two caption strips, the gap and the footer are taken off. For
  // 1400 × 800 this is 644 px, in a width of 1232 px.
  const double panels = size.height - kHeader - kCaption - kGap - kCaption - kFooter;
  // 644 · 0.47 rounds to 303 px of waveform. The levels panel gets the remaining 341 px, with its
  // top at 78 + 303 + 10 + 26 = 417.
  const double waveform = std::round(panels * kWaveformShare);
  layout.waveform = {kSide, kHeader + kCaption, width, waveform};
  const double levelsTop = layout.waveform.y + waveform + kGap + kCaption;
  layout.levels = {kSide, levelsTop, width, panels - waveform};
  return layout;
}

bool DrawRenderPlot(const PlotData& data, const PlotSize& size, const PlotCaption& caption,
                    std::vector<unsigned char>& png, std::string& error) {
  // RGB24 has no alpha channel, so translucent paint blends over the opaque white paper.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width, size.height);
  cairo_t* cr = cairo_create(surface);
  const PlotLayout layout = LayOutPlot(size);
  Painter(cr, data, layout, size).Draw(caption);
  // cairo errors stick to the context, so one check after drawing covers every call.
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  png.clear();
  // Encoding runs only if drawing succeeded. The surface is destroyed on both paths.
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_write_to_png_stream(surface, AppendBytes, &png);
  cairo_surface_destroy(surface);
  if (status == CAIRO_STATUS_SUCCESS) return true;
  error = std::string("cannot draw the plot: ") + cairo_status_to_string(status);
  return false;
}

}  // namespace brel::cmd
