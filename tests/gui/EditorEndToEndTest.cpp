// Our host opens the test plug-in's editor in a real window and works its
// controls with real input: XTest under Xvfb on Linux, SendInput under Wine.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "gui/toolkit/CControl.h"
#include "gui/toolkit/CFrame.h"
#include "tests/gui/ImageCompare.h"
#include "tests/gui/TestBitmaps.h"
#include "tests/gui/TestScene.h"
#include "tools/host/EditorSession.h"
#include "tools/host/PluginModule.h"

#ifndef _WIN32
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using vsthost::EditorSession;
using vsthost::PluginInstance;
using vsthost::PluginModule;

#ifndef _WIN32
// Our own X server for the test run, ended by its process id.
class Xvfb {
 public:
  bool start() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-noreset", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 15000) > 0) {
      char c;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number.push_back(c);
    }
    close(fds[0]);
    if (number.empty()) return false;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
  }
  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};
Xvfb gXvfb;
#endif

CControl* findControl(CViewContainer* container, int32_t tag) {
  for (int32_t i = 0; i < container->getNbViews(); ++i) {
    CView* v = container->getView(i);
    if (auto* c = dynamic_cast<CControl*>(v); c != nullptr && c->getTag() == tag) return c;
    if (v->isContainer())
      if (CControl* c = findControl(static_cast<CViewContainer*>(v), tag)) return c;
  }
  return nullptr;
}

class EditorEndToEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
#ifndef _WIN32
    ASSERT_TRUE(gXvfb.start()) << "cannot start Xvfb";
#endif
  }
  static void TearDownTestSuite() {
#ifndef _WIN32
    gXvfb.stop();
#endif
  }

  void SetUp() override {
    std::string error;
    module_ = PluginModule::load(MORVANE_TEST_PLUGIN, &error);
    ASSERT_NE(module_, nullptr) << error;
    plugin_ = std::make_unique<PluginInstance>(module_);
    ASSERT_TRUE(plugin_->instantiate(&error)) << error;
    plugin_->open(44100.0f, 512);
    session_ = std::make_unique<EditorSession>(*plugin_);
    ASSERT_TRUE(session_->open(&error)) << error;
  }
  void TearDown() override {
    session_.reset();
    plugin_.reset();
  }

  // The value last automated for `tag`; NaN when none was.
  float last(int tag) const {
    float value = NAN;
    for (const auto& e : plugin_->automation())
      if (e.index == tag) value = e.value;
    return value;
  }
  size_t count(int tag) const {
    size_t n = 0;
    for (const auto& e : plugin_->automation()) n += e.index == tag ? 1 : 0;
    return n;
  }
  static CPoint at(int tag) { return TestScene::centreOf(tag); }
  static int32_t ix(CCoord v) { return static_cast<int32_t>(v); }

  std::shared_ptr<PluginModule> module_;
  std::unique_ptr<PluginInstance> plugin_;
  std::unique_ptr<EditorSession> session_;
};

