// The X11 window of the frame paints only while it can be seen, and is
// brought up to date when it is seen again; what it paints reaches the
// window whether the pixels go through shared memory or the connection.
// Google Test before Xlib, whose None macro it would trip over.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "gui/toolkit/CDrawContext.h"
#include "gui/toolkit/IPlatformFrameCallback.h"
#include "gui/toolkit/cairo/X11Frame.h"
#include "platform/X11WindowImage.h"
#include "tests/gui/TestDisplay.h"

namespace {

struct PaintCounter : IPlatformFrameCallback {
  void platformDrawRect(CDrawContext* context, const CRect& rect) override {
    ++paints;
    painted.unite(rect);
    if (context != nullptr) contextScale = context->getScale();
    if (context != nullptr && filling) {
      context->setFillColor(fill);
      context->drawRect(rect, kDrawFilled);
    }
  }
  CMouseEventResult platformOnMouseDown(CPoint& where, const CButtonState&) override {
    pressedAt = where;
    return kMouseEventNotHandled;
  }
  CMouseEventResult platformOnMouseMoved(CPoint&, const CButtonState&) override {
    return kMouseEventNotHandled;
  }
  CMouseEventResult platformOnMouseUp(CPoint&, const CButtonState&) override {
    return kMouseEventNotHandled;
  }
  CMouseEventResult platformOnMouseExited(CPoint&, const CButtonState&) override {
    return kMouseEventNotHandled;
  }
  bool platformOnWheel(const CPoint&, float, const CButtonState&) override { return false; }
  bool platformOnKeyDown(VstKeyCode&) override { return false; }
  bool platformOnKeyUp(VstKeyCode&) override { return false; }

  void reset() {
    paints = 0;
    painted = CRect();
  }
  int paints = 0;
  CRect painted;
  double contextScale = 0;
  CPoint pressedAt{-1, -1};
  // When set, each paint fills its rectangle with `fill`.
  bool filling = false;
  CColor fill;
};

class X11FrameVisibility : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestDisplay::start());
    host_ = XOpenDisplay(nullptr);
    ASSERT_NE(host_, nullptr);
    top_ = XCreateSimpleWindow(host_, DefaultRootWindow(host_), 0, 0, 200, 100, 0, 0, 0);
    XMapWindow(host_, top_);
    XSync(host_, False);
    frame_.reset(new X11Frame(&counter_, CRect(0, 0, 200, 100)));
    ASSERT_TRUE(frame_->open(top_));
  }
  void TearDown() override {
    frame_.reset();
    if (host_ != nullptr) XCloseDisplay(host_);
  }

  // One host idle: the frame takes its events, then paints. A host's idles
  // are far enough apart for the server to have read the last paint.
  void idle() {
    XSync(host_, False);
    if (frame_->isPutOutstanding()) XSync(frame_->getDisplay(), False);
    idleAtOnce();
  }
  // An idle that comes before the server may have read the last paint.
  void idleAtOnce() {
    frame_->processEvents();
    frame_->paintInvalid();
  }
  // Events of the host's requests reach the frame's connection in their
  // own time: idles until `done`, for at most two seconds.
  bool idleUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 200; ++i) {
      idle();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  PaintCounter counter_;
  Display* host_ = nullptr;
  Window top_ = 0;
  std::unique_ptr<X11Frame> frame_;
};

TEST_F(X11FrameVisibility, HiddenByItsHostItPaintsNothingAndCatchesUpWhenShown) {
  ASSERT_TRUE(idleUntil([&] { return counter_.paints > 0; }));
  EXPECT_TRUE(frame_->isShowing());
  counter_.reset();
  frame_->invalidRect(CRect(10, 10, 20, 20));
  idle();
  EXPECT_EQ(counter_.paints, 1);
  EXPECT_EQ(counter_.painted, CRect(10, 10, 20, 20));

  XUnmapWindow(host_, top_);
  ASSERT_TRUE(idleUntil([&] { return !frame_->isShowing(); }));
  counter_.reset();
  frame_->invalidRect(CRect(30, 30, 40, 40));
  for (int i = 0; i < 5; ++i) idle();
  EXPECT_EQ(counter_.paints, 0);

  XMapWindow(host_, top_);
  ASSERT_TRUE(idleUntil([&] { return counter_.paints > 0; }));
  EXPECT_EQ(counter_.painted, CRect(0, 0, 200, 100));
}

TEST_F(X11FrameVisibility, CoveredWholeItPaintsNothingUntilUncovered) {
  ASSERT_TRUE(idleUntil([&] { return counter_.paints > 0; }));
  const Window cover =
      XCreateSimpleWindow(host_, DefaultRootWindow(host_), 0, 0, 300, 200, 0, 0, 0);
  XMapWindow(host_, cover);
  ASSERT_TRUE(idleUntil([&] { return !frame_->isShowing(); }));
  counter_.reset();
  frame_->invalidRect(CRect(30, 30, 40, 40));
  for (int i = 0; i < 5; ++i) idle();
  EXPECT_EQ(counter_.paints, 0);
  XDestroyWindow(host_, cover);
  ASSERT_TRUE(idleUntil([&] { return counter_.paints > 0; }));
  CRect expected(30, 30, 40, 40);
  expected.bound(counter_.painted);
  EXPECT_EQ(expected, CRect(30, 30, 40, 40)) << "what became invalid while covered";
}

