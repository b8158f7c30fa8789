// The README's pictures of the editor (docs/*.png) against what the editor
// draws today; script/screenshots makes them again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/gui/TestDisplay.h"
#include "tests/gui/editor/EditorScreenshots.h"

namespace {

class EditorScreenshots : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(TestDisplay::start()) << "no X server";
    pictures_ = new std::vector<screenshots::Picture>(screenshots::render());
  }
  static void TearDownTestSuite() {
    delete pictures_;
    pictures_ = nullptr;
    TestDisplay::stop();
  }
  static const Image& rendered(const std::string& file) {
    static const Image none;
    for (const auto& p : *pictures_)
      if (p.file == file) return p.image;
    return none;
  }
  static Image committed(const std::string& file) {
    return Image::readPNG(std::string(MORVANE_DOCS_DIR) + "/" + file);
  }
  static std::vector<screenshots::Picture>* pictures_;
};

std::vector<screenshots::Picture>* EditorScreenshots::pictures_ = nullptr;

TEST_F(EditorScreenshots, CommittedPicturesShowWhatTheEditorDraws) {
  ASSERT_EQ(5u, pictures_->size());
  for (const auto& p : *pictures_) {
    SCOPED_TRACE(p.file);
    const Image docs = committed(p.file);
    ASSERT_FALSE(docs.empty()) << "docs/" << p.file << " is missing: run script/screenshots";
    const screenshots::Difference d = screenshots::compare(p.image, docs);
    std::printf("%s: %d pixels differ, %d in one block\n", p.file.c_str(), d.pixels, d.worstBlock);
    if (!screenshots::looksTheSame(d)) {
      const std::string out = std::string(MORVANE_TEST_OUTPUT_DIR) + "/now-" + p.file;
      screenshots::writePNG(out, p.image);
      ADD_FAILURE() << "docs/" << p.file << " no longer shows the editor (" << d.pixels
                    << " pixels differ, " << d.worstBlock
                    << " in one block; today's picture: " << out << "); run script/screenshots";
    }
  }
}

// Pixels of `image` inside `area` replaced by what `f` makes of them.
template <typename F>
Image edited(Image image, int32_t left, int32_t top, int32_t right, int32_t bottom, F f) {
  for (int32_t y = top; y < bottom; ++y)
    for (int32_t x = left; x < right; ++x)
      f(x, y, image.rgba.data() + (static_cast<size_t>(y) * image.width + x) * 4);
  return image;
}

// What another machine's font rasteriser does stays within the tolerance;
// what a user would see as different does not.
TEST_F(EditorScreenshots, ToleranceAllowsAntialiasingButSeesRealChanges) {
  const Image& vu = rendered("editor-vu.png");
  const Image& rms = rendered("editor-rms.png");
  const Image& back = rendered("editor-vu-back-panel.png");
  ASSERT_FALSE(vu.empty());
  ASSERT_FALSE(back.empty());

  // Softer or harder glyph edges: every pixel that differs from its left
  // neighbour moved 48 levels towards or away from it.
  const Image softer = edited(vu, 1, 0, vu.width, vu.height, [&](int32_t x, int32_t y, uint8_t* p) {
    const uint8_t* left = vu.at(x - 1, y);
    for (int c = 0; c < 3; ++c) {
      const int step = p[c] > left[c] ? -48 : p[c] < left[c] ? 48 : 0;
      p[c] = static_cast<uint8_t>(std::clamp(p[c] + ((x + y) % 2 == 0 ? step : -step), 0, 255));
    }
  });
  const screenshots::Difference soft = screenshots::compare(softer, vu);
  std::printf("softer edges: %d pixels, %d in one block\n", soft.pixels, soft.worstBlock);
  EXPECT_TRUE(screenshots::looksTheSame(soft));
  // Hinting that puts the tape label one pixel further right.
  const Image hinted = edited(vu, 40, 196, 500, 214, [&](int32_t x, int32_t y, uint8_t* p) {
    const uint8_t* from = vu.at(x - 1, y);
    std::copy(from, from + 3, p);
  });
  const screenshots::Difference shifted = screenshots::compare(hinted, vu);
  std::printf("label one pixel right: %d pixels, %d in one block\n", shifted.pixels,
              shifted.worstBlock);
  EXPECT_TRUE(screenshots::looksTheSame(shifted));

  struct Change {
    const char* what;
    Image image;
  };
  const Change changes[] = {
      // The left meter showing what the right one shows.
      {"other needle", edited(vu, 14, 20, 190, 140,
                              [&](int32_t x, int32_t y, uint8_t* p) {
                                const uint8_t* other = vu.at(x + 178, y);
                                std::copy(other, other + 3, p);
                              })},
      // The back panel's first row of knobs drawn one knob to the left.
      {"changed control", edited(back, 20, 30, 120, 90,
                                 [&](int32_t x, int32_t y, uint8_t* p) {
                                   const uint8_t* other = back.at(x + 60, y);
                                   std::copy(other, other + 3, p);
                                 })},
      // The filters strip not drawn: the frame's black.
      {"missing strip", edited(vu, 0, 182, vu.width, 222,
                               [](int32_t, int32_t, uint8_t* p) { p[0] = p[1] = p[2] = 0; })},
  };
  for (const Change& c : changes) {
    const Image& original = std::string(c.what) == "changed control" ? back : vu;
    const screenshots::Difference d = screenshots::compare(c.image, original);
    std::printf("%s: %d pixels, %d in one block\n", c.what, d.pixels, d.worstBlock);
    EXPECT_FALSE(screenshots::looksTheSame(d))
        << c.what << ": " << d.pixels << " pixels, " << d.worstBlock << " in one block";
  }
  EXPECT_FALSE(screenshots::looksTheSame(screenshots::compare(rms, vu))) << "another size";

  // The left channel 1 dB quieter: its needle sits a little lower.
  EditorScene::Tone quieter = screenshots::kTone;
  quieter.leftLevel *= 0.891;
  const auto pictures = screenshots::render(quieter);
  ASSERT_FALSE(pictures.empty());
  const screenshots::Difference d = screenshots::compare(pictures[0].image, vu);
  std::printf("left 1 dB quieter: %d pixels, %d in one block\n", d.pixels, d.worstBlock);
  EXPECT_FALSE(screenshots::looksTheSame(d));
}

}  // namespace