TEST_F(EditorEndToEnd, InputReachesTheControlsAndTheScreenShowsThem) {
  const CPoint button = at(TestScene::kButtonTag);
  session_->click(ix(button.x), ix(button.y));
  EXPECT_EQ(last(TestScene::kButtonTag), 1.0f);
  // The click gave the editor's own window the keyboard focus.
  EXPECT_NE(session_->window().childWindow(), 0u);
  EXPECT_EQ(session_->window().focusWindow(), session_->window().childWindow());
  session_->click(ix(button.x), ix(button.y), vsthost::EditorWindow::kRight);
  EXPECT_EQ(count(TestScene::kButtonTag), 1u);

  // 50 pixels right: a quarter of the base knob's 200-pixel range.
  const CPoint knob = at(TestScene::kKnobTag);
  session_->drag(ix(knob.x), ix(knob.y), ix(knob.x) + 50, ix(knob.y));
  EXPECT_NEAR(last(TestScene::kKnobTag), 0.25f, 0.011f);

  const CPoint slider = at(TestScene::kSliderTag);
  session_->wheel(ix(slider.x), ix(slider.y), 2);
  EXPECT_NEAR(last(TestScene::kSliderTag), 0.45f, 1e-5f);
  session_->wheel(ix(slider.x), ix(slider.y), -1);
  EXPECT_NEAR(last(TestScene::kSliderTag), 0.35f, 1e-5f);

  const CPoint sw = at(TestScene::kSwitchTag);
  session_->click(ix(sw.x) + 8, ix(sw.y));  // the last of three positions
  EXPECT_EQ(last(TestScene::kSwitchTag), 1.0f);

  const CPoint dbl = at(TestScene::kDoubleTag);
  session_->click(ix(dbl.x), ix(dbl.y));
  session_->idleFor(500);  // no double click with the next press
  session_->click(ix(dbl.x), ix(dbl.y));
  EXPECT_EQ(count(TestScene::kDoubleTag), 0u);
  session_->doubleClick(ix(dbl.x), ix(dbl.y));
  EXPECT_EQ(last(TestScene::kDoubleTag), 1.0f);

  // The screen shows what the same scene draws offscreen with these values.
  session_->moveTo(2, 2);  // off every control
  vsthost::Screenshot shot;
  ASSERT_TRUE(session_->screenshot(&shot));
  TestBitmaps::install();
  auto* frame = new CFrame(CRect(0, 0, TestScene::kWidth, TestScene::kHeight), nullptr);
  TestScene::build(frame, nullptr);
  for (int tag : {TestScene::kButtonTag, TestScene::kKnobTag, TestScene::kSliderTag, TestScene::kSwitchTag})
    findControl(frame, tag)->setValue(last(tag));
  const Image expected = Image::render(frame);
  frame->forget();
  CResourceStore::setLookup(nullptr);
  Image screen;
  screen.width = shot.width;
  screen.height = shot.height;
  screen.rgba = shot.rgba;
  const ImageDiff d = compareImages(screen, expected, 2, CRect(0, 0, shot.width, shot.height));
  if (d.differing != 0) {
    vsthost::writePng(std::string(MORVANE_TEST_OUTPUT_DIR) + "/editor-screenshot.png", shot);
    expected.writePNG(std::string(MORVANE_TEST_OUTPUT_DIR) + "/editor-expected.png");
  }
#ifdef _WIN32
  // The window is painted through a DC render target, the reference through
  // a WIC bitmap target: the same Direct2D, apart from text rasterising.
  EXPECT_LE(d.fraction(), 0.01) << d.differing << " pixels differ, max " << d.maxDelta;
#else
  EXPECT_EQ(d.differing, 0) << "max delta " << d.maxDelta;
#endif
}

TEST_F(EditorEndToEnd, SizeRequestsResizeTheHostWindow) {
  const CPoint kick = at(TestScene::kResizeTag);
  session_->click(ix(kick.x), ix(kick.y));
  ASSERT_FALSE(plugin_->windowSizes().empty());
  EXPECT_EQ(plugin_->windowSizes().back().height, TestScene::kTallHeight);
  EXPECT_EQ(session_->window().height(), TestScene::kTallHeight);
  vsthost::Screenshot shot;
  ASSERT_TRUE(session_->screenshot(&shot));
  EXPECT_EQ(shot.height, TestScene::kTallHeight);
  // The new strip at the bottom is painted by the frame (opaque black), not left undefined.
  const uint8_t* p = shot.rgba.data() + (static_cast<size_t>(190) * shot.width + 10) * 4;
  EXPECT_EQ(p[0] + p[1] + p[2], 0);
  session_->click(ix(kick.x), ix(kick.y));
  EXPECT_EQ(session_->window().height(), TestScene::kHeight);
}

TEST_F(EditorEndToEnd, HostMayDestroyItsWindowBeforeClosingTheEditor) {
  session_->window().destroy();
  plugin_->dispatch(vst::effEditIdle);
  plugin_->dispatch(vst::effEditIdle);
  session_->close();  // effEditClose after the window is gone
  // Opening again in a fresh window still works.
  std::string error;
  EditorSession again(*plugin_);
  ASSERT_TRUE(again.open(&error)) << error;
  again.idleFor(50);
}

}  // namespace
