// The software draw context: bitmaps copied pixel for pixel or filtered as
// cairo filters them, clipping to whole device pixels, anti-aliased lines and rectangles as cairo
// draws them, and every request it cannot draw reported instead of drawn wrongly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gui/toolkit/IPlatformBitmap.h"
#include "gui/toolkit/RasterDrawContext.h"

#ifndef _WIN32
#include <cairo.h>

#include "gui/toolkit/cairo/CairoBitmap.h"
#include "gui/toolkit/cairo/CairoDrawContext.h"
#include "gui/toolkit/cairo/CairoHandles.h"
#endif

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kBackground = 0xff203040u;

// Premultiplied BGRA pixels, as a platform bitmap keeps them.
class TestPixels : public IPlatformBitmap {
 public:
  // Pixel (x, y) of a w x h picture: distinct in every pixel, alpha `alpha`.
  TestPixels(int32_t w, int32_t h, uint32_t alpha, int32_t fineness = 1)
      : w_(w / fineness), h_(h / fineness), fineness_(fineness), pixels_(size_t(w) * h) {
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const uint32_t c = static_cast<uint32_t>(x * 7 + y * 3) % (alpha + 1);
        pixels_[size_t(y) * w + x] = alpha << 24 | c << 16 | (alpha - c) << 8 | (c / 2);
      }
  }
  int32_t getWidth() const override { return w_; }
  int32_t getHeight() const override { return h_; }
  bool pixelsFor(double scale, BitmapPixels* out) override {
    out->data = pixels_.data();
    out->width = w_ * fineness_;
    out->height = h_ * fineness_;
    out->stride = w_ * fineness_;
    out->fineness = fineness_;
    out->opaque = (pixels_[0] >> 24) == 0xff;
    return true;
  }
  uint32_t at(int32_t x, int32_t y) const { return pixels_[size_t(y) * w_ * fineness_ + x]; }

 private:
  int32_t w_;
  int32_t h_;
  int32_t fineness_;
  std::vector<uint32_t> pixels_;
};

// A bitmap whose pixels only the platform's back end can read.
class OpaqueToSoftware : public IPlatformBitmap {
 public:
  int32_t getWidth() const override { return 4; }
  int32_t getHeight() const override { return 4; }
};

struct Canvas {
  Canvas(int32_t w, int32_t h) : width(w), height(h), pixels(size_t(w) * h, kBackground) {}
  uint32_t at(int32_t x, int32_t y) const { return pixels[size_t(y) * width + x]; }
  int32_t width;
  int32_t height;
  std::vector<uint32_t> pixels;
};

