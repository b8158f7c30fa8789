// Where the editor's scale comes from, and the window at that scale with the
// real effect: every strip layout's size asked of the host, and the host's
// hint before and while the editor is open.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "base/ParameterIndex.h"
#include "gui/editor/EditorScale.h"
#include "gui/toolkit/SystemScale.h"
#include "platform/Registry.h"
#include "tests/gui/editor/EditorFixture.h"

namespace {

// The rows fix the order of sources. A nonzero user percent wins over the host: 150 gives 1.5, and
// 100 gives 1 even with a host of 2. A host above 3 is held to 3, so 4 gives 3. A negative or NaN
// host falls through to the desktop, so -2 with 1.75 gives 1.75. With nothing usable the scale is
// 1.
TEST(EditorScaleSources, TheUserFirstThenTheHostThenTheDesktopThen1) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    int32_t user;
    double host, desktop, expected;
  } rows[] = {
      {0, 0, 0, 1},     {150, 2, 2.5, 1.5}, {0, 2, 2.5, 2}, {0, 0, 1.25, 1.25},
      {0, 1.3, 0, 1.3}, {0, 4, 0, 3},       {0, 0.5, 0, 1}, {0, -2, 1.75, 1.75},
      {0, nan, 2, 2},   {130, 0, 0, 1},     {300, 0, 0, 3}, {100, 2, 2, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.user << " " << row.host << " " << row.desktop);
    EXPECT_DOUBLE_EQ(row.expected, editorscale::resolve(row.user, row.host, row.desktop));
  }
}

// Xft.dpi is read as dpi over 96: 192 gives 2, 144 gives 1.5 and 120 gives 1.25, even without a
// trailing newline. A matching Xft.dpi wins over the GDK value. An unmatched key (Xft.dpis) or an
// unreadable value falls through to GDK, then Qt. An empty or unparsable value in the last source
// gives 0.
TEST(EditorScaleSources, TheDesktopsSayingOnLinux) {
  const struct {
    const char *resources, *gdk, *qt;
    double expected;
  } rows[] = {
      {"Xft.dpi:\t192\n", nullptr, nullptr, 2},
      {"Xft.antialias:\t1\nXft.dpi:  144\nXft.hinting:\t0\n", "3", nullptr, 1.5},
      {"Xft.dpi:\t120", nullptr, nullptr, 1.25},
      {"Xft.dpis:\t192\n", "2", nullptr, 2},
      {"Xft.dpi:\tlarge\n", nullptr, "1.75", 1.75},
      {nullptr, "", "1.5", 1.5},
      {nullptr, "0", "abc", 0},
      {"", nullptr, nullptr, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.resources != nullptr ? row.resources : "(no resources)");
    EXPECT_DOUBLE_EQ(row.expected, systemscale::fromDesktop(row.resources, row.gdk, row.qt));
  }
}

// Sets LC_NUMERIC to a locale whose decimal separator is a comma, made
// from the system's locale sources where none is installed; false if there
// is none to be had.
bool useCommaLocale() {
  // The check reads the C library's current decimal point, so it tests what setlocale actually
  // set, not just whether it succeeded.
  auto comma = [] { return *std::localeconv()->decimal_point == ','; };
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8", "de_DE",
                           "German_Germany.1252", "de-DE"})
    if (std::setlocale(LC_NUMERIC, name) != nullptr && comma()) return true;
#ifndef _WIN32
  // A private directory under the test temp dir keeps the built locale away from the system's.
  const std::string dir = testing::TempDir() + "morvane-comma-locale";
  const std::string make = "mkdir -p '" + dir + "' && localedef -i de_DE -f UTF-8 '" + dir +
                           "/de_DE.UTF-8' >/dev/null 2>&1";
  // std::system returns -1 only when no shell could run. A localedef that fails still falls
  // through, and the setlocale check below decides the result.
  if (std::system(make.c_str()) == -1) return false;
  // Read at each setlocale: only this one call looks there.
  setenv("LOCPATH", dir.c_str(), 1);
  const bool made = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr && comma();
  // Clearing LOCPATH again stops later setlocale calls elsewhere in the process from picking
  // locales out of the temp directory.
  unsetenv("LOCPATH");
  return made;
