// What the strips look like: the label's text stays on its tape, readouts
// sit over the handles, greyed controls look greyed. Each render is kept in
// the build tree (strip-*.png) for a person to look at.
#include <gtest/gtest.h>

#include <string>

#include "gui/controls/CZTKSliderAH.h"
#include "gui/strips/StripFiltersEditor.h"
#include "tests/gui/ImageCompare.h"
#include "tests/gui/strips/StripFixture.h"

namespace {

class StripRender : public StripTest {
 protected:
  Image render(const char* name) {
    const Image image = Image::render(editor->getFrame());
#ifndef _WIN32
    // Wine's PNG encoder needs most of a minute for one of these.
    const std::string path = std::string(MORVANE_TEST_OUTPUT_DIR) + "/strip-" + name + ".png";
    if (!image.empty()) image.writePNG(path);
#endif
    return image;
  }
  // The bounding box of the pixels that differ between two renders.
  static CRect changed(const Image& a, const Image& b) {
    CRect box(1e9, 1e9, -1e9, -1e9);
    for (int32_t y = 0; y < a.height; ++y)
      for (int32_t x = 0; x < a.width; ++x)
        for (int c = 0; c < 3; ++c)
          if (a.at(x, y)[c] != b.at(x, y)[c]) {
            box.left = std::min<CCoord>(box.left, x);
            box.top = std::min<CCoord>(box.top, y);
            box.right = std::max<CCoord>(box.right, x + 1);
            box.bottom = std::max<CCoord>(box.bottom, y + 1);
          }
    return box;
  }
};

TEST_F(StripRender, LabelTextDrawsOnItsTape) {
  const struct {
    const char* name;
    const char* text;
    int height;  // of the text at least: fitted, not a sliver
  } cases[] = {{"label-short", "Kick", 15},
               {"label-long", "Lead vocal, second verse, take twelve", 15},
               {"label-wide", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 10},
               {"label-wide-29", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 12},
               {"label-m-29", "MMMMMMMMMMMMMMMMMMMMMMMMMMMMM", 12}};
  const auto show = [this](const char* text) {
    effect().setStripLabel(text);
    effect().setParameter(params::kStripLabelChanged, 0.0f);
  };
  show("");
  const Image blank = render("label-blank");
  if (blank.empty()) GTEST_SKIP() << "no offscreen drawing";
  // Where wide letters sit when they fit at the full size.
  show("WWW");
  const CRect few = changed(blank, render("label-few"));
  for (const auto& c : cases) {
    show(c.text);
    const CRect box = changed(blank, render(c.name));
    ASSERT_LT(box.left, box.right) << c.name << ": no text drawn";
    // The tape: (17, 1)-(523, 35) of the label strip at y 222. The text
    // keeps clear of both ends: a glyph cut at an end would reach it.
    EXPECT_GT(box.left, 17) << c.name;
    EXPECT_LT(box.right, 523) << c.name;
    EXPECT_GE(box.top, 223) << c.name;
    EXPECT_LE(box.bottom, 257) << c.name;
    EXPECT_GE(box.getHeight(), c.height) << c.name;
    // A fitted label stays in the middle of the tape, as a short one is.
    EXPECT_NEAR(box.getCenter().x, few.getCenter().x, 8) << c.name;
    EXPECT_NEAR(box.getCenter().y, few.getCenter().y, 3) << c.name;
  }
}

TEST_F(StripRender, AtScale2TheLabelTextLiesWhereItDoesAt1AtTwiceTheSize) {
  const auto show = [this](const char* text) {
    effect().setStripLabel(text);
    effect().setParameter(params::kStripLabelChanged, 0.0f);
  };
  show("");
  const Image blank1 = Image::render(editor->getFrame());
  const Image blank2 = Image::render(editor->getFrame(), 2);
  if (blank2.empty()) GTEST_SKIP() << "no offscreen drawing";
  for (const char* text : {"Kick", "Lead vocal, second verse, take twelve"}) {
    show(text);
    const CRect at1 = changed(blank1, Image::render(editor->getFrame()));
    const CRect at2 = changed(blank2, Image::render(editor->getFrame(), 2));
    ASSERT_LT(at2.left, at2.right) << text << ": no text drawn";
    // The same box in device pixels, give or take an anti-aliased edge.
    EXPECT_NEAR(at2.left, 2 * at1.left, 2) << text;
    EXPECT_NEAR(at2.right, 2 * at1.right, 2) << text;
    EXPECT_NEAR(at2.top, 2 * at1.top, 2) << text;
    EXPECT_NEAR(at2.bottom, 2 * at1.bottom, 2) << text;
    // On the tape, (17, 223)-(523, 257) at 1.
    EXPECT_GT(at2.left, 2 * 17) << text;
    EXPECT_LT(at2.right, 2 * 523) << text;
  }
}

TEST_F(StripRender, ReadoutsMoveWithTheHandles) {
  effect().setParameter(params::kHPFreq, 0.0f);
  const Image left = render("hp-left");
  if (left.empty()) GTEST_SKIP() << "no offscreen drawing";
  effect().setParameter(params::kHPFreq, 1.0f);
  const CRect box = changed(left, render("hp-right"));
  // Only the high-pass slider and its readout's two places changed.
  EXPECT_GE(box.left, 45);
  EXPECT_LE(box.right, 231);
  EXPECT_GE(box.top, 169);
  EXPECT_LE(box.bottom, 169 + 42);
}

TEST_F(StripRender, ProcessOffDimsTheFilters) {
  const Image on = render("process-on");
  if (on.empty()) GTEST_SKIP() << "no offscreen drawing";
  effect().setParameter(params::kProcess, 0.0f);
  const Image off = render("process-off");
  const CRect box = changed(on, off);
  ASSERT_LT(box.left, box.right);
  EXPECT_GE(box.top, 169);
  EXPECT_LE(box.bottom, 169 + 53);  // the label strip does not change
  // The handle is drawn at half strength.
  const CRect handle = static_cast<StripFiltersEditor*>(editor->filters->variants().current())
                           ->getSlider(false)
                           ->getHandleRect();
  const int32_t x = static_cast<int32_t>(handle.getCenter().x);
  const int32_t y = 169 + static_cast<int32_t>(handle.getCenter().y);
  EXPECT_NE(on.at(x, y)[0], off.at(x, y)[0]);
}

TEST_F(StripRender, EverySkinAndLayoutDrawsItsStrips) {
  const struct {
    const char* name;
    float meter, showFlt, showLbl;
    int height;
  } cases[] = {{"vu", 0.0f, 1, 1, 261},        {"rms", 0.5f, 1, 1, 261},
               {"ppm", 1.0f, 1, 1, 261},       {"vu-collapsed", 0.0f, 0, 0, 195},
               {"rms-label", 0.5f, 0, 1, 221}, {"ppm-filters", 1.0f, 1, 0, 235}};
  for (const auto& c : cases) {
    effect().setParameter(params::kMeter, c.meter);
    effect().setParameter(params::kShowFlt, c.showFlt);
    effect().setParameter(params::kShowLbl, c.showLbl);
    const Image image = render(c.name);
    if (image.empty()) GTEST_SKIP() << "no offscreen drawing";
    // The middle row of each strip shows its artwork, not the frame's black.
    const CCoord filtersHeight = c.showFlt > 0 ? 53 : 13;
    const CCoord labelHeight = c.showLbl > 0 ? 39 : 13;
    EXPECT_EQ(169 + filtersHeight + labelHeight, c.height);
    for (CCoord mid : {169 + filtersHeight / 2, c.height - labelHeight / 2}) {
      int lit = 0;
      const auto y = static_cast<int32_t>(mid);
      for (int32_t x = 0; x < image.width; ++x)
        lit += image.at(x, y)[0] + image.at(x, y)[1] > 40 ? 1 : 0;
      EXPECT_GT(lit, image.width / 2) << c.name << " row " << y;
    }
  }
}

}  // namespace
