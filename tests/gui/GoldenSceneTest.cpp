// The test scene drawn offscreen against the Linux golden image. Windows
// builds (Direct2D under Wine) compare with the same image: bitmaps must
// match closely everywhere; lines (Wine does not anti-alias them) and text
// (another rasteriser) only roughly.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "gui/toolkit/CFrame.h"
#include "tests/gui/ImageCompare.h"
#include "tests/gui/TestBitmaps.h"
#include "tests/gui/TestScene.h"

namespace {

const std::string kGolden = std::string(MORVANE_GOLDEN_DIR) + "/scene.png";

Image renderScene() {
  TestBitmaps::install();
  auto* frame = new CFrame(CRect(0, 0, TestScene::kWidth, TestScene::kHeight), nullptr);
  TestScene::build(frame, nullptr);
  Image image = Image::render(frame);
  frame->forget();
  CResourceStore::setLookup(nullptr);
  return image;
}

// Regions drawn from bitmaps only.
const CRect kBitmapAreas[] = {
    {8, 8, 72, 56},      // container background
    {80, 8, 140, 56},    // background with a source offset, nested on/off button
    {150, 8, 196, 28},   // movie bitmap and knob frames
    {150, 34, 170, 54},  // switch
    {70, 96, 88, 102},   // strip frame next to the half-alpha ramp
};

#ifdef _WIN32
constexpr int kLooseThreshold = 64;
constexpr double kLooseFraction = 0.04;
#else
constexpr int kLooseThreshold = 8;
constexpr double kLooseFraction = 0.002;
#endif

TEST(GoldenScene, MatchesTheGoldenImage) {
  const Image actual = renderScene();
  ASSERT_FALSE(actual.empty());
  const std::string out = std::string(MORVANE_TEST_OUTPUT_DIR) + "/scene-actual.png";
  actual.writePNG(out);
#ifndef _WIN32
  if (std::getenv("MORVANE_UPDATE_GOLDEN") != nullptr) {
    ASSERT_TRUE(actual.writePNG(kGolden));
    GTEST_SKIP() << "golden image written: " << kGolden;
  }
#endif
  const Image golden = Image::readPNG(kGolden);
  ASSERT_FALSE(golden.empty()) << kGolden;
  ASSERT_EQ(golden.width, actual.width);
  ASSERT_EQ(golden.height, actual.height);

  for (const CRect& area : kBitmapAreas) {
    const ImageDiff d = compareImages(actual, golden, 2, area);
    EXPECT_EQ(d.differing, 0) << "bitmap area " << area.left << "," << area.top << " max delta "
                              << d.maxDelta << " (actual image: " << out << ")";
  }
  const ImageDiff whole =
      compareImages(actual, golden, kLooseThreshold, CRect(0, 0, actual.width, actual.height));
  std::printf("whole image: %.4f of the pixels differ by more than %d (max %d)\n", whole.fraction(),
              kLooseThreshold, whole.maxDelta);
  EXPECT_LE(whole.fraction(), kLooseFraction) << whole.differing << " pixels differ; max delta "
                                              << whole.maxDelta << " (actual image: " << out << ")";
}

// The tolerance must still see a scene that lost one feature: here the
// text labels are gone (drawn with an empty frame of the same size).
TEST(GoldenScene, ToleranceStillSeesAMissingFeature) {
  const Image golden = Image::readPNG(kGolden);
  ASSERT_FALSE(golden.empty());
  const Image actual = renderScene();
  Image withoutLabels = actual;
  for (int32_t y = 64; y < 110; ++y)
    for (int32_t x = 124; x < 236; ++x)
      for (int c = 0; c < 3; ++c)
        withoutLabels.rgba[(static_cast<size_t>(y) * actual.width + x) * 4 + c] = 0;
  const ImageDiff d = compareImages(withoutLabels, golden, kLooseThreshold,
                                    CRect(0, 0, actual.width, actual.height));
  EXPECT_GT(d.fraction(), kLooseFraction);
}

}  // namespace