#else
  return false;
#endif
}

TEST(EditorScaleSources, TheDesktopsNumbersReadAlikeUnderADecimalComma) {
  // A host may run with a decimal comma; the desktop writes its scale with a point.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  if (!useCommaLocale()) {
    // GTEST_SKIP returns from the test, so the locale must be restored before it.
    std::setlocale(LC_NUMERIC, before.c_str());
    GTEST_SKIP() << "no locale with a decimal comma is installed, and none could be made";
  }
  const struct {
    const char *resources, *gdk, *qt;
    double expected;
  } rows[] = {
      {nullptr, "1.5", nullptr, 1.5},
      {nullptr, nullptr, "1.25", 1.25},
      {nullptr, " +1.75", nullptr, 1.75},
      {"Xft.dpi:\t168.0\n", nullptr, nullptr, 1.75},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.gdk != nullptr ? row.gdk : row.qt != nullptr ? row.qt : row.resources);
    EXPECT_DOUBLE_EQ(row.expected, systemscale::fromDesktop(row.resources, row.gdk, row.qt));
  }
  // EXPECT failures do not return early, so this restore is reached after every row.
  std::setlocale(LC_NUMERIC, before.c_str());
}

TEST(EditorScaleSources, TheUsersChoiceIsKeptAndAnythingElseReadsAsAuto) {
  resetProcessWideState();
  forgetScaleChoice();
  // With nothing stored, the choice reads as 0, meaning auto.
  EXPECT_EQ(0, editorscale::storedChoice());
  for (int32_t percent : editorscale::kChoices) {
    ASSERT_TRUE(editorscale::storeChoice(percent));
    EXPECT_EQ(percent, editorscale::storedChoice());
  }
  // 130 is not among kChoices, so it is refused and the last kept choice, 300, stays.
  EXPECT_FALSE(editorscale::storeChoice(130));
  EXPECT_EQ(300, editorscale::storedChoice());
  const uint32_t odd = 130;
  ASSERT_TRUE(registry::writeValue(registry::kSettingsKey, editorscale::kValueName,
                                   registry::kDword, &odd, sizeof odd));
  // A DWORD written directly that is not a listed choice reads back as auto, not as 130.
  EXPECT_EQ(0, editorscale::storedChoice());
  const char text[] = "200";
  ASSERT_TRUE(registry::writeValue(registry::kSettingsKey, editorscale::kValueName,
                                   registry::kString, text, sizeof text));
  // A string value reads as auto even when its text names a valid choice.
  EXPECT_EQ(0, editorscale::storedChoice());
}

class EditorAtScale : public EditorFixture {
 protected:
  intptr_t hint(float factor) {
    // The factor travels in the float argument of a vendor-specific dispatcher call with these two
    // fixed values. The tests expect 1 when the hint is taken and 0 when it is refused.
    return effect_->dispatcher(vst::effVendorSpecific, 0x50726553, 0x41654373, nullptr, factor);
  }
  std::pair<int, int> rectSize() {
    vst::ERect* r = nullptr;
    dispatch(vst::effEditGetRect, &r);
    // (-1, -1) marks a host query that produced no rect.
    return r == nullptr ? std::make_pair(-1, -1)
                        : std::make_pair(r->right - r->left, r->bottom - r->top);
  }
  static std::pair<int, int> scaled(int w, int h, double s) {
    // lround rounds halves away from zero, so 221 at 1.5 is 331.5 and gives 332.
    return {static_cast<int>(std::lround(w * s)), static_cast<int>(std::lround(h * s))};
  }
};