TEST_F(X11FrameVisibility, ZeroSizedItPaintsNothing) {
  ASSERT_TRUE(idleUntil([&] { return counter_.paints > 0; }));
  frame_->setSize(CRect(0, 0, 0, 100));
  EXPECT_FALSE(frame_->isShowing());
  counter_.reset();
  frame_->invalidRect(CRect(0, 0, 10, 10));
  for (int i = 0; i < 3; ++i) idle();
  EXPECT_EQ(counter_.paints, 0);
  frame_->setSize(CRect(0, 0, 200, 100));
  idle();
  EXPECT_EQ(counter_.painted, CRect(0, 0, 200, 100));
}

// The window's pixel at (x, y) as 0xRRGGBB, read on the host's connection.
uint32_t windowPixel(Display* display, Window window, int x, int y) {
  XImage* image = settledWindowImage(display, window, x, y, 1, 1);
  if (image == nullptr) return 0xFFFFFFFF;
  const auto pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0) & 0xFFFFFF);
  XDestroyImage(image);
  return pixel;
}

TEST_F(X11FrameVisibility, ShowsWhatItPaintsThroughSharedMemoryOrTheConnection) {
  int major = 0;
  int minor = 0;
  Bool pixmaps = False;
  const bool serverShares = XShmQueryVersion(host_, &major, &minor, &pixmaps) != False;
  for (const bool allowed : {true, false}) {
    SCOPED_TRACE(allowed ? "shared memory allowed" : "connection only");
    frame_.reset(new X11Frame(&counter_, CRect(0, 0, 200, 100)));
    frame_->allowSharedMemory(allowed);
    ASSERT_TRUE(frame_->open(top_));
    const auto window = static_cast<Window>(reinterpret_cast<uintptr_t>(frame_->getNativeHandle()));
    EXPECT_EQ(allowed && serverShares, frame_->usesSharedMemory());
    counter_.reset();
    counter_.filling = true;
    counter_.fill = CColor(200, 30, 30);
    ASSERT_TRUE(idleUntil([&] { return counter_.paints > 0; }));
    EXPECT_EQ(0xC81E1Eu, windowPixel(host_, window, 150, 80));

    counter_.fill = CColor(30, 200, 30);
    frame_->invalidRect(CRect(10, 10, 20, 20));
    idle();
    EXPECT_EQ(0x1EC81Eu, windowPixel(host_, window, 15, 15));
    EXPECT_EQ(0xC81E1Eu, windowPixel(host_, window, 25, 25)) << "outside the invalid part";

    // A new size has a new buffer.
    counter_.fill = CColor(30, 30, 200);
    frame_->setSize(CRect(0, 0, 150, 80));
    idle();
    EXPECT_EQ(allowed && serverShares, frame_->usesSharedMemory());
    EXPECT_EQ(0x1E1EC8u, windowPixel(host_, window, 149, 79));
  }
}

// The server reads shared pixels only when it runs the put: until it says
// it has, a paint waits with its region kept rather than draw over pixels
// still to be read. A put through the connection carries its pixels and
// waits for nothing. The host grabs the server so that it runs none of the
// frame's requests meanwhile.
TEST_F(X11FrameVisibility, APaintWaitsUntilTheServerHasReadTheLastOne) {
  const uint32_t green = 0x1EC81E;
  const uint32_t blue = 0x1E1EC8;
  for (const bool allowed : {true, false}) {
    SCOPED_TRACE(allowed ? "shared memory allowed" : "connection only");
    frame_.reset(new X11Frame(&counter_, CRect(0, 0, 200, 100)));
    frame_->allowSharedMemory(allowed);
    ASSERT_TRUE(frame_->open(top_));
    const bool waits = frame_->usesSharedMemory();
    const auto window = static_cast<Window>(reinterpret_cast<uintptr_t>(frame_->getNativeHandle()));
    counter_.filling = true;
    counter_.fill = CColor(200, 30, 30);
    ASSERT_TRUE(idleUntil([&] { return counter_.paints > 0; }));
    idle();

    XGrabServer(host_);
    XSync(host_, False);
    counter_.reset();
    counter_.fill = CColor(30, 200, 30);
    frame_->invalidRect(CRect(0, 0, 50, 50));
    idleAtOnce();
    EXPECT_EQ(1, counter_.paints);
    EXPECT_EQ(waits, frame_->isPutOutstanding());
    counter_.fill = CColor(30, 30, 200);
    frame_->invalidRect(CRect(10, 10, 20, 20));
    for (int i = 0; i < 3; ++i) idleAtOnce();
    EXPECT_EQ(waits ? 1 : 2, counter_.paints);
    XUngrabServer(host_);
    XSync(host_, False);
    EXPECT_EQ(waits ? green : blue, windowPixel(host_, window, 15, 15))
        << "the first paint's pixels, not the waiting one's";

    ASSERT_TRUE(idleUntil([&] { return counter_.paints == 2; })) << "the waiting paint is lost";
    EXPECT_EQ(blue, windowPixel(host_, window, 15, 15));
    EXPECT_EQ(green, windowPixel(host_, window, 25, 25));
    EXPECT_EQ(0xC81E1Eu, windowPixel(host_, window, 60, 60));
  }
}