TEST(RasterDrawContext, BitmapsAreCopiedPixelForPixelAtTheirOwnFineness) {
  struct Case {
    const char* name;
    double scale;
    int32_t fineness;
    CRect rect;
    CPoint offset;
  };
  const Case cases[] = {
      {"whole at 1", 1, 1, CRect(3, 2, 23, 14), CPoint(0, 0)},
      {"a part from an offset", 1, 1, CRect(5, 4, 12, 9), CPoint(6, 3)},
      {"past the bitmap's edge", 1, 1, CRect(10, 10, 60, 60), CPoint(12, 4)},
      {"finer version at 2", 2, 2, CRect(3, 2, 13, 10), CPoint(2, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPixels bitmap(20 * c.fineness, 12 * c.fineness, 255, c.fineness);
    Canvas canvas(64, 48);
    RasterDrawContext context(canvas.pixels.data(), canvas.width, canvas.height, canvas.width);
    context.setScale(c.scale);
    context.drawBitmap(&bitmap, c.rect, c.offset, 1.0f);
    EXPECT_TRUE(context.complete());
    const auto s = static_cast<int32_t>(c.scale);
    for (int32_t y = 0; y < canvas.height; ++y)
      for (int32_t x = 0; x < canvas.width; ++x) {
        // Which bitmap pixel lands here, if any.
        const int32_t bx = x - static_cast<int32_t>((c.rect.left - c.offset.x) * s);
        const int32_t by = y - static_cast<int32_t>((c.rect.top - c.offset.y) * s);
        const bool inRect = x >= c.rect.left * s && x < c.rect.right * s && y >= c.rect.top * s &&
                            y < c.rect.bottom * s;
        const bool inBitmap =
            bx >= 0 && by >= 0 && bx < bitmap.getWidth() * s && by < bitmap.getHeight() * s;
        const uint32_t want = inRect && inBitmap ? bitmap.at(bx, by) : kBackground;
        ASSERT_EQ(want, canvas.at(x, y)) << x << "," << y;
      }
  }
}

TEST(RasterDrawContext, TranslucentBitmapsAndAlphaBlendOverWhatIsThere) {
  for (const auto& [alpha, drawAlpha] : {std::pair{128u, 1.0f}, {255u, 0.5f}, {0u, 1.0f}}) {
    SCOPED_TRACE(alpha);
    TestPixels bitmap(8, 8, alpha);
    Canvas canvas(8, 8);
    RasterDrawContext context(canvas.pixels.data(), 8, 8, 8);
    context.drawBitmap(&bitmap, CRect(0, 0, 8, 8), CPoint(0, 0), drawAlpha);
    EXPECT_TRUE(context.complete());
    for (int32_t y = 0; y < 8; ++y)
      for (int32_t x = 0; x < 8; ++x) {
        const uint32_t src = bitmap.at(x, y);
        const uint32_t got = canvas.at(x, y);
        for (int shift = 0; shift < 32; shift += 8) {
          const double s = (src >> shift & 0xff) * drawAlpha;
          const double keep = 1 - (src >> 24) * drawAlpha / 255.0;
          const double want = s + (kBackground >> shift & 0xff) * keep;
          EXPECT_NEAR(want, got >> shift & 0xff, 1.0) << x << "," << y << " byte " << shift / 8;
        }
      }
  }
}

// Everything drawn outside the clip is cut exactly at whole device pixels.
TEST(RasterDrawContext, NothingIsDrawnOutsideTheClipAndAllOfItInside) {
  struct Case {
    const char* name;
    double scale;
    CPoint offset;
    CRect clip;  // local
    CRect deviceClip;
  };
  const Case cases[] = {
      {"at 1", 1, CPoint(0, 0), CRect(10, 8, 30, 20), CRect(10, 8, 30, 20)},
      {"moved by the offset", 1, CPoint(5, 3), CRect(10, 8, 30, 20), CRect(15, 11, 35, 23)},
      {"at 2", 2, CPoint(0, 0), CRect(5, 4, 15, 10), CRect(10, 8, 30, 20)},
      // Edges at half pixels: the pixels whose centres lie inside.
      {"at 1.5", 1.5, CPoint(0, 0), CRect(7, 5, 21, 13), CRect(10, 7, 31, 19)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t fineness = c.scale == 1 ? 1 : 2;
    TestPixels bitmap(64 * fineness, 64 * fineness, 255, fineness);
    for (int what = 0; what < 3; ++what) {
      Canvas canvas(64, 48);
      RasterDrawContext context(canvas.pixels.data(), canvas.width, canvas.height, canvas.width);
      context.setScale(c.scale);
      context.setOffset(c.offset);
      context.setClipRect(c.clip);
      context.setDrawMode(kAntiAliasing);
      context.setFillColor(kWhiteCColor);
      context.setFrameColor(kWhiteCColor);
      if (what == 0) {
        context.drawRect(CRect(-10, -10, 100, 100), kDrawFilled);
      } else if (what == 1) {
        context.setLineWidth(100);
        context.drawLine(CPoint(-10, 20), CPoint(100, 20));
      } else {
        // At 1.5 the finer version shrinks, filtered.
        context.drawBitmap(&bitmap, CRect(-10, -10, 100, 100), CPoint(0, 0), 1.0f);
      }
      for (int32_t y = 0; y < canvas.height; ++y)
        for (int32_t x = 0; x < canvas.width; ++x) {
          const bool inside = x >= c.deviceClip.left && x < c.deviceClip.right &&
                              y >= c.deviceClip.top && y < c.deviceClip.bottom;
          if (inside)
            ASSERT_NE(kBackground, canvas.at(x, y)) << what << ": " << x << "," << y;
          else
            ASSERT_EQ(kBackground, canvas.at(x, y)) << what << ": " << x << "," << y;
        }
    }
  }
}

// What it cannot draw is left out and reported, never drawn wrongly.
TEST(RasterDrawContext, WhatItCannotDrawLeavesThePassIncomplete) {
  TestPixels coarse(8, 8, 255);
  OpaqueToSoftware unreadable;
  struct Case {
    const char* name;
    bool complete;
    void (*draw)(CDrawContext*, IPlatformBitmap* coarse, IPlatformBitmap* unreadable);
  };
  const Case cases[] = {
      {"lines, rectangles and bitmaps 1:1", true,
       [](CDrawContext* c, IPlatformBitmap* b, IPlatformBitmap*) {
         c->setDrawMode(kAntiAliasing);
         c->drawLine(CPoint(1, 1), CPoint(20, 9));
         c->drawRect(CRect(2, 2, 9, 9), kDrawFilledAndStroked);
         c->drawBitmap(b, CRect(0, 0, 8, 8), CPoint(0, 0), 1.0f);
         c->drawString("", CRect(0, 0, 20, 20));
       }},
      {"bitmaps grown, shrunk and between pixels", true,
       [](CDrawContext* c, IPlatformBitmap* b, IPlatformBitmap*) {
         c->drawBitmap(b, CRect(0.5, 0, 8.5, 8), CPoint(0, 0), 1.0f);
         c->setScale(1.5);
         c->drawBitmap(b, CRect(0, 0, 8, 8), CPoint(0, 0), 1.0f);
         c->setScale(0.75);
         c->drawBitmap(b, CRect(0, 0, 8, 8), CPoint(0, 0), 1.0f);
       }},
      {"text", false,
       [](CDrawContext* c, IPlatformBitmap*, IPlatformBitmap*) {
         c->drawString("dB", CRect(0, 0, 20, 20));
       }},
      {"text at a baseline", false,
       [](CDrawContext* c, IPlatformBitmap*, IPlatformBitmap*) {
         c->drawString("dB", CPoint(2, 12));
       }},
      {"a dashed line", false,
       [](CDrawContext* c, IPlatformBitmap*, IPlatformBitmap*) {
         c->setLineStyle(kLineOnOffDash);
         c->drawLine(CPoint(1, 1), CPoint(20, 9));
       }},
      {"a bitmap without readable pixels", false,
       [](CDrawContext* c, IPlatformBitmap*, IPlatformBitmap* u) {
         c->drawBitmap(u, CRect(0, 0, 4, 4), CPoint(0, 0), 1.0f);
       }},
      {"a bitmap shrunk more than twice", false,
       [](CDrawContext* c, IPlatformBitmap* b, IPlatformBitmap*) {
         c->setScale(0.4);
         c->drawBitmap(b, CRect(0, 0, 8, 8), CPoint(0, 0), 1.0f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(32, 32);
    RasterDrawContext context(canvas.pixels.data(), canvas.width, canvas.height, canvas.width);
    c.draw(&context, &coarse, &unreadable);
    EXPECT_EQ(c.complete, context.complete());
    if (!c.complete) {
      EXPECT_TRUE(std::all_of(canvas.pixels.begin(), canvas.pixels.end(),
                              [](uint32_t p) { return p == kBackground; }));
    }
  }
}

// The needle's angle, read back from its picture: the centre of its ink.
TEST(RasterDrawContext, ANeedleIsDrawnAtItsAngle) {
  const CPoint pivot(60, 70);
  for (double scale : {1.0, 1.5, 2.0}) {
    for (double degrees : {12.0, 37.5, 45.0, 90.0, 121.3, 168.0}) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << ", " << degrees << " degrees");
      const auto size = static_cast<int32_t>(std::ceil(140 * scale));
      Canvas canvas(size, size);
      std::fill(canvas.pixels.begin(), canvas.pixels.end(), 0xff000000u);
      RasterDrawContext context(canvas.pixels.data(), size, size, size);
      context.setScale(scale);
      context.setDrawMode(kAntiAliasing);
      context.setLineWidth(2.4);
      context.setFrameColor(kWhiteCColor);
      const double a = degrees * kPi / 180;
      context.drawLine(CPoint(pivot.x + 20 * std::cos(a), pivot.y - 20 * std::sin(a)),
                       CPoint(pivot.x + 55 * std::cos(a), pivot.y - 55 * std::sin(a)));
      double sum = 0, sx = 0, sy = 0;
      for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) {
          const double ink = (canvas.at(x, y) & 0xff) / 255.0;
          sum += ink;
          sx += ink * (x + 0.5);
          sy += ink * (y + 0.5);
        }
      ASSERT_GT(sum, 0);
      const double measured =
          std::atan2(-(sy / sum - pivot.y * scale), sx / sum - pivot.x * scale) * 180 / kPi;
      EXPECT_NEAR(degrees, measured, 0.05);
      // All the ink of a line 2.4 wide and 35 long, no more.
      EXPECT_NEAR(2.4 * 35 * scale * scale, sum, 0.5 * scale);
    }
  }
}

#ifndef _WIN32

struct CairoCanvas {
  CairoCanvas(int32_t w, int32_t h)
      : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)) {
    cairo_surface_flush(surface.get());
    auto* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int32_t y = 0; y < h; ++y)
      std::fill_n(reinterpret_cast<uint32_t*>(data + y * stride), w, kBackground);
    cairo_surface_mark_dirty(surface.get());
  }
  uint32_t at(int32_t x, int32_t y) {
    cairo_surface_flush(surface.get());
    const auto* data = cairo_image_surface_get_data(surface.get());
    return reinterpret_cast<const uint32_t*>(data +
                                             y * cairo_image_surface_get_stride(surface.get()))[x];
  }
  CairoSurface surface;
};

