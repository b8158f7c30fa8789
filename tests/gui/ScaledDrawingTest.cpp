// Drawing at a scale with cairo: coordinates stay the caller's, pixels come
// out scaled, and bitmaps come from their twice-as-fine version when there
// is one of exactly twice the size.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "gui/toolkit/cairo/CairoBitmap.h"
#include "gui/toolkit/cairo/CairoDrawContext.h"
#include "gui/toolkit/cairo/CairoHandles.h"

namespace {

// A w x h picture whose pixel (x, y) has red x and green y, opaque.
CairoSurface gradient(int w, int h, int step) {
  CairoSurface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  auto* data = cairo_image_surface_get_data(s.get());
  const int stride = cairo_image_surface_get_stride(s.get());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      reinterpret_cast<uint32_t*>(data + y * stride)[x] = 0xff000000u |
                                                          (static_cast<uint32_t>(x * step) << 16) |
                                                          (static_cast<uint32_t>(y * step) << 8);
  cairo_surface_mark_dirty(s.get());
  return s;
}

std::vector<uint8_t> pngOf(cairo_surface_t* surface) {
  std::vector<uint8_t> bytes;
  cairo_surface_write_to_png_stream(
      surface,
      [](void* closure, const unsigned char* data, unsigned int length) {
        auto* out = static_cast<std::vector<uint8_t>*>(closure);
        out->insert(out->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
      },
      &bytes);
  return bytes;
}

uint32_t pixel(cairo_surface_t* s, int x, int y) {
  cairo_surface_flush(s);
  const auto* data = cairo_image_surface_get_data(s);
  return reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(s))[x] &
         0xffffffu;
}

struct Target {
  explicit Target(int w, int h) : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)) {}
  CairoSurface surface;
};

TEST(ScaledDrawing, ABitmapAtScale2ComesFromItsFinerVersionPixelForPixel) {
  // 1x: 4 x 2 in coarse steps; 2x: 8 x 4 in fine steps, told apart by colour.
  const std::vector<uint8_t> finePng = pngOf(gradient(8, 4, 3).get());
  CairoBitmap bitmap(gradient(4, 2, 60));
  bitmap.setFinerPNG(finePng.data(), finePng.size());
  Target t(8, 4);
  {
    CairoDrawContext context(t.surface.get());
    context.setScale(2);
    EXPECT_EQ(CRect(0, 0, 4, 2), context.getSurfaceRect());
    // Columns 1 to 3 of the bitmap at 0: the finer version's columns 2 to 7.
    context.drawBitmap(&bitmap, CRect(0, 0, 3, 2), CPoint(1, 0), 1.0f);
  }
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(pixel(t.surface.get(), x, y),
                (static_cast<uint32_t>((x + 2) * 3) << 16) | (static_cast<uint32_t>(y * 3) << 8))
          << x << "," << y;
  // Clipped to the rectangle.
  EXPECT_EQ(0u, pixel(t.surface.get(), 6, 0));
}

TEST(ScaledDrawing, WithoutAFinerVersionOfTheRightSizeTheBitmapItselfIsUsed) {
  for (const bool withWrongSize : {false, true}) {
    SCOPED_TRACE(withWrongSize);
    const std::vector<uint8_t> wrongPng = pngOf(gradient(6, 4, 3).get());
    CairoBitmap bitmap(gradient(4, 2, 60));
    if (withWrongSize) bitmap.setFinerPNG(wrongPng.data(), wrongPng.size());
    EXPECT_EQ(bitmap.getSurface(), bitmap.surfaceFor(2));
    EXPECT_EQ(bitmap.getSurface(), bitmap.surfaceFor(1));
  }
  // At 1 the coarse one even where a finer one exists.
  const std::vector<uint8_t> finePng = pngOf(gradient(8, 4, 3).get());
  CairoBitmap bitmap(gradient(4, 2, 60));
  bitmap.setFinerPNG(finePng.data(), finePng.size());
  EXPECT_EQ(bitmap.getSurface(), bitmap.surfaceFor(1));
  EXPECT_NE(bitmap.getSurface(), bitmap.surfaceFor(1.5));
}

TEST(ScaledDrawing, RectanglesAndClipsCountInTheCallersUnits) {
  Target t(15, 15);
  {
    CairoDrawContext context(t.surface.get());
    context.setScale(1.5);
    EXPECT_EQ(CRect(0, 0, 10, 10), context.getSurfaceRect());
    context.setClipRect(CRect(0, 0, 4, 10));
    context.setFillColor(CColor(255, 0, 0));
    context.drawRect(CRect(2, 2, 8, 8), kDrawFilled);
  }
  EXPECT_EQ(0xff0000u, pixel(t.surface.get(), 3, 3));   // 2 x 1.5
  EXPECT_EQ(0xff0000u, pixel(t.surface.get(), 5, 11));  // up to 8 x 1.5 = 12
  EXPECT_EQ(0u, pixel(t.surface.get(), 6, 6));          // clipped at 4 x 1.5 = 6
  EXPECT_EQ(0u, pixel(t.surface.get(), 3, 12));
}

}  // namespace
