// The embedded typeface behind the process-wide custom font description.
#include <gtest/gtest.h>

#include <string>

#include "gui/fonts/CZTKCustomFont.h"
#include "gui/fonts/ZTKCoreTextFont.h"
#include "gui/toolkit/CDrawContext.h"
#include "gui/toolkit/COffscreenContext.h"
#include "platform/Registry.h"

namespace {

// The cases fit one rule. The last 36 characters, the manual's file name, are replaced by the
// font's file name. Any string no longer than 36 characters gives the bare name.
TEST(ZTKFont, FontFileLiesBesideTheManual) {
  const std::string name36 = "ZTK Morvane User Manual (v3.0.4).pdf";
  ASSERT_EQ(name36.size(), 36u);
  const struct {
    std::string manual;
    std::string expected;
  } cases[] = {
      {"C:\\Program Files\\Orbelune\\" + name36, "C:\\Program Files\\Orbelune\\ZTKMorvane.psf"},
      {name36, "ZTKMorvane.psf"},
      {name36.substr(1), "ZTKMorvane.psf"},  // shorter than a manual's name
      {"", "ZTKMorvane.psf"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ZTKCoreTextFont::fontFilePath(c.manual), c.expected) << c.manual;
}

TEST(ZTKFont, StyleBitsGiveWeightAndItalic) {
  const struct {
    int32_t style;
    int32_t weight;
    bool italic;
  } cases[] = {{0, 400, false}, {1, 700, false}, {2, 400, true}, {3, 700, true}};
  for (const auto& c : cases) {
    // The platform font is reference counted, so forget releases the one made with new.
    ZTKCoreTextFont* font = new ZTKCoreTextFont("ZTKMorvane.psf", 38, c.style);
    EXPECT_EQ(font->getWeight(), c.weight) << c.style;
    EXPECT_EQ(font->isItalic(), c.italic) << c.style;
    EXPECT_EQ(font->getFaceName(), L"ZTKMorvane");
    font->forget();
  }
}

TEST(ZTKFont, SharedDescriptionCarriesItsOwnPlatformFont) {
  CZTKCustomFont* font = CZTKCustomFont::shared();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->getSize(), 38);
  EXPECT_EQ(font->getStyle(), 0);
  auto* platform = dynamic_cast<ZTKCoreTextFont*>(font->getPlatformFont());
  ASSERT_NE(platform, nullptr);
  // The metrics are fixed fractions of the size 38: 0.92 x 38 = 34.96, 0.23 x 38 = 8.74, and the
  // cap height is 25.12 / 38, about 0.66.
  EXPECT_DOUBLE_EQ(platform->getAscent(), 34.96);
  EXPECT_DOUBLE_EQ(platform->getDescent(), 8.74);
  EXPECT_DOUBLE_EQ(platform->getLeading(), 0.0);
  EXPECT_DOUBLE_EQ(platform->getCapHeight(), 25.12);
}

TEST(ZTKFont, MeasuresAndDrawsFromTheEmbeddedResource) {
  auto offscreen = COffscreenContext::create(200, 60);
  ASSERT_NE(offscreen, nullptr);
  CDrawContext* c = offscreen->getDrawContext();
  offscreen->beginDraw();
  c->setFont(CZTKCustomFont::shared());
  EXPECT_EQ(c->getStringWidth(""), 0);
  const CCoord tape = c->getStringWidth("Tape");
  EXPECT_GT(tape, 38.0);
  EXPECT_LT(tape, 4 * 38.0);
  // The space adds width of its own, so the doubled word with a space measures more than twice one
  // word.
  EXPECT_GT(c->getStringWidth("Tape Tape"), 2 * tape);
  c->setFontColor(CColor(255, 255, 255));
  c->drawString("Tape", CPoint(10, 45));
  offscreen->endDraw();
  std::vector<uint8_t> px;
  ASSERT_TRUE(offscreen->getPixels(&px));
  int inked = 0;
  int above = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x)
      if (px[(static_cast<size_t>(y) * 200 + x) * 4 + 3] > 128) {
        ++inked;
        // 30 pixels is the cap height of 25.12 plus some slack. No ink may rise above that height
        // over the baseline at 45.
        if (y < 45 - 30) ++above;  // higher than a cap height above the baseline
      }
  EXPECT_GT(inked, 100);
  EXPECT_EQ(above, 0);
}

}  // namespace
