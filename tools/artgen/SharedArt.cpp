#include "tools/artgen/SharedArt.h"

#include <cmath>
#include <string>

#include "tools/artgen/Canvas.h"
#include "tools/artgen/KnobDial.h"
#include "tools/artgen/Skin.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

const char* const kModeNames[] = {"GLOBAL", "SESSION", "INSTANCE"};
const char* const kModeHelp[] = {
    "settings shared by every instance in this host, until it quits",
    "settings stored for all sessions: every new instance starts with them",
    "settings kept by this instance only, saved with the project",
};

// The three calibration lamps sit where the control's click zones are:
// x < 14, x < 26 and x < 38.
void modeLamps(Canvas& c, int lit) {
  const Skin& s = Skin::shared();
  const double xs[] = {7, 20, 32};
  for (int i = 0; i < 3; ++i) c.lamp(xs[i], 5.5, 3.2, s.lamp, i == lit);
}

void triangle(Canvas& c, double cx, double cy, double size, double dir, const Rgb& col) {
  // dir: 0 right, 90 up, 180 left, 270 down (degrees)
  const double a = dir * kPi / 180;
  cairo_t* cr = c.cr();
  cairo_move_to(cr, cx + size * std::cos(a), cy - size * std::sin(a));
  cairo_line_to(cr, cx + size * std::cos(a + 2.3), cy - size * std::sin(a + 2.3));
  cairo_line_to(cr, cx + size * std::cos(a - 2.3), cy - size * std::sin(a - 2.3));
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, col.r, col.g, col.b, col.a);
  cairo_fill(cr);
}

}  // namespace

void SharedArt::trimHandle(Canvas& c) {
  const Skin& s = Skin::shared();
  c.fillRoundRect(1, 1, 31, 18, 3, rgb(0, 0, 0, 110));
  c.plate(0, 0, 31, 18, 3, rgb(150, 150, 156));
  c.verticalGradient(2, 2, 27, 7, rgb(255, 255, 255, 50), rgb(255, 255, 255, 0));
  c.line(3, 9.5, 28, 9.5, 2, s.faceRed);
  c.line(3, 5.5, 28, 5.5, 1, rgb(0, 0, 0, 70));
  c.line(3, 13.5, 28, 13.5, 1, rgb(0, 0, 0, 70));
}

void SharedArt::processButton(Canvas& c) {
  const Skin& s = Skin::shared();
  for (int f = 0; f < 2; ++f) {
    c.beginFrame(f, 14);
    c.plate(0, 0, 43, 14, 3, f ? rgb(70, 66, 60) : rgb(56, 56, 60));
    c.lamp(7, 7, 2.6, rgb(110, 230, 90), f == 1);
    c.text("PROCESS", 26, 7, 7.2, FontSet::kNarrowBold, f ? s.text : s.textDim);
    c.endFrame();
  }
}

void SharedArt::calibrationLamps(Canvas& c) {
  const Skin& s = Skin::shared();
  for (int f = 0; f < 3; ++f) {
    c.beginFrame(f, 11);
    c.fillRoundRect(0, 0, 86, 11, 2, rgb(24, 24, 26, 230));
    modeLamps(c, f);
    c.text(kModeNames[f], 41, 5.5, 7.5, FontSet::kNarrowBold, s.text, Canvas::kLeft);
    c.endFrame();
  }
}

void SharedArt::calibrationWide(Canvas& c) {
  const Skin& s = Skin::shared();
  for (int f = 0; f < 3; ++f) {
    c.beginFrame(f, 11);
    c.fillRoundRect(0, 0, 581, 11, 2, rgb(24, 24, 26, 230));
    modeLamps(c, f);
    c.text(kModeNames[f], 41, 5.5, 7.5, FontSet::kNarrowBold, s.text, Canvas::kLeft);
    c.text(std::string("meter settings: ") + kModeHelp[f], 92, 5.5, 7.5, FontSet::kNarrow,
           s.textDim, Canvas::kLeft);
    c.endFrame();
  }
}

void SharedArt::calibrationText(Canvas& c) {
  const Skin& s = Skin::shared();
  for (int f = 0; f < 3; ++f) {
    c.beginFrame(f, 11);
    c.fillRect(0, 0, 586, 11, rgb(18, 18, 20, 235));
    c.text(std::string(kModeNames[f]) + " calibration: " + kModeHelp[f], 293, 5.5, 7.5,
           FontSet::kNarrow, s.textDim);
    c.endFrame();
  }
}

