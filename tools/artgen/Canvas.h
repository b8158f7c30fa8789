// A cairo image with the few drawing helpers the artwork needs. Text is
// drawn with the faces of FontSet, loaded from font files, never looked up
// by name, so the output does not depend on the machine's font configuration.
#pragma once

#include <cairo.h>

#include <string>

#include "tools/artgen/FontSet.h"

struct Rgb {
  double r, g, b, a;
};

// 0..255 components, like the toolkit's colours.
Rgb rgb(int r, int g, int b, int a = 255);
Rgb mix(const Rgb& x, const Rgb& y, double t);
Rgb shade(const Rgb& c, double f);  // f > 1 lightens, f < 1 darkens

class Canvas {
 public:
  // `scale` device pixels per unit: the same painting, finer.
  Canvas(int width, int height, int scale = 1);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int scale() const { return scale_; }

  // Paints into frame `index` of a vertical filmstrip: origin moved to the
  // frame's top-left, clipped to it. Pair with endFrame().
  void beginFrame(int index, int frameHeight);
  void endFrame();

  void fillRect(double x, double y, double w, double h, const Rgb& c);
  void fillRoundRect(double x, double y, double w, double h, double r, const Rgb& c);
  void strokeRoundRect(double x, double y, double w, double h, double r, double width,
                       const Rgb& c);
  void verticalGradient(double x, double y, double w, double h, const Rgb& top, const Rgb& bottom);
  void line(double x1, double y1, double x2, double y2, double width, const Rgb& c);
  void circle(double cx, double cy, double r, const Rgb& c);
  // A lamp: dark glass when off, a glowing dot when on.
  void lamp(double cx, double cy, double r, const Rgb& on, bool lit);
  // Recessed panel: darker fill with a light lower edge and dark upper edge.
  void inset(double x, double y, double w, double h, const Rgb& fill);
  // Raised plate with a soft gradient and a rim.
  void plate(double x, double y, double w, double h, double r, const Rgb& base);

  enum Align { kLeft, kCenter, kRight };
  // y is the vertical centre of the capital letters.
  void text(const std::string& s, double x, double y, double size, FontSet::Face face, const Rgb& c,
            Align align = kCenter);
  double textWidth(const std::string& s, double size, FontSet::Face face);
  // Text centred on the point at angle a (radians) and radius r about (cx, cy).
  void radialText(const std::string& s, double cx, double cy, double a, double r, double size,
                  FontSet::Face face, const Rgb& c);
  // Tick along the ray at angle a from radius r1 to r2 about (cx, cy).
  void tick(double cx, double cy, double a, double r1, double r2, double width, const Rgb& c);
  void arc(double cx, double cy, double r, double a1, double a2, double width, const Rgb& c);

  void draw(const Canvas& other, double x, double y);
  bool writePng(const std::string& path) const;

 private:
  int width_, height_, scale_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};