struct Difference {
  int largest = 0;  // of any byte of any pixel
  double mean = 0;  // over the bytes that differ at all
};

Difference compare(Canvas& raster, CairoCanvas& cairo) {
  Difference d;
  int total = 0;
  int count = 0;
  for (int32_t y = 0; y < raster.height; ++y)
    for (int32_t x = 0; x < raster.width; ++x) {
      const uint32_t a = raster.at(x, y);
      const uint32_t b = cairo.at(x, y);
      for (int shift = 0; shift < 32; shift += 8) {
        const int diff =
            std::abs(static_cast<int>(a >> shift & 0xff) - static_cast<int>(b >> shift & 0xff));
        d.largest = std::max(d.largest, diff);
        total += diff;
        count += diff > 0 ? 1 : 0;
      }
    }
  d.mean = count > 0 ? static_cast<double>(total) / count : 0;
  return d;
}

// The same drawing through both contexts.
template <typename Draw>
Difference differenceFromCairo(int32_t w, int32_t h, double scale, Draw draw) {
  const auto dw = static_cast<int32_t>(std::ceil(w * scale));
  const auto dh = static_cast<int32_t>(std::ceil(h * scale));
  Canvas raster(dw, dh);
  CairoCanvas cairo(dw, dh);
  {
    RasterDrawContext context(raster.pixels.data(), dw, dh, dw);
    context.setScale(scale);
    draw(&context);
    EXPECT_TRUE(context.complete());
  }
  {
    CairoDrawContext context(cairo.surface.get());
    context.setScale(scale);
    draw(&context);
  }
  return compare(raster, cairo);
}

