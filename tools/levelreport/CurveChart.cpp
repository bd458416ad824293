/*
 * Draws two charts, one above the other over the same level axis, into an image in memory and
 * writes it as a PNG. DrawCurve lays out a Panel for each chart, which turns levels and values
 * into pixels, then draws from back to front: frame, shaded bands, lines, legend. The helpers get
 * the figure to plot as a small function from a row to a number. They share one cairo context,
 * whose colour, line width, dash and path carry over from call to call, so the order of calls
 * matters. Rows must be in ascending level order.
 */
#include "tools/levelreport/CurveChart.h"

#include <cairo.h>
#include <fmt/format.h>

#include <algorithm>
#include <memory>

namespace levelreport {
namespace {

// Channels run from 0 to 1, as cairo takes them.
struct Rgb {
  double r, g, b;
};

constexpr Rgb kInk{0.15, 0.15, 0.18};
constexpr Rgb kGrid{0.85, 0.85, 0.88};
constexpr Rgb kUsed{0.16, 0.38, 0.75};
constexpr Rgb kWins{0.20, 0.60, 0.25};
constexpr Rgb kHuman{0.85, 0.45, 0.10};
constexpr Rgb kTarget{0.55, 0.55, 0.60};
// Indexed like LevelRow::stars: 0 for the one-star score, 2 for the three-star score.
constexpr Rgb kStar[3] = {{0.70, 0.45, 0.20}, {0.55, 0.58, 0.62}, {0.90, 0.70, 0.05}};
constexpr Rgb kScore{0.75, 0.20, 0.35};

void SetColour(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

// One chart area: levels along x, values [0, top] along y.
struct Panel {
  // `topY` is the pixel row of the upper edge, `top` the value drawn there; pixel rows grow
  // downwards.
  double left, topY, width, height;
  int firstLevel, lastLevel;
  double top;

  // A single level would make the span 0; the minimum of 1 avoids the division by zero and puts
  // that level on the left edge. With levels 1-50, left 70 and width 1100, level 1 lands at 70 and
  // level 50 at 1170.
  double X(int level) const {
    const int span = std::max(1, lastLevel - firstLevel);
    return left + width * (level - firstLevel) / span;
  }
  // Turns the axis over: 0 falls on the lower edge, `top` on the upper one. Values outside are
  // held at the edges, so a line never leaves its panel. `top` must be above 0.
  double Y(double v) const { return topY + height * (1.0 - std::clamp(v / top, 0.0, 1.0)); }
};

// `y` is the baseline. `alignX` says how much of the text's width lies left of `x`: 0 starts
// there, 0.5 centres, 1 ends there.
void Text(cairo_t* cr, double x, double y, const std::string& s, double size, double alignX = 0) {
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, s.c_str(), &ext);
  cairo_move_to(cr, x - ext.width * alignX, y);
  cairo_show_text(cr, s.c_str());
}

// Draws steps + 1 grid lines, both edges included: 4 steps up to 100 give 0, 25, 50, 75 and 100.
// Labels are rounded to whole numbers, so `top` should divide evenly by `steps`.
void Frame(cairo_t* cr, const Panel& p, const std::string& title, int steps, const std::string& unit) {
  cairo_set_line_width(cr, 1);
  for (int i = 0; i <= steps; ++i) {
    const double v = p.top * i / steps;
    SetColour(cr, kGrid);
    cairo_move_to(cr, p.left, p.Y(v));
    cairo_line_to(cr, p.left + p.width, p.Y(v));
    cairo_stroke(cr);
    SetColour(cr, kInk);
    Text(cr, p.left - 8, p.Y(v) + 4, fmt::format("{:.0f}{}", v, unit), 12, 1);
  }
  for (int level = p.firstLevel; level <= p.lastLevel; ++level) {
    // Labels the first level and the multiples of five: 1, 5, 10 and so on, or 3, 5, 10 for levels
    // 3-12.
    if (level != p.firstLevel && level % 5 != 0) continue;
    SetColour(cr, kInk);
    Text(cr, p.X(level), p.topY + p.height + 16, std::to_string(level), 12, 0.5);
  }
  SetColour(cr, kInk);
  Text(cr, p.left, p.topY - 10, title, 15);
}

// `value` is a plain function pointer, so a lambda passed here cannot capture anything.
void Line(cairo_t* cr, const Panel& p, const std::vector<LevelRow>& rows, Rgb c, double width, bool dots,
          double (*value)(const LevelRow&)) {
  SetColour(cr, c);
  cairo_set_line_width(cr, width);
  bool first = true;
  for (const LevelRow& r : rows) {
    const double x = p.X(r.level), y = p.Y(value(r));
    if (first) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
    first = false;
  }
  // Stroking also clears the path. The dots have to wait for this, since an arc added to an open
  // path would be joined to the line.
  cairo_stroke(cr);
  if (!dots) return;
  for (const LevelRow& r : rows) {
    cairo_arc(cr, p.X(r.level), p.Y(value(r)), 3.2, 0, 6.2832);
    cairo_fill(cr);
  }
}

// A shaded band between two values per level, under the line drawn on it.
void Shade(cairo_t* cr, const Panel& p, const std::vector<LevelRow>& rows, Rgb c, double (*low)(const LevelRow&),
           double (*high)(const LevelRow&)) {
  // The low opacity keeps the grid and overlapping bands visible through each other.
  cairo_set_source_rgba(cr, c.r, c.g, c.b, 0.16);
  bool first = true;
  for (const LevelRow& r : rows) {
    if (first) cairo_move_to(cr, p.X(r.level), p.Y(high(r)));
    else cairo_line_to(cr, p.X(r.level), p.Y(high(r)));
    first = false;
  }
  // The upper edge was traced from left to right; going back along the lower edge from right to
  // left closes the outline without crossing itself. A single row encloses no area and shows no
  // band.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) cairo_line_to(cr, p.X(it->level), p.Y(low(*it)));
  cairo_close_path(cr);
  cairo_fill(cr);
}

void Legend(cairo_t* cr, double x, double y, Rgb c, const std::string& label) {
  SetColour(cr, c);
  cairo_rectangle(cr, x, y - 9, 18, 4);
  cairo_fill(cr);
  SetColour(cr, kInk);
  Text(cr, x + 24, y - 3, label, 12);
}

}  // namespace

bool DrawCurve(const std::vector<LevelRow>& rows, const std::string& pngPath, int width, int height) {
  // Comes before rows.front() below, which needs a row. The size limit keeps the panels' height
  // positive: a height of 200 still leaves (200 - 60 - 70 - 40) / 2 = 15 pixels for each.
  if (rows.empty() || width < 200 || height < 200) return false;
  // Both handles free themselves on return, the context before the surface because it is declared
  // later.
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), cairo_surface_destroy);
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface.get()), cairo_destroy);
  cairo_t* cr = context.get();
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

  const int first = rows.front().level, last = rows.back().level;
  const double left = 70, right = 30, w = width - left - right;
  // At the default height of 800 each panel is (800 - 170) / 2 = 315 pixels high.
  const double gap = 70, h = (height - 60 - gap - 40) / 2.0;

  // Shots used and wins, in per cent.
  Panel shares{left, 50, w, h, first, last, 100};
  Frame(cr, shares, "Shots used (median share of the level's shots) and win rates", 4, " %");
  SetColour(cr, kTarget);
  cairo_set_line_width(cr, 1.5);
  const double dash[] = {6, 4};
  cairo_set_dash(cr, dash, 2, 0);
  // The wanted share of shots: 33.3 % at level 1, 75 % at level 50, about 53.7 % at level 25. It
  // is a straight line, so its two ends are enough to draw it.
  auto target = [](int level) { return 100.0 / 3.0 + (75.0 - 100.0 / 3.0) * (level - 1) / 49.0; };
  cairo_move_to(cr, shares.X(first), shares.Y(target(first)));
  cairo_line_to(cr, shares.X(last), shares.Y(target(last)));
  cairo_stroke(cr);
  SetColour(cr, kWins);
  // The same 85 % that CurveMisses asks of the expert; a change to one needs the other.
  cairo_move_to(cr, shares.X(first), shares.Y(85));
  cairo_line_to(cr, shares.X(last), shares.Y(85));
  cairo_stroke(cr);
  // The dash belongs to the context: without this reset all lines drawn later would be dashed too.
  cairo_set_dash(cr, nullptr, 0, 0);
  const bool human = std::any_of(rows.begin(), rows.end(), [](const LevelRow& r) { return r.hasHuman; });
  // The bands go first so that the lines and dots lie on top of them.
  Shade(
      cr, shares, rows, kUsed, [](const LevelRow& r) { return 100.0 * r.expert.usedBand.low; },
      [](const LevelRow& r) { return 100.0 * r.expert.usedBand.high; });
  Shade(
      cr, shares, rows, kWins, [](const LevelRow& r) { return 100.0 * r.expert.winBand.low; },
      [](const LevelRow& r) { return 100.0 * r.expert.winBand.high; });
  if (human)
    Shade(
        cr, shares, rows, kHuman, [](const LevelRow& r) { return 100.0 * r.human.winBand.low; },
        [](const LevelRow& r) { return 100.0 * r.human.winBand.high; });
  Line(cr, shares, rows, kWins, 2, true, [](const LevelRow& r) { return 100.0 * r.expert.winRate(); });
  if (human) Line(cr, shares, rows, kHuman, 2, true, [](const LevelRow& r) { return 100.0 * r.human.winRate(); });
  Line(cr, shares, rows, kUsed, 2.5, true, [](const LevelRow& r) { return 100.0 * r.expert.medianShotsUsed; });
  const double ly0 = shares.topY + shares.height + 40;
  double lx = left;
  Legend(cr, lx, ly0, kUsed, "expert: shots used");
  Legend(cr, lx + 160, ly0, kWins, "expert: win rate (dashed: 85 %)");
  if (human) Legend(cr, lx + 400, ly0, kHuman, "human-like: win rate");
  Legend(cr, lx + (human ? 590 : 400), ly0, kTarget, "wanted rise; shaded: 95 % bands");

  // Scores and star thresholds.
  double top = 0;
  for (const LevelRow& r : rows)
    top = std::max({top, static_cast<double>(r.expert.medianScore), static_cast<double>(r.stars[2])});
  top = std::max(1000.0, std::ceil(top * 1.1 / 5000.0) * 5000.0);
  // At the default size this panel runs from 445 to 760, which leaves 40 pixels for the level
  // numbers and the axis title.
  Panel scores{left, 50 + h + gap + 10, w, h, first, last, top};
  Frame(cr, scores, "The expert's median score and the one-, two- and three-star scores", 5, "");
  Line(cr, scores, rows, kStar[0], 1.5, false, [](const LevelRow& r) { return static_cast<double>(r.stars[0]); });
  Line(cr, scores, rows, kStar[1], 1.5, false, [](const LevelRow& r) { return static_cast<double>(r.stars[1]); });
  Line(cr, scores, rows, kStar[2], 1.5, false, [](const LevelRow& r) { return static_cast<double>(r.stars[2]); });
  Line(cr, scores, rows, kScore, 2.5, true, [](const LevelRow& r) { return static_cast<double>(r.expert.medianScore); });
  lx = left + 10;
  const double ly = scores.topY + 18;
  Legend(cr, lx, ly, kScore, "median score");
  Legend(cr, lx + 120, ly, kStar[0], "1 star");
  Legend(cr, lx + 200, ly, kStar[1], "2 stars");
  Legend(cr, lx + 290, ly, kStar[2], "3 stars");
  SetColour(cr, kInk);
  Text(cr, left + w / 2, height - 8, "level", 13, 0.5);

  cairo_surface_flush(surface.get());
  // A surface that could not be created carries its error status, and drawing on it does nothing,
  // so that failure also comes out here as false.
  return cairo_surface_write_to_png(surface.get(), pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace levelreport
