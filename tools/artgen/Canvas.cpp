/*
 * Implements Canvas on a cairo ARGB32 image of width x height times scale pixels, with a device
 * scale so callers draw in units. Each helper builds a path, sets a solid colour or gradient as
 * source, then fills or strokes, which consumes the path. lamp, inset and plate are composed from
 * the simpler shapes. beginFrame saves the context and endFrame restores it, so the two calls must
 * be balanced.
 */
#include "tools/artgen/Canvas.h"

#include <algorithm>
#include <cmath>

Rgb rgb(int r, int g, int b, int a) { return {r / 255.0, g / 255.0, b / 255.0, a / 255.0}; }

Rgb mix(const Rgb& x, const Rgb& y, double t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
          x.a + (y.a - x.a) * t};
}

Rgb shade(const Rgb& c, double f) {
  // Above 1 it lightens toward white and keeps alpha: f=1.6 moves 60% of the way, and any f >= 2
  // gives white. Below 1 it scales r, g and b, so f=0.22 keeps 22% of each.
  if (f >= 1.0) return mix(c, {1, 1, 1, c.a}, std::min(1.0, f - 1.0));
  return {c.r * f, c.g * f, c.b * f, c.a};
}

namespace {

void source(cairo_t* cr, const Rgb& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The radius is capped at half the shorter side: a 20x10 box with r=8 gets r=5, making the short
  // ends semicircles.
  r = std::min(r, std::min(w, h) / 2);
  const double pi = 3.14159265358979323846;
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
  cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
  cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
  cairo_close_path(cr);
}

}  // namespace

Canvas::Canvas(int width, int height, int scale)
    : width_(width),
      height_(height),
      scale_(scale),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale, height * scale)),
      cr_(nullptr) {
  // Drawing and canvases painted onto this one all count in units.
  cairo_surface_set_device_scale(surface_, scale, scale);
  cr_ = cairo_create(surface_);
  // With hinting and hinted metrics off, glyph shapes and widths do not snap to the pixel grid.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr_, options);
  cairo_font_options_destroy(options);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void Canvas::beginFrame(int index, int frameHeight) {
  cairo_save(cr_);
  // Frame i starts at y = i * frameHeight: with 64-unit frames, frame 3 starts at 192.
  cairo_translate(cr_, 0, index * frameHeight);
  cairo_rectangle(cr_, 0, 0, width_, frameHeight);
  cairo_clip(cr_);
}

void Canvas::endFrame() { cairo_restore(cr_); }

void Canvas::fillRect(double x, double y, double w, double h, const Rgb& c) {
  cairo_rectangle(cr_, x, y, w, h);
  source(cr_, c);
  cairo_fill(cr_);
}

void Canvas::fillRoundRect(double x, double y, double w, double h, double r, const Rgb& c) {
  roundRectPath(cr_, x, y, w, h, r);
  source(cr_, c);
  cairo_fill(cr_);
}

void Canvas::strokeRoundRect(double x, double y, double w, double h, double r, double width,
                             const Rgb& c) {
  roundRectPath(cr_, x, y, w, h, r);
  source(cr_, c);
  cairo_set_line_width(cr_, width);
  cairo_stroke(cr_);
}

void Canvas::verticalGradient(double x, double y, double w, double h, const Rgb& top,
                              const Rgb& bottom) {
  // The gradient runs along y only, from the box's top edge to its bottom edge.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_rectangle(cr_, x, y, w, h);
  cairo_set_source(cr_, p);
  cairo_fill(cr_);
  cairo_pattern_destroy(p);
}

void Canvas::line(double x1, double y1, double x2, double y2, double width, const Rgb& c) {
  cairo_move_to(cr_, x1, y1);
  cairo_line_to(cr_, x2, y2);
  cairo_set_line_width(cr_, width);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
  source(cr_, c);
  cairo_stroke(cr_);
}

void Canvas::circle(double cx, double cy, double r, const Rgb& c) {
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, cx, cy, r, 0, 2 * 3.14159265358979323846);
  source(cr_, c);
  cairo_fill(cr_);
}