// A new size replaces the shared buffer; the server's word on a put into
// the old one may then come after a put into the new one, and must not be
// taken for the word on that.
TEST_F(X11FrameVisibility, WordOnAPutBeforeANewSizeIsNotTakenForTheNextOne) {
  if (!frame_->usesSharedMemory()) GTEST_SKIP() << "the server shares no memory";
  ASSERT_TRUE(idleUntil([&] { return counter_.paints > 0; }));
  idle();
  frame_->invalidRect(CRect(0, 0, 50, 50));
  frame_->paintInvalid();
  ASSERT_TRUE(frame_->isPutOutstanding());
  frame_->setSize(CRect(0, 0, 150, 80));
  EXPECT_FALSE(frame_->isPutOutstanding()) << "the old buffer is gone";

  XGrabServer(host_);
  XSync(host_, False);
  counter_.reset();
  frame_->paintInvalid();
  EXPECT_EQ(1, counter_.paints);
  ASSERT_TRUE(frame_->isPutOutstanding());
  frame_->invalidRect(CRect(10, 10, 20, 20));
  idleAtOnce();
  EXPECT_TRUE(frame_->isPutOutstanding());
  EXPECT_EQ(1, counter_.paints);
  XUngrabServer(host_);
  XSync(host_, False);
  ASSERT_TRUE(idleUntil([&] { return counter_.paints == 2; }));
}

// At a scale the window is that much larger while everything the frame
// hears and says stays in its own pixels.
class X11FrameScale : public X11FrameVisibility, public ::testing::WithParamInterface<double> {
 protected:
  void SetUp() override {
    X11FrameVisibility::SetUp();
    frame_->setScale(GetParam());
  }
  void windowSize(int* w, int* h) {
    // The frame's requests travel on its own connection.
    XSync(frame_->getDisplay(), False);
    XWindowAttributes a{};
    ASSERT_NE(
        0, XGetWindowAttributes(
               host_, static_cast<Window>(reinterpret_cast<uintptr_t>(frame_->getNativeHandle())),
               &a));
    *w = a.width;
    *h = a.height;
  }
};

TEST_P(X11FrameScale, WindowIsTheLogicalSizeTimesTheScaleRounded) {
  const double s = GetParam();
  int w = 0;
  int h = 0;
  windowSize(&w, &h);
  EXPECT_EQ(std::lround(200 * s), w);
  EXPECT_EQ(std::lround(100 * s), h);
  frame_->setSize(CRect(0, 0, 586, 261));
  windowSize(&w, &h);
  EXPECT_EQ(std::lround(586 * s), w);
  EXPECT_EQ(std::lround(261 * s), h);
}

TEST_P(X11FrameScale, PaintsLogicalRectanglesThroughAScaledContext) {
  const double s = GetParam();
  ASSERT_TRUE(idleUntil([&] { return counter_.paints > 0; }));
  EXPECT_EQ(CRect(0, 0, 200, 100), counter_.painted);
  EXPECT_DOUBLE_EQ(s, counter_.contextScale);
  counter_.reset();
  frame_->invalidRect(CRect(10, 10, 20, 20));
  idle();
  // Whole device pixels: at 1.5 a logical edge may fall inside one.
  const CRect& p = counter_.painted;
  EXPECT_LE(p.left, 10);
  EXPECT_GT(p.left, 10 - 1 / s);
  EXPECT_GE(p.right, 20);
  EXPECT_LT(p.right, 20 + 1 / s);
  EXPECT_DOUBLE_EQ(p.left * s, std::floor(p.left * s + 1e-9));
}

TEST_P(X11FrameScale, PressesArriveInLogicalPixels) {
  const double s = GetParam();
  ASSERT_TRUE(idleUntil([&] { return counter_.paints > 0; }));
  XEvent e{};
  e.xbutton.type = ButtonPress;
  e.xbutton.window = static_cast<Window>(reinterpret_cast<uintptr_t>(frame_->getNativeHandle()));
  e.xbutton.button = Button1;
  e.xbutton.x = 150;
  e.xbutton.y = 90;
  XSendEvent(host_, e.xbutton.window, False, ButtonPressMask, &e);
  ASSERT_TRUE(idleUntil([&] { return counter_.pressedAt.x >= 0; }));
  EXPECT_DOUBLE_EQ(150 / s, counter_.pressedAt.x);
  EXPECT_DOUBLE_EQ(90 / s, counter_.pressedAt.y);
}

INSTANTIATE_TEST_SUITE_P(Scales, X11FrameScale, ::testing::Values(1.0, 1.5, 2.0, 3.0));

}  // namespace