void SharedArt::referenceCaption(Canvas& c) {
  const Skin& s = Skin::shared();
  // Upper half is what the display shows; the lower half is a dimmed twin.
  for (int half = 0; half < 2; ++half) {
    c.beginFrame(half, 11);
    const Rgb ink = half ? s.textDim : s.text;
    c.fillRoundRect(0, 0, 133, 11, 2, rgb(24, 24, 26, 230));
    c.text("REFERENCE LEVEL", 40, 5.5, 7, FontSet::kNarrowBold, ink);
    c.inset(81, 1, 51, 9, rgb(10, 10, 12));
    c.endFrame();
  }
}

void SharedArt::meterSelector(Canvas& c) {
  const Skin& s = Skin::shared();
  for (int f = 0; f < 3; ++f) {
    c.beginFrame(f, 23);
    c.plate(0, 0, 149, 23, 4, rgb(52, 52, 56));
    c.line(20.5, 3, 20.5, 20, 1, rgb(0, 0, 0, 120));
    c.line(128.5, 3, 128.5, 20, 1, rgb(0, 0, 0, 120));
    if (f == 1) c.fillRoundRect(1, 1, 19, 21, 3, rgb(255, 255, 255, 40));
    if (f == 2) c.fillRoundRect(129, 1, 19, 21, 3, rgb(255, 255, 255, 40));
    triangle(c, 10, 11.5, 6, 180, f == 1 ? s.lamp : s.textDim);
    triangle(c, 139, 11.5, 6, 0, f == 2 ? s.lamp : s.textDim);
    c.text("METER", 74.5, 7, 6.5, FontSet::kNarrow, s.textDim);
    c.text("OPTIONS", 74.5, 15.5, 8.5, FontSet::kSansBold, f == 0 ? s.text : s.textDim);
    c.endFrame();
  }
}

void SharedArt::stripsButton(Canvas& c) {
  const Skin& s = Skin::shared();
  for (int f = 0; f < 2; ++f) {
    c.beginFrame(f, 11);
    c.plate(0, 0, 11, 11, 2, rgb(60, 60, 64));
    triangle(c, 5.5, 5.5, 3.6, f ? 90 : 270, f ? s.lamp : s.text);
    c.endFrame();
  }
}

void SharedArt::manualButton(Canvas& c) {
  const Skin& s = Skin::shared();
  for (int f = 0; f < 3; ++f) {
    c.beginFrame(f, 14);
    const Rgb face = f == 2 ? rgb(200, 190, 170) : rgb(58, 58, 62);
    c.plate(0, 1, 10, 12, 2, face);
    c.text("?", 5, 7, 9, FontSet::kSansBold,
           f == 0   ? s.textDim
           : f == 1 ? s.lamp
                    : rgb(20, 20, 20));
    c.endFrame();
  }
}

void SharedArt::knobFilmstrip(Canvas& c) {
  const double cx = KnobDial::kCentreX, cy = KnobDial::kCentreY, r = KnobDial::kBodyRadius;
  for (int f = 0; f < KnobDial::kFrames; ++f) {
    c.beginFrame(f, KnobDial::kFrameHeight);
    cairo_t* cr = c.cr();
    c.circle(cx + 0.8, cy + 1.2, r + 0.6, rgb(0, 0, 0, 120));
    // Knurled skirt, then a domed cap lit from the upper left.
    c.circle(cx, cy, r, rgb(28, 28, 30));
    for (int k = 0; k < 36; ++k)
      c.tick(cx, cy, k * kPi / 18, r - 2.2, r - 0.4, 1.0, rgb(80, 80, 86));
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 4, cy - 5, 1, cx, cy, r - 2.5);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.62, 0.62, 0.66);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.16, 0.16, 0.18);
    cairo_arc(cr, cx, cy, r - 2.5, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    const double a = KnobDial::angle(f);
    c.tick(cx, cy, a, 4.0, r - 1.0, 2.4, rgb(250, 246, 236));
    c.endFrame();
  }
}

void SharedArt::overLed(Canvas& c) {
  const Rgb colours[] = {rgb(70, 14, 12), rgb(150, 30, 24), rgb(255, 40, 28)};
  for (int f = 0; f < 3; ++f) {
    c.beginFrame(f, 20);
    c.circle(10, 10, 8.5, rgb(20, 20, 20, 220));
    c.circle(10, 10, 7.5, rgb(120, 120, 124));
    if (f == 0) {
      c.circle(10, 10, 6, colours[0]);
      c.circle(8.3, 8.3, 2, rgb(255, 255, 255, 50));
    } else {
      c.lamp(10, 10, 6, colours[f], true);
    }
    c.endFrame();
  }
}

