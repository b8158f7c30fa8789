// Mouse and wheel dispatch through the view tree, with synthetic events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/toolkit/CFrame.h"
#include "gui/toolkit/CViewContainer.h"
#include "gui/toolkit/DoubleClickDetector.h"

namespace {

using Log = std::vector<std::string>;

// Logs every event with its coordinates; answers as configured.
class ProbeView : public CView {
 public:
  // Every probe appends to the log owned by Scene, so a test sees the order of events across
  // views.
  ProbeView(const CRect& r, std::string name, Log* log)
      : CView(r), name_(std::move(name)), log_(log) {}
  // Logging deletion lets tests see when the tree frees a probe.
  ~ProbeView() override { log_->push_back(name_ + " deleted"); }

  // Answers a test sets before dispatching; the defaults handle everything, which lets a press
  // capture the probe.
  CMouseEventResult down = kMouseEventHandled;
  CMouseEventResult moved = kMouseEventHandled;
  bool wheel = true;

  CMouseEventResult onMouseDown(CPoint& p, const CButtonState& b) override {
    record("down", p, b);
    return down;
  }
  CMouseEventResult onMouseMoved(CPoint& p, const CButtonState& b) override {
    record("moved", p, b);
    return moved;
  }
  CMouseEventResult onMouseUp(CPoint& p, const CButtonState& b) override {
    record("up", p, b);
    return kMouseEventHandled;
  }
  CMouseEventResult onMouseEntered(CPoint& p, const CButtonState& b) override {
    log_->push_back(name_ + " entered");
    return kMouseEventHandled;
  }
  CMouseEventResult onMouseExited(CPoint& p, const CButtonState& b) override {
    log_->push_back(name_ + " exited");
    return kMouseEventHandled;
  }
  bool onWheel(const CPoint& p, float distance, const CButtonState&) override {
    // The distance is truncated to an int in the log, so -1.0 logs as -1.
    log_->push_back(name_ + " wheel " + std::to_string(static_cast<int>(distance)));
    return wheel;
  }

 private:
  // Logs name, event, the point as received (truncated to ints) and the raw button state, e.g.
  // "over down 30,30 b2".
  void record(const char* what, const CPoint& p, const CButtonState& b) {
    log_->push_back(name_ + " " + what + " " + std::to_string(static_cast<int>(p.x)) + "," +
                    std::to_string(static_cast<int>(p.y)) + " b" +
                    std::to_string(b.getButtonState()));
  }
  std::string name_;
  Log* log_;
};

// Two overlapping probes on top of a nested container with one probe:
//   frame 200x100: nested (100,0,200,100) holding inner (10,10,50,50)
//                  under (0,0,60,60), over (20,20,80,80) added last.
struct Scene {
  Log log;
  CFrame* frame = new CFrame(CRect(0, 0, 200, 100), nullptr);
  CViewContainer* nested = new CViewContainer(CRect(100, 0, 200, 100));
  // These raw pointers stay valid only while the frame holds the views; the destructor's forget on
  // the frame frees them all.
  ProbeView* inner = new ProbeView(CRect(10, 10, 50, 50), "inner", &log);
  ProbeView* under = new ProbeView(CRect(0, 0, 60, 60), "under", &log);
  ProbeView* over = new ProbeView(CRect(20, 20, 80, 80), "over", &log);

  // Add order matters: over, added last, is the one found where it overlaps under.
  Scene() {
    nested->addView(inner);
    frame->addView(nested);
    frame->addView(under);
    frame->addView(over);
  }
  ~Scene() { frame->forget(); }