// Needles as the meters draw them: from near the pivot out, half a pixel in.
TEST(RasterDrawContextAgainstCairo, NeedleLinesMatchCairosWithinItsSampling) {
  const CColor colours[] = {CColor(250, 250, 240), CColor(200, 20, 20, 200)};
  for (double scale : {1.0, 1.5, 2.0})
    for (double width : {2.4, 0.6, 1.0})
      for (double degrees : {-3.0, 8.0, 30.0, 45.0, 62.5, 90.0, 117.0, 151.0, 183.0}) {
        SCOPED_TRACE(testing::Message()
                     << "scale " << scale << ", width " << width << ", " << degrees << " degrees");
        const double a = degrees * kPi / 180;
        const Difference d = differenceFromCairo(120, 100, scale, [&](CDrawContext* c) {
          c->setDrawMode(kAntiAliasing);
          c->setLineWidth(width);
          for (int i = 0; i < 2; ++i) {
            c->setFrameColor(colours[i]);
            const double r1 = i == 0 ? 12 : 40;
            const double r2 = i == 0 ? 52 : 58;
            c->moveTo(CPoint(60.5 + r1 * std::cos(a), 80.5 - r1 * std::sin(a)));
            c->lineTo(CPoint(60.5 + r2 * std::cos(a), 80.5 - r2 * std::sin(a)));
          }
        });
        // Cairo samples a few rows per pixel: edges near the horizontal
        // come out up to about a sixteenth of full coverage off.
        EXPECT_LE(d.largest, 20);
        EXPECT_LE(d.mean, 5);
      }
}

