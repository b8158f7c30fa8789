// Typing into the text edits of a test plug-in that our host opens in a real
// window: XTest key strokes under Xvfb on Linux (through the X input
// method), SendInput under Wine on Windows (the native EDIT box).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#endif

#include "platform/Registry.h"
#include "tests/gui/PluginEditorFixture.h"
#include "tests/gui/textentry/TextEntryScene.h"
#include "tools/host/EditorSession.h"
#include "tools/host/PluginModule.h"

namespace {

const std::string kE = "\xC3\xA9";         // é
const std::string kEuro = "\xE2\x82\xAC";  // €

class TextEntryEndToEnd : public PluginEditorFixture {
 protected:
  void SetUp() override { openPlugin(MORVANE_TEXTENTRY_PLUGIN); }

  void clickAt(const CPoint& p) {
    session_->click(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
  }
  void clickEdit(int tag) { clickAt(TextEntryScene::rectOf(tag).getCenter()); }
  void key(const char* name) { ASSERT_TRUE(session_->pressKey(name)) << name; }
  // "<commits>|<last committed text>"
  std::string reported(int tag) { return plugin_->parameterDisplay(tag).text; }
  // What the label holds right now.
  std::string label(int tag) { return plugin_->parameterDisplay(10 + tag).text; }
  bool focusOnEditor() {
    return session_->window().focusWindow() == session_->window().childWindow();
  }
};

TEST_F(TextEntryEndToEnd, TypingReplacesTheSelectionAndEnterCommitsOnce) {
  clickEdit(TextEntryScene::kPlainTag);
  session_->typeText("Hello 42");
  EXPECT_EQ(label(TextEntryScene::kPlainTag), "Hello 42");
  EXPECT_EQ(reported(TextEntryScene::kPlainTag), "0|");
  key("Return");
  EXPECT_EQ(reported(TextEntryScene::kPlainTag), "1|Hello 42");
  EXPECT_TRUE(focusOnEditor());
  key("Return");  // the field is closed: nothing more
  session_->typeText("x");
  EXPECT_EQ(reported(TextEntryScene::kPlainTag), "1|Hello 42");
}

TEST_F(TextEntryEndToEnd, FortyCharactersGiveTheLabelItsFirst29) {
  clickEdit(TextEntryScene::kPlainTag);
  // Characters 28 to 40 take two and three bytes: a cut by bytes would
  // split one. The euro sign is on no key of the layout: typed through a
  // key given its symbol, it arrives as the input method decodes it.
  std::string typed = std::string(27, 'x') + kEuro;
  for (int i = 0; i < 12; ++i) typed += kE;
  session_->typeText(typed);
  const std::string first29 = std::string(27, 'x') + kEuro + kE;
  EXPECT_EQ(label(TextEntryScene::kPlainTag), first29);
  key("Tab");
  EXPECT_EQ(reported(TextEntryScene::kPlainTag), "1|" + first29);
}

TEST_F(TextEntryEndToEnd, EscapeRestoresTheText) {
  clickEdit(TextEntryScene::kPlainTag);
  session_->typeText("zzz");
  EXPECT_EQ(label(TextEntryScene::kPlainTag), "zzz");
  key("Escape");
  EXPECT_EQ(label(TextEntryScene::kPlainTag), "initial");
  EXPECT_EQ(reported(TextEntryScene::kPlainTag), "0|");
  EXPECT_TRUE(focusOnEditor());
}

TEST_F(TextEntryEndToEnd, AClickElsewhereCommits) {
  clickEdit(TextEntryScene::kPlainTag);
  session_->typeText("q");
  clickAt(TextEntryScene::blank());
  EXPECT_EQ(reported(TextEntryScene::kPlainTag), "1|q");
  // A click on another edit ends this one first; one field at a time.
  clickEdit(TextEntryScene::kPlainTag);
  session_->typeText("w");
  clickEdit(TextEntryScene::kOtherTag);
  EXPECT_EQ(reported(TextEntryScene::kPlainTag), "2|w");
  session_->typeText("3rd");
  EXPECT_EQ(label(TextEntryScene::kOtherTag), "3rd");
  EXPECT_EQ(label(TextEntryScene::kPlainTag), "w");
  key("Escape");
  EXPECT_EQ(label(TextEntryScene::kOtherTag), "third");
  EXPECT_EQ(reported(TextEntryScene::kOtherTag), "0|");
}

TEST_F(TextEntryEndToEnd, EditingKeys) {
  clickEdit(TextEntryScene::kPlainTag);
  session_->typeText("abcd");
  for (const char* k : {"Left", "Left", "BackSpace", "Delete", "Home"}) key(k);
  session_->typeText("X");
  key("End");
  session_->typeText("Y");
  key("Return");
  EXPECT_EQ(reported(TextEntryScene::kPlainTag), "1|XadY");
}

TEST_F(TextEntryEndToEnd, AClickInTheFieldPlacesTheCaret) {
  clickEdit(TextEntryScene::kPlainTag);
  const CRect edit = TextEntryScene::rectOf(TextEntryScene::kPlainTag);
  clickAt(CPoint(edit.left + 1, edit.getCenter().y));  // before the first character
  session_->typeText("X");
  key("Return");
  EXPECT_EQ(reported(TextEntryScene::kPlainTag), "1|Xinitial");
}

TEST_F(TextEntryEndToEnd, AnInactiveEditTakesNoText) {
  clickEdit(TextEntryScene::kGatedTag);
  session_->typeText("abc");
  key("Return");
  EXPECT_EQ(label(TextEntryScene::kGatedTag), "gated");
  EXPECT_EQ(reported(TextEntryScene::kGatedTag), "0|");
}

TEST_F(TextEntryEndToEnd, TheOpenFieldIsOnScreen) {
  vsthost::Screenshot closed;
  ASSERT_TRUE(session_->screenshot(&closed));
  clickEdit(TextEntryScene::kPlainTag);
  vsthost::Screenshot open;
  ASSERT_TRUE(session_->screenshot(&open));
  vsthost::writePng(std::string(MORVANE_TEST_OUTPUT_DIR) + "/textentry-open.png", open);
  session_->typeText("Typed");
  vsthost::Screenshot typed;
  ASSERT_TRUE(session_->screenshot(&typed));
  vsthost::writePng(std::string(MORVANE_TEST_OUTPUT_DIR) + "/textentry-typed.png", typed);
  // The field shows its selection, then the typed text: the pixels over
  // the edit change each time, and nothing outside it does.
  auto differs = [](const vsthost::Screenshot& a, const vsthost::Screenshot& b, const CRect& r) {
    int inside = 0;
    int outside = 0;
    for (int32_t y = 0; y < a.height; ++y) {
      for (int32_t x = 0; x < a.width; ++x) {
        const size_t i = (static_cast<size_t>(y) * a.width + x) * 4;
        const bool same = a.rgba[i] == b.rgba[i] && a.rgba[i + 1] == b.rgba[i + 1] &&
                          a.rgba[i + 2] == b.rgba[i + 2];
        if (!same) (r.pointInside(CPoint(x, y)) ? inside : outside)++;
      }
    }
    return std::make_pair(inside, outside);
  };
  const CRect edit = TextEntryScene::rectOf(TextEntryScene::kPlainTag);
  const auto opened = differs(closed, open, edit);
  EXPECT_GT(opened.first, 20);
  EXPECT_EQ(opened.second, 0);
  const auto afterTyping = differs(open, typed, edit);
  EXPECT_GT(afterTyping.first, 20);
  EXPECT_EQ(afterTyping.second, 0);
  key("Escape");
}

#ifndef _WIN32
// The manual button when the desktop has no application for the manual's
// type: the message window opens and, until it is dismissed, the editor
// takes no clicks. (Windows shows the system's message box, which would
// hold this test's thread.)
TEST_F(TextEntryEndToEnd, TheManualsMessageIsModal) {
  char tmpl[] = "/tmp/morvane-textentry-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  std::ofstream(dir + "/xdg-open") << "#!/bin/sh\nexit 3\n";
  chmod((dir + "/xdg-open").c_str(), 0755);
  const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  setenv("PATH", (dir + ":" + oldPath).c_str(), 1);
  // The plug-in has a settings store of its own: both find it here.
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  const std::u16string manual = u"/opt/ztk/Manual.xyz";
  ASSERT_TRUE(registry::writeValue("SOFTWARE\\Orbelune\\RARORAVAZ300", "ManualPath",
                                   registry::kString, manual.c_str(),
                                   static_cast<uint32_t>((manual.size() + 1) * 2)));

  auto& window = session_->window();
  clickAt(TextEntryScene::manualButton().getCenter());
  uintptr_t message = 0;
  for (int i = 0; i < 250 && message == 0; ++i) {
    session_->idleFor(20);
    const uintptr_t focus = window.focusWindow();
    const auto host = reinterpret_cast<uintptr_t>(window.parentHandle());
    if (focus != 0 && focus != window.childWindow() && focus != host) message = focus;
  }
  ASSERT_NE(message, 0u) << "no message window took the focus";
  clickEdit(TextEntryScene::kPlainTag);
  session_->typeText("abc");
  EXPECT_EQ(label(TextEntryScene::kPlainTag), "initial");
  EXPECT_EQ(window.focusWindow(), message);
  key("Escape");
  for (int i = 0; i < 100 && window.focusWindow() == message; ++i) session_->idleFor(20);
  EXPECT_NE(window.focusWindow(), message);
  // Dismissed: the editor works again.
  clickEdit(TextEntryScene::kPlainTag);
  session_->typeText("ok");
  key("Return");
  EXPECT_EQ(reported(TextEntryScene::kPlainTag), "1|ok");

  setenv("PATH", oldPath.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  std::filesystem::remove_all(dir);
}
#endif

}  // namespace
