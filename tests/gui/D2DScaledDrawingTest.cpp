// Drawing at a scale with Direct2D: coordinates stay the caller's, pixels
// come out scaled, and bitmaps come from their twice-as-fine version when
// there is one of exactly twice the size.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "gui/toolkit/CDrawContext.h"
#include "gui/toolkit/COffscreenContext.h"
#include "gui/toolkit/IPlatformBitmap.h"
#include "gui/toolkit/win32/WicBitmap.h"

namespace {

// A w x h picture whose pixel (x, y) has red x * step and green y * step, as a PNG.
std::vector<uint8_t> gradientPng(int w, int h, int step) {
  // The picture is drawn one filled 1x1 rectangle at a time. It is encoded through a temporary
  // file, which is read back and then deleted. Any failure along the way gives an empty vector.
  auto offscreen = COffscreenContext::create(w, h);
  if (offscreen == nullptr) return {};
  offscreen->beginDraw();
  CDrawContext* c = offscreen->getDrawContext();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The callers keep x * step within a byte: 3 x 60 = 180 for the coarse image and 7 x 3 = 21
      // for the fine one.
      c->setFillColor(CColor(static_cast<uint8_t>(x * step), static_cast<uint8_t>(y * step), 0));
      c->drawRect(CRect(x, y, x + 1, y + 1), kDrawFilled);
    }
  offscreen->endDraw();
  char dir[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, dir);
  const std::string path = std::string(dir) + "morvane-gradient.png";
  if (!offscreen->writePNG(path.c_str())) return {};
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  DeleteFileA(path.c_str());
  return bytes;
}

struct Drawn {
  std::vector<uint8_t> rgba;
  int width = 0;
  // at packs a pixel's red, green and blue into 0xRRGGBB, dropping alpha. Rows are width x 4 bytes
  // long.
  uint32_t at(int x, int y) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
  }
};

TEST(D2DScaledDrawing, ABitmapAtScale2ComesFromItsFinerVersionPixelForPixel) {
  // The 8x4 finer gradient is exactly twice the size of the 4x2 one, so at scale 2 it replaces the
  // coarse one. Its step of 3 keeps its pixels distinct from the coarse step of 60.
  const std::vector<uint8_t> coarsePng = gradientPng(4, 2, 60);
  const std::vector<uint8_t> finePng = gradientPng(8, 4, 3);
  ASSERT_FALSE(coarsePng.empty());
  std::unique_ptr<IPlatformBitmap> bitmap(
      IPlatformBitmap::createFromPNG(coarsePng.data(), coarsePng.size()));
  ASSERT_NE(nullptr, bitmap);
  bitmap->setFinerPNG(finePng.data(), finePng.size());
  auto offscreen = COffscreenContext::create(8, 4);
  ASSERT_NE(nullptr, offscreen);
  CDrawContext* context = offscreen->getDrawContext();
  context->setScale(2);
  // An 8x4 surface at scale 2 is 4x2 in the caller's units.
  EXPECT_EQ(CRect(0, 0, 4, 2), context->getSurfaceRect());
  offscreen->beginDraw();
  // Columns 1 to 3 of the bitmap at 0: the finer version's columns 2 to 7.
  context->drawBitmap(bitmap.get(), CRect(0, 0, 3, 2), CPoint(1, 0), 1.0f);
  offscreen->endDraw();
  Drawn d;
  d.width = 8;
  ASSERT_TRUE(offscreen->getPixels(&d.rgba));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ((static_cast<uint32_t>((x + 2) * 3) << 16) | (static_cast<uint32_t>(y * 3) << 8),
                d.at(x, y))
          << x << "," << y;
  // Clipped to the rectangle.
  EXPECT_EQ(0u, d.at(6, 0));
}

TEST(D2DScaledDrawing, WithoutAFinerVersionOfTheRightSizeTheBitmapItselfIsUsed) {
  const std::vector<uint8_t> coarsePng = gradientPng(4, 2, 60);
  const std::vector<uint8_t> wrongPng = gradientPng(6, 4, 3);
  const std::vector<uint8_t> finePng = gradientPng(8, 4, 3);
  for (const bool withWrongSize : {false, true}) {
    SCOPED_TRACE(withWrongSize);
    std::unique_ptr<IPlatformBitmap> created(
        IPlatformBitmap::createFromPNG(coarsePng.data(), coarsePng.size()));
    auto* bitmap = dynamic_cast<WicBitmap*>(created.get());
    ASSERT_NE(nullptr, bitmap);
    if (withWrongSize) bitmap->setFinerPNG(wrongPng.data(), wrongPng.size());
    // With no finer version, or with one 6 wide instead of 2 x 4 = 8, scale 2 falls back to the
    // coarse bitmap itself.
    EXPECT_EQ(bitmap, bitmap->versionFor(2));
  }
  std::unique_ptr<IPlatformBitmap> created(
      IPlatformBitmap::createFromPNG(coarsePng.data(), coarsePng.size()));
  auto* bitmap = dynamic_cast<WicBitmap*>(created.get());
  ASSERT_NE(nullptr, bitmap);
  bitmap->setFinerPNG(finePng.data(), finePng.size());
  // At 1 the coarse one even where a finer one exists.
  EXPECT_EQ(bitmap, bitmap->versionFor(1));
  // At scale 1.5 a version other than the coarse bitmap is chosen. The assertion pins down only
  // that it is not the coarse one.
  EXPECT_NE(bitmap, bitmap->versionFor(1.5));
  EXPECT_EQ(8, bitmap->versionFor(2)->getWidth());
}

TEST(D2DScaledDrawing, RectanglesAndClipsCountInTheCallersUnits) {
  auto offscreen = COffscreenContext::create(15, 15);
  ASSERT_NE(nullptr, offscreen);
  CDrawContext* context = offscreen->getDrawContext();
  context->setScale(1.5);
  // A 15-pixel surface at scale 1.5 is 10 units across.
  EXPECT_EQ(CRect(0, 0, 10, 10), context->getSurfaceRect());
  offscreen->beginDraw();
  context->setClipRect(CRect(0, 0, 4, 10));
  context->setFillColor(CColor(255, 0, 0));
  context->drawRect(CRect(2, 2, 8, 8), kDrawFilled);
  offscreen->endDraw();
  Drawn d;
  d.width = 15;
  ASSERT_TRUE(offscreen->getPixels(&d.rgba));
  EXPECT_EQ(0xff0000u, d.at(3, 3));   // 2 x 1.5
  // (5, 11) is inside both the rectangle and the clip: x 5 is below 6, and y 11 is below 12.
  EXPECT_EQ(0xff0000u, d.at(5, 11));  // up to 8 x 1.5 = 12
  EXPECT_EQ(0u, d.at(6, 6));          // clipped at 4 x 1.5 = 6
  // y 12 lies on the rectangle's bottom edge at 8 x 1.5, so it stays unfilled.
  EXPECT_EQ(0u, d.at(3, 12));
}

}  // namespace