TEST(RasterDrawContextAgainstCairo, RectanglesMatchCairos) {
  struct Case {
    const char* name;
    int32_t mode;
    int32_t style;
    CRect rect;
    CCoord width;
  };
  const Case cases[] = {
      {"filled on whole pixels", kAliasing, kDrawFilled, CRect(4, 5, 30, 21), 1},
      {"filled between pixels, smooth", kAntiAliasing, kDrawFilled, CRect(4.3, 5.5, 30.7, 21.2), 1},
      {"stroked 1 wide", kAntiAliasing, kDrawStroked, CRect(4.5, 5.5, 30.5, 21.5), 1},
      {"stroked 2 wide", kAntiAliasing, kDrawStroked, CRect(4, 5, 30, 21), 2},
      {"filled and stroked", kAntiAliasing, kDrawFilledAndStroked, CRect(4, 5, 30, 21), 1.5},
  };
  for (const Case& c : cases)
    for (double scale : {1.0, 1.5, 2.0}) {
      SCOPED_TRACE(testing::Message() << c.name << " at " << scale);
      const Difference d = differenceFromCairo(40, 30, scale, [&](CDrawContext* context) {
        context->setDrawMode(c.mode);
        context->setLineWidth(c.width);
        context->setFillColor(CColor(30, 200, 90, 180));
        context->setFrameColor(CColor(240, 240, 20));
        context->drawRect(c.rect, c.style);
      });
      EXPECT_LE(d.largest, 1);
    }
}