void Canvas::lamp(double cx, double cy, double r, const Rgb& on, bool lit) {
  circle(cx, cy, r + 1, rgb(0, 0, 0, 160));
  if (!lit) {
    circle(cx, cy, r, shade(on, 0.22));
    circle(cx - r * 0.3, cy - r * 0.3, r * 0.35, rgb(255, 255, 255, 40));
    return;
  }
  // When lit, a radial halo out to 2.2 r fades from 55% alpha to clear, then the body and a
  // lighter highlight offset up-left are drawn.
  cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r * 2.2);
  cairo_pattern_add_color_stop_rgba(glow, 0, on.r, on.g, on.b, 0.55);
  cairo_pattern_add_color_stop_rgba(glow, 1, on.r, on.g, on.b, 0);
  cairo_arc(cr_, cx, cy, r * 2.2, 0, 2 * 3.14159265358979323846);
  cairo_set_source(cr_, glow);
  cairo_fill(cr_);
  cairo_pattern_destroy(glow);
  circle(cx, cy, r, on);
  circle(cx - r * 0.25, cy - r * 0.25, r * 0.45, shade(on, 1.6));
}

void Canvas::inset(double x, double y, double w, double h, const Rgb& fill) {
  fillRect(x, y, w, h, fill);
  // The half-unit offsets centre each 1-unit line on a row of units: dark along the top, faint
  // white along the bottom.
  line(x, y + 0.5, x + w, y + 0.5, 1, rgb(0, 0, 0, 140));
  line(x, y + h - 0.5, x + w, y + h - 0.5, 1, rgb(255, 255, 255, 40));
}

void Canvas::plate(double x, double y, double w, double h, double r, const Rgb& base) {
  roundRectPath(cr_, x, y, w, h, r);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  // The plate runs from 18% lighter at the top to 20% darker at the bottom; its rim is inset half
  // a unit so the 1-unit stroke stays inside.
  const Rgb top = shade(base, 1.18), bottom = shade(base, 0.8);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(cr_, p);
  cairo_fill(cr_);
  cairo_pattern_destroy(p);
  strokeRoundRect(x + 0.5, y + 0.5, w - 1, h - 1, r, 1, rgb(0, 0, 0, 150));
}

void Canvas::text(const std::string& s, double x, double y, double size, FontSet::Face face,
                  const Rgb& c, Align align) {
  cairo_set_font_face(cr_, FontSet::face(face));
  cairo_set_font_size(cr_, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr_, s.c_str(), &e);
  // Cap height of the Liberation faces is 0.729 em.
  const double baseline = y + size * 0.729 / 2;
  // Subtracting x_bearing puts the ink, not the pen origin, at x; centre and right alignment shift
  // it further by half or all of the ink width.
  double left = x - e.x_bearing;
  if (align == kCenter) left = x - e.x_bearing - e.width / 2;
  if (align == kRight) left = x - e.x_bearing - e.width;
  cairo_move_to(cr_, left, baseline);
  source(cr_, c);
  cairo_show_text(cr_, s.c_str());
  // show_text leaves a current point; clearing the path keeps the next drawing from starting
  // there.
  cairo_new_path(cr_);
}

double Canvas::textWidth(const std::string& s, double size, FontSet::Face face) {
  cairo_set_font_face(cr_, FontSet::face(face));
  cairo_set_font_size(cr_, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr_, s.c_str(), &e);
  return e.width;
}

void Canvas::radialText(const std::string& s, double cx, double cy, double a, double r, double size,
                        FontSet::Face face, const Rgb& c) {
  text(s, cx + r * std::cos(a), cy - r * std::sin(a), size, face, c);
}

void Canvas::tick(double cx, double cy, double a, double r1, double r2, double width,
                  const Rgb& c) {
  // Screen y grows downward, so sine is subtracted: a = pi/2 points straight up.
  const double ca = std::cos(a), sa = std::sin(a);
  line(cx + r1 * ca, cy - r1 * sa, cx + r2 * ca, cy - r2 * sa, width, c);
}

void Canvas::arc(double cx, double cy, double r, double a1, double a2, double width, const Rgb& c) {
  // Angles counter-clockwise on screen; cairo's run clockwise.
  cairo_new_sub_path(cr_);
  // Negating and swapping the angles keeps the same span: a1=0, a2=pi/2 (3 o'clock up to 12)
  // becomes cairo's -pi/2 to 0, which sweeps from 12 to 3 clockwise.
  cairo_arc(cr_, cx, cy, r, -std::max(a1, a2), -std::min(a1, a2));
  cairo_set_line_width(cr_, width);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
  source(cr_, c);
  cairo_stroke(cr_);
}

void Canvas::draw(const Canvas& other, double x, double y) {
  cairo_set_source_surface(cr_, other.surface_, x, y);
  cairo_paint(cr_);
}

bool Canvas::writePng(const std::string& path) const {
  // Flushes pending drawing before the pixels are read; returns false on any write failure.
  cairo_surface_flush(surface_);
  return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}
