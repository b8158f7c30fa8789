// Our host opens the test plug-in's editor in a real window and works its
// controls with real input: XTest under Xvfb on Linux, SendInput under Wine.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "gui/toolkit/CControl.h"
#include "gui/toolkit/CFrame.h"
#include "tests/gui/ImageCompare.h"
#include "tests/gui/PluginEditorFixture.h"
#include "tests/gui/TestBitmaps.h"
#include "tests/gui/TestDisplay.h"
#include "tests/gui/TestScene.h"
#include "tools/host/EditorSession.h"
#include "tools/host/PluginModule.h"

namespace {

using vsthost::EditorSession;

CControl* findControl(CViewContainer* container, int32_t tag) {
  for (int32_t i = 0; i < container->getNbViews(); ++i) {
    CView* v = container->getView(i);
    if (auto* c = dynamic_cast<CControl*>(v); c != nullptr && c->getTag() == tag) return c;
    if (v->isContainer())
      if (CControl* c = findControl(static_cast<CViewContainer*>(v), tag)) return c;
  }
  return nullptr;
}

class EditorEndToEnd : public PluginEditorFixture {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TestDisplay::start()) << "cannot start Xvfb"; }
  static void TearDownTestSuite() { TestDisplay::stop(); }
  void SetUp() override { openPlugin(MORVANE_TEST_PLUGIN); }

  static CPoint at(int tag) { return TestScene::centreOf(tag); }
  static int32_t ix(CCoord v) { return static_cast<int32_t>(v); }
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
  for (int tag :
       {TestScene::kButtonTag, TestScene::kKnobTag, TestScene::kSliderTag, TestScene::kSwitchTag})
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