// A picture at 2x as the artwork generator writes one, handed to the bitmap
// as its finer version so that both contexts draw the same pixels.
struct FinerBitmap {
  FinerBitmap(int32_t w, int32_t h, bool translucent)
      : bitmap(CairoSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h))) {
    CairoSurface finer(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2 * w, 2 * h));
    auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(finer.get()));
    const int stride = cairo_image_surface_get_stride(finer.get()) / 4;
    for (int32_t y = 0; y < 2 * h; ++y)
      for (int32_t x = 0; x < 2 * w; ++x) {
        // A lit face with dark scale ticks two pixels wide, or a soft glow.
        const double dx = x - w, dy = y - 2.0 * h;
        const double r = std::hypot(dx, dy);
        double a = 1, v = 0.55 + 0.4 * std::cos(r / 23) * (y / (2.0 * h));
        if (!translucent) {
          const double turn = std::atan2(dy, dx) * 40 / kPi;
          if (r > 1.4 * h && r < 1.7 * h && std::fabs(turn - std::round(turn)) < 0.09) v = 0.08;
        } else {
          a = std::clamp(1.2 - r / (1.6 * h), 0.0, 1.0) * (0.5 + 0.5 * std::sin(x / 5.0));
        }
        const auto alpha = static_cast<uint32_t>(std::lround(a * 255));
        const auto c = [&](double k) {
          return static_cast<uint32_t>(std::lround(std::clamp(k * v, 0.0, 1.0) * alpha));
        };
        data[y * stride + x] = alpha << 24 | c(1.0) << 16 | c(0.9) << 8 | c(0.7);
      }
    cairo_surface_mark_dirty(finer.get());
    cairo_surface_write_to_png_stream(
        finer.get(),
        [](void* closure, const unsigned char* bytes, unsigned int length) {
          auto* out = static_cast<std::vector<uint8_t>*>(closure);
          out->insert(out->end(), bytes, bytes + length);
          return CAIRO_STATUS_SUCCESS;
        },
        &png);
    bitmap.setFinerPNG(png.data(), png.size());
  }
  std::vector<uint8_t> png;
  CairoBitmap bitmap;
};

// The 2x artwork shrunk to 1.25..1.75 and grown to 2.5 and 3, placed between
// device pixels, as cairo's good filter draws it.
TEST(RasterDrawContextAgainstCairo, ResampledBitmapsMatchCairos) {
  for (const bool translucent : {false, true}) {
    FinerBitmap finer(80, 60, translucent);
    for (const double scale : {1.25, 1.5, 1.75, 2.5, 3.0}) {
      SCOPED_TRACE(testing::Message()
                   << (translucent ? "translucent" : "opaque") << " at " << scale);
      // Edges on whole device pixels at every scale, the picture's origin not.
      const CRect rect(4, 4, 72, 52);
      const CPoint offset(2.4, 3.2);
      const auto dw = static_cast<int32_t>(std::ceil(80 * scale));
      const auto dh = static_cast<int32_t>(std::ceil(60 * scale));
      Canvas raster(dw, dh);
      CairoCanvas cairo(dw, dh);
      {
        RasterDrawContext context(raster.pixels.data(), dw, dh, dw);
        context.setScale(scale);
        context.drawBitmap(&finer.bitmap, rect, offset, translucent ? 0.8f : 1.0f);
        EXPECT_TRUE(context.complete());
      }
      {
        CairoDrawContext context(cairo.surface.get());
        context.setScale(scale);
        context.drawBitmap(&finer.bitmap, rect, offset, translucent ? 0.8f : 1.0f);
      }
      // Per pixel, the largest of its four bytes' differences.
      double total = 0;
      int largest = 0;
      for (int32_t y = 0; y < dh; ++y)
        for (int32_t x = 0; x < dw; ++x) {
          const uint32_t a = raster.at(x, y);
          const uint32_t b = cairo.at(x, y);
          int worst = 0;
          for (int shift = 0; shift < 32; shift += 8)
            worst = std::max(worst, std::abs(static_cast<int>(a >> shift & 0xff) -
                                             static_cast<int>(b >> shift & 0xff)));
          total += worst;
          largest = std::max(largest, worst);
        }
      const double mean = total / (static_cast<double>(dw) * dh);
      std::printf("resampled %s at %.2f: mean %.3f, largest %d\n",
                  translucent ? "translucent" : "opaque", scale, mean, largest);
      // Pixman interpolates with 7-bit weights, this context with 8.
      EXPECT_LE(mean, 0.75);
      EXPECT_LE(largest, 3);
    }
  }
}

#endif

}  // namespace