void SharedArt::pencilSprite(Canvas& c) {
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_translate(cr, 6, 29);
  cairo_rotate(cr, -0.62);
  // Body, ferrule, eraser, then the sharpened point touching the tape.
  c.fillRect(9, -4, 30, 8, rgb(236, 182, 40));
  c.fillRect(9, -4, 30, 2.5, rgb(250, 212, 90));
  c.fillRect(39, -4, 5, 8, rgb(186, 186, 190));
  c.fillRect(44, -4, 5, 8, rgb(226, 112, 120));
  cairo_move_to(cr, 9, -4);
  cairo_line_to(cr, 0, 0);
  cairo_line_to(cr, 9, 4);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0.93, 0.84, 0.68);
  cairo_fill(cr);
  cairo_move_to(cr, 3, -1.4);
  cairo_line_to(cr, 0, 0);
  cairo_line_to(cr, 3, 1.4);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0.02, 0.18, 0.33);
  cairo_fill(cr);
  cairo_restore(cr);
}

void SharedArt::filterSection(Canvas& c) {
  const Skin& s = Skin::shared();
  for (int f = 0; f < 3; ++f) {
    c.beginFrame(f, 30);
    c.plate(0, 0, 31, 30, 4, rgb(58, 58, 62));
    const Rgb on = f == 2 ? rgb(110, 230, 90) : rgb(150, 120, 60);
    c.lamp(15.5, 10, 4, on, f != 0);
    c.text("FLT", 15.5, 22.5, 7.5, FontSet::kSansBold, f == 2 ? s.text : s.textDim);
    c.endFrame();
  }
}

void SharedArt::filterOnOff(Canvas& c) {
  const Skin& s = Skin::shared();
  for (int f = 0; f < 2; ++f) {
    c.beginFrame(f, 12);
    c.plate(0, 0, 36, 12, 3, f ? rgb(64, 80, 60) : rgb(52, 52, 56));
    c.lamp(7, 6, 2.4, rgb(110, 230, 90), f == 1);
    c.text(f ? "IN" : "OUT", 22, 6, 7, FontSet::kSansBold, f ? s.text : s.textDim);
    c.endFrame();
  }
}

void SharedArt::filterHandle(Canvas& c) {
  c.fillRoundRect(1, 1, 18, 31, 3, rgb(0, 0, 0, 110));
  c.plate(0, 0, 18, 31, 3, rgb(150, 150, 156));
  for (int k = 0; k < 5; ++k) c.line(3, 10.5 + 3 * k, 15, 10.5 + 3 * k, 1, rgb(0, 0, 0, 80));
  c.line(9, 2, 9, 29, 1.5, Skin::shared().faceRed);
}

void SharedArt::labelCaption(Canvas& c) {
  c.text("LABEL", 13.5, 5.5, 7.5, FontSet::kNarrowBold, Skin::shared().text);
}

void SharedArt::filtersCaption(Canvas& c) {
  c.text("FILTERS", 16.5, 5.5, 7.5, FontSet::kNarrowBold, Skin::shared().text);
}

void SharedArt::filterSectionSmall(Canvas& c) {
  for (int f = 0; f < 3; ++f) {
    c.beginFrame(f, 12);
    const Rgb on = f == 2 ? rgb(110, 230, 90) : rgb(150, 120, 60);
    c.circle(6, 6, 5.5, rgb(50, 50, 54));
    c.lamp(6, 6, 3.4, on, f != 0);
    c.endFrame();
  }
}

void SharedArt::slopeButton(Canvas& c) {
  const Skin& s = Skin::shared();
  for (int f = 0; f < 2; ++f) {
    c.beginFrame(f, 24);
    c.plate(0, 0, 29, 24, 3, f ? rgb(70, 66, 60) : rgb(52, 52, 56));
    c.text("SLOPE", 14.5, 5, 6, FontSet::kNarrowBold, s.textDim);
    // A gentle or a steep roll-off drawn as a curve.
    const Rgb ink = f ? s.lamp : s.text;
    c.line(4, 13, 12, 13, 1.6, ink);
    if (f)
      c.line(12, 13, 17, 21, 1.6, ink);
    else
      c.line(12, 13, 24, 20, 1.6, ink);
    c.endFrame();
  }
}

void SharedArt::lagTime(Canvas& c) {
  // Frame 0 is the body with the three digit windows; frames 1 and 2 are laid
  // over the digits, so they are clear except for the arrows.
  c.beginFrame(0, 40);
  c.plate(0, 0, 26, 40, 4, rgb(58, 58, 62));
  c.fillRoundRect(2, 15, 22, 14, 2, rgb(10, 10, 10));
  for (int k = 0; k < 3; ++k) c.fillRect(3 + 7 * k, 16, 6, 12, rgb(236, 228, 204));
  c.endFrame();
  c.beginFrame(1, 40);
  triangle(c, 13, 8, 5, 90, Skin::shared().text);
  c.endFrame();
  c.beginFrame(2, 40);
  triangle(c, 13, 34, 5, 270, Skin::shared().text);
  c.verticalGradient(3, 16, 20, 5, rgb(255, 255, 255, 60), rgb(255, 255, 255, 0));
  c.endFrame();
}