TEST_F(EditorAtScale, AHintBeforeOpeningSizesTheWindowFromTheStart) {
  EXPECT_EQ(1, hint(2.0f));
  // The hint alone already doubles the default 586 x 195, even before the editor exists.
  EXPECT_EQ(std::make_pair(1172, 390), rectSize());
  openEditor();
  EXPECT_EQ(std::make_pair(1172, 390), rectSize());
  EXPECT_DOUBLE_EQ(2, editor_->getFrame()->getScale());
  // The views keep their own pixels.
  EXPECT_EQ(586, editor_->getFrame()->getWidth());
  EXPECT_EQ(195, frameHeight());
  // The window opens at the scaled size, so no resize is asked of the host.
  EXPECT_EQ(0u, sizeRequests());
}

TEST_F(EditorAtScale, EveryStripLayoutIsAskedOfTheHostScaled) {
  const struct {
    float strips, filters, label;
    int height;
  } rows[] = {{0, 0, 0, 169}, {1, 0, 0, 195}, {1, 0, 1, 221}, {1, 1, 0, 235}, {1, 1, 1, 261}};
  for (double s : {1.5, 2.0}) {
    SCOPED_TRACE(s);
    hint(static_cast<float>(s));
    openEditor();
    for (const auto& row : rows) {
      SCOPED_TRACE(row.height);
      set(params::kStrips, row.strips);
      set(params::kShowFlt, row.filters);
      set(params::kShowLbl, row.label);
      // The rect and the host's last size request are scaled, as 261 at 1.5 gives 392, while the
      // frame keeps its unscaled height.
      EXPECT_EQ(scaled(586, row.height, s), rectSize());
      EXPECT_EQ(row.height, frameHeight());
      ASSERT_FALSE(editorHostLog().sizes.empty());
      EXPECT_EQ(scaled(586, row.height, s), editorHostLog().sizes.back());
    }
    // Closing lets the next scale's hint arrive before the next openEditor, as it would before a
    // first open.
    dispatch(vst::effEditClose);
  }
}

TEST_F(EditorAtScale, AHintWhileOpenResizesThroughTheHost) {
  openEditor();
  set(params::kShowLbl, 1.0f);
  EXPECT_EQ(std::make_pair(586, 221), rectSize());
  // Clearing the log counts only the request this hint causes.
  editorHostLog().sizes.clear();
  EXPECT_EQ(1, hint(1.5f));
  ASSERT_EQ(1u, sizeRequests());
  // 586 x 221 at 1.5 gives 879 x 332.
  EXPECT_EQ(std::make_pair(879, 332), editorHostLog().sizes.back());
  EXPECT_EQ(221, frameHeight());
  EXPECT_EQ(1, hint(1.5f));
  EXPECT_EQ(1u, sizeRequests()) << "the same scale again changes nothing";
  // A refused hint leaves the scale as it was.
  EXPECT_EQ(0, hint(std::numeric_limits<float>::quiet_NaN()));
  // A scale of zero is refused as well.
  EXPECT_EQ(0, hint(0.0f));
  EXPECT_EQ(std::make_pair(879, 332), rectSize());
}

TEST_F(EditorAtScale, TheUsersChoiceWinsOverTheHostAndReachesEveryInstance) {
  hint(2.0f);
  openEditor();
  editor_->chooseScale(125);
  // The choice overrides the host's 2: 586 x 195 at 1.25 gives 733 x 244.
  EXPECT_EQ(scaled(586, 195, 1.25), rectSize());
  EXPECT_EQ(scaled(586, 195, 1.25), editorHostLog().sizes.back());
  EXPECT_EQ(125, editorscale::storedChoice());
  // Auto goes back to the host's hint.
  editor_->chooseScale(0);
  EXPECT_EQ(std::make_pair(1172, 390), rectSize());
  editor_->chooseScale(150);
  // 150 is stored before closing so the next instance can pick it up.
  dispatch(vst::effEditClose);

  // Another instance, as in a later session.
  effect_.reset();
  // The old effect is released before the new one is built. The new instance gets no host hint, so
  // its size can only come from the stored choice.
  effect_ = std::make_unique<Templete>(editorHostCallback);
  editor_ = new TemepleteEditor(effect_.get(), effect_.get());
  // The stored 150 gives 879 x 293 (292.5 rounded away from zero).
  EXPECT_EQ(scaled(586, 195, 1.5), rectSize());
}

}  // namespace