  // Calls the frame's platform entry points directly, with frame coordinates and a button mask
  // that defaults to the left button.
  CMouseEventResult down(CCoord x, CCoord y, int32_t b = kLButton) {
    CPoint p(x, y);
    return frame->platformOnMouseDown(p, b);
  }
  CMouseEventResult move(CCoord x, CCoord y, int32_t b = kLButton) {
    CPoint p(x, y);
    return frame->platformOnMouseMoved(p, b);
  }
  // The release always reports the left button.
  CMouseEventResult up(CCoord x, CCoord y) {
    CPoint p(x, y);
    return frame->platformOnMouseUp(p, kLButton);
  }
  // Hands back what was logged so far and leaves the log empty for the next step.
  Log take() {
    Log out;
    out.swap(log);
    return out;
  }
};

// At (30,30) both under and over qualify; only over, the later sibling, may see the press.
TEST(ViewDispatch, PressGoesToTheLastAddedViewUnderThePointer) {
  Scene s;
  EXPECT_EQ(s.down(30, 30), kMouseEventHandled);
  Log log = s.take();
  ASSERT_FALSE(log.empty());
  // b2 is the state recorded for a kLButton press.
  EXPECT_EQ(log.back(), "over down 30,30 b2");
  for (const auto& line : log) EXPECT_EQ(line.find("under down"), std::string::npos) << line;
}

// Each case sets over's transparency and its answer to a press at (30,30), then checks whether
// under was reached and what the frame returned.
TEST(ViewDispatch, TransparentViewPassesUnhandledPressOnOpaqueSwallows) {
  const struct {
    bool overTransparent;
    CMouseEventResult overAnswer;
    bool underReached;
    CMouseEventResult result;
  } cases[] = {
      {true, kMouseEventNotHandled, true, kMouseEventHandled},
      {true, kMouseEventNotImplemented, true, kMouseEventHandled},
      {false, kMouseEventNotHandled, false, kMouseEventNotHandled},
      {false, kMouseEventNotImplemented, false, kMouseEventNotHandled},
      {true, kMouseDownEventHandledButDontNeedMovedOrUpEvents, false,
       kMouseDownEventHandledButDontNeedMovedOrUpEvents},
  };
  // In the last case a transparent view that handles the press still stops it; only the unhandled
  // answers pass through.
  for (const auto& c : cases) {
    Scene s;
    s.over->setTransparency(c.overTransparent);
    s.over->down = c.overAnswer;
    EXPECT_EQ(s.down(30, 30), c.result);
    bool reached = false;
    // rfind with position 0 tests whether the line starts with "under down".
    for (const auto& line : s.take()) reached |= line.rfind("under down", 0) == 0;
    EXPECT_EQ(reached, c.underReached)
        << "transparent " << c.overTransparent << " answer " << c.overAnswer;
  }
}

// Hiding over, disabling its mouse input, or moving its mouseable area away from (30,30) each
// leaves the press to under.
TEST(ViewDispatch, InvisibleDisabledAndOutsideMouseableAreaDoNotQualify) {
  for (int variant = 0; variant < 3; ++variant) {
    Scene s;
    if (variant == 0) s.over->setVisible(false);
    if (variant == 1) s.over->setMouseEnabled(false);
    // The area (70,70,80,80) lies inside over's rectangle but does not contain (30,30).
    if (variant == 2) s.over->setMouseableArea(CRect(70, 70, 80, 80));
    s.down(30, 30);
    EXPECT_EQ(s.take().back(), "under down 30,30 b2") << variant;
  }
}

TEST(ViewDispatch, EdgesFollowPointInside) {
  Scene s;
  s.over->setVisible(false);
  EXPECT_EQ(s.down(60, 10), kMouseEventNotHandled);  // right edge of `under` is outside
  // (0,0), the top-left corner, counts as inside under.
  EXPECT_EQ(s.down(0, 0), kMouseEventHandled);
}

TEST(ViewDispatch, NestedContainerTranslatesToItsTopLeft) {
  Scene s;
  s.down(130, 25);
  // The nested container starts at x 100, so (130,25) reaches inner as (30,25).
  EXPECT_EQ(s.take().back(), "inner down 30,25 b2");
}

TEST(ViewDispatch, CapturedViewGetsMovesAndReleaseWherever) {
  Scene s;
  s.down(130, 25);
  s.take();
  s.move(5, 95);
  s.up(6, 96);
  const Log log = s.take();
  // Coordinates stay in the captured view's parent space (the nested container).
  EXPECT_NE(std::find(log.begin(), log.end(), "inner moved -95,95 b2"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "inner up -94,96 b2"), log.end());
  for (const auto& line : log) EXPECT_EQ(line.find("under"), std::string::npos) << line;
  // The release ends the capture.
  EXPECT_FALSE(s.frame->hasMouseCapture());
}

// A press answered with either of these leaves nothing captured, so the later release reaches no
// view.
TEST(ViewDispatch, OnlyExactlyHandledCaptures) {
  for (CMouseEventResult answer :
       {kMouseDownEventHandledButDontNeedMovedOrUpEvents, kMouseEventNotHandled}) {
    Scene s;
    s.over->down = answer;
    s.down(30, 30);
    EXPECT_FALSE(s.frame->hasMouseCapture()) << answer;
    s.take();
    s.up(30, 30);
    for (const auto& line : s.take()) EXPECT_EQ(line.find(" up "), std::string::npos) << line;
  }
}

// After a press captures over, a move answered with either value ends the capture, so over never
// gets the release.
TEST(ViewDispatch, MoveAnsweredNotHandledOrDoneEndsCaptureWithoutRelease) {
  for (CMouseEventResult answer :
       {kMouseMoveEventHandledButDontNeedMoreEvents, kMouseEventNotHandled}) {
    Scene s;
    s.down(30, 30);
    s.over->moved = answer;
    s.move(31, 31);
    EXPECT_FALSE(s.frame->hasMouseCapture()) << answer;
    s.take();
    s.up(31, 31);
    for (const auto& line : s.take()) EXPECT_EQ(line.find("over up"), std::string::npos) << line;
  }
}

TEST(ViewDispatch, UncapturedMovesReachTheViewUnderThePointerWithoutButtons) {
  Scene s;
  // The buttons given with an uncaptured move are not passed on; the probe logs state 0.
  s.move(10, 10, kLButton | kShift);
  EXPECT_EQ(s.take().back(), "under moved 10,10 b0");
}

TEST(ViewDispatch, EnterAndExitFollowThePointerOuterFirst) {
  Scene s;
  // Button mask 0: plain hovering.
  s.move(130, 25, 0);
  Log log = s.take();
  EXPECT_EQ(log[0], "inner entered");  // the container itself is no probe
  s.move(30, 30, 0);
  log = s.take();
  // Moving from inner to over exits the old view before entering the new one.
  EXPECT_EQ(log[0], "inner exited");
  EXPECT_EQ(log[1], "over entered");
  // getMouseViews ends with the view now under the pointer.
  EXPECT_EQ(s.frame->getMouseViews().back(), s.over);

  CPoint outside(300, 300);
  // Leaving the frame exits every hovered view and empties the list.
  s.frame->platformOnMouseExited(outside, 0);
  log = s.take();
  EXPECT_EQ(log, Log({"over exited"}));
  EXPECT_TRUE(s.frame->getMouseViews().empty());
}

TEST(ViewDispatch, NoEnterOrExitWhileCaptured) {
  Scene s;
  s.move(30, 30, 0);
  s.down(30, 30);
  s.take();
  // While over holds the capture, neither moving onto inner nor leaving the frame produces enter
  // or exit events.
  s.move(130, 25);
  CPoint outside(300, 300);
  s.frame->platformOnMouseExited(outside, kLButton);
  for (const auto& line : s.take()) {
    EXPECT_EQ(line.find("entered"), std::string::npos) << line;
    EXPECT_EQ(line.find("exited"), std::string::npos) << line;
  }
  // The release ends the capture and the hover state catches up.
  s.up(130, 25);
  const Log log = s.take();
  EXPECT_NE(std::find(log.begin(), log.end(), "over exited"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "inner entered"), log.end());
}

TEST(ViewDispatch, WheelStopsAtFirstUserOrOpaqueViewAndNotWhileCaptured) {
  const struct {
    bool overWheel;
    bool overTransparent;
    bool used;
    bool underReached;
  } cases[] = {
      {true, false, true, false},
      {false, false, false, false},
      {false, true, true, true},
  };
  for (const auto& c : cases) {
    Scene s;
    s.over->wheel = c.overWheel;
    s.over->setTransparency(c.overTransparent);
    // The result is true when some view used the wheel; under is reached only when over is
    // transparent and declines, as the third case shows.
    EXPECT_EQ(s.frame->platformOnWheel(CPoint(30, 30), -1.0f, 0), c.used);
    const Log log = s.take();
    // Over, on top, is asked first in every case.
    EXPECT_EQ(log.front(), "over wheel -1");
    EXPECT_EQ(std::find(log.begin(), log.end(), "under wheel -1") != log.end(), c.underReached);
  }
  Scene s;
  s.down(30, 30);
  s.take();
  // During a capture the wheel goes to no view and is reported as unused.
  EXPECT_FALSE(s.frame->platformOnWheel(CPoint(30, 30), 1.0f, 0));
  EXPECT_TRUE(s.take().empty());
}

// A view that takes itself out of the tree when pressed.
class SelfRemovingView : public CView {
 public:
  using CView::CView;
  // Removing with forget true frees this view while its own onMouseDown is still running, so
  // nothing of this object is used after the call.
  CMouseEventResult onMouseDown(CPoint&, const CButtonState&) override {
    getParentView()->removeView(this, true);
    return kMouseEventHandled;
  }
};

TEST(ViewDispatch, ViewMayRemoveItselfWhileHandlingAPress) {
  Scene s;
  auto* v = new SelfRemovingView(CRect(150, 50, 160, 60));
  s.frame->addView(v);
  CPoint p(155, 55);
  // A hover first puts v in the frame's mouse view list, so its removal must clear it from there
  // too.
  s.frame->platformOnMouseMoved(p, 0);
  EXPECT_EQ(s.frame->getMouseViews().back(), v);
  EXPECT_EQ(s.down(155, 55), kMouseEventHandled);
  EXPECT_FALSE(s.frame->isChild(v));
  EXPECT_FALSE(s.frame->hasMouseCapture());
  EXPECT_TRUE(s.frame->getMouseViews().empty());
  s.move(156, 56);  // nothing left to reach; must not touch the deleted view
}

// The presses go in order to one detector, so each expectation depends on the presses before it.
TEST(DoubleClick, SameButtonWithin400msAnd4Pixels) {
  const struct {
    uint32_t t;
    int32_t button;
    CCoord x, y;
    bool isDouble;
  } presses[] = {
      {1000, 1, 10, 10, false},      {1400, 1, 14, 6, true},  // 400 ms, 4 pixels: still double
      {1500, 1, 14, 6, false},  // a double click does not start another
      {1901, 1, 14, 6, false},  // 401 ms
      {2000, 3, 14, 6, false},  // another button
      {2100, 1, 14, 6, false},  // previous press was the other button
      {2200, 1, 19, 6, false},  // 5 pixels away
      {0xFFFFFF00u, 1, 0, 0, false}, {0x00000050u, 1, 0, 0, true},  // the X server's clock wrapped
  };
  // The last pair crosses the 32-bit wrap: 0x50 - 0xFFFFFF00 modulo 2^32 is 0x150, i.e. 336 ms,
  // within 400.
  DoubleClickDetector detector;
  for (const auto& p : presses)
    EXPECT_EQ(detector.onPress(p.t, p.button, CPoint(p.x, p.y)), p.isDouble) << p.t;
}

}  // namespace
