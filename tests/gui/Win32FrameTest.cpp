// The frame's window on Windows: what it shows after resizes and a lost
// render target, and that it does no drawing while it cannot be seen.
#include <windows.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "gui/toolkit/CDrawContext.h"
#include "gui/toolkit/CFrame.h"
#include "gui/toolkit/CView.h"
#include "gui/toolkit/win32/Win32Frame.h"

namespace {

// A flat colour; counts its draws and keeps where it was last pressed.
class Swatch : public CView {
 public:
  Swatch(const CRect& r, const CColor& color) : CView(r), color_(color) {}
  CMouseEventResult onMouseDown(CPoint& where, const CButtonState&) override {
    pressed = where;
    return kMouseEventHandled;
  }
  CPoint pressed{-1, -1};
  void draw(CDrawContext* c) override {
    ++draws;
    c->setFillColor(color_);
    c->drawRect(getViewSize(), kDrawFilled);
    setDirty(false);
  }
  void paint(const CColor& color) {
    color_ = color;
    invalid();
  }
  int draws = 0;

 private:
  CColor color_;
};

void pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

const CColor kRed(200, 30, 30);
const CColor kGreen(30, 200, 30);
const CColor kBlue(30, 30, 200);

class Win32FrameWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"MorvaneFrameTestParent";
    RegisterClassW(&wc);
    parent_ = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 400, 300,
                              nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, parent_);
    frame_ = new CFrame(CRect(0, 0, 200, 100), nullptr);
    left_ = new Swatch(CRect(0, 0, 100, 100), kRed);
    right_ = new Swatch(CRect(100, 0, 400, 300), kGreen);
    frame_->addView(left_);
    frame_->addView(right_);
  }
  void TearDown() override {
    if (frame_ != nullptr) frame_->close();
    frame_ = nullptr;
    if (parent_ != nullptr) DestroyWindow(parent_);
    parent_ = nullptr;
    pump();
  }
  void open(bool shown) {
    if (shown) show();
    ASSERT_TRUE(frame_->open(parent_));
    window_ = static_cast<Win32Frame*>(frame_->getPlatformFrame());
    idle();
  }
  void show() {
    ShowWindow(parent_, SW_SHOWNOACTIVATE);
    UpdateWindow(parent_);
    idle();
  }
  void idle() {
    for (int i = 0; i < 3; ++i) {
      pump();
      frame_->idle();
      pump();
    }
  }
  // The pixel at (x, y) of the frame's window as the window system has it.
  CColor pixel(int x, int y) {
    HWND hwnd = static_cast<HWND>(frame_->getSystemWindow());
    HDC dc = GetDC(hwnd);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return CColor(GetRValue(c), GetGValue(c), GetBValue(c));
  }
  void expectShows(const CColor& leftColor, const CColor& rightColor, int width) {
    EXPECT_EQ(leftColor, pixel(5, 5));
    EXPECT_EQ(leftColor, pixel(99, 99));
    EXPECT_EQ(rightColor, pixel(100, 0));
    EXPECT_EQ(rightColor, pixel(width - 1, 50));
  }

  HWND parent_ = nullptr;
  CFrame* frame_ = nullptr;
  Win32Frame* window_ = nullptr;
  Swatch* left_ = nullptr;
  Swatch* right_ = nullptr;
};

TEST_F(Win32FrameWindow, RepaintsOnlyTheInvalidViewFromTheTargetItKeeps) {
  open(true);
  expectShows(kRed, kGreen, 200);
  const int targets = window_->targetsMade();
  const int rightDraws = right_->draws;
  left_->paint(kBlue);
  idle();
  expectShows(kBlue, kGreen, 200);
  EXPECT_EQ(rightDraws, right_->draws);
  EXPECT_EQ(targets, window_->targetsMade());
}

TEST_F(Win32FrameWindow, DrawsEachPartOfTheInvalidRegionNotTheBoxAroundThem) {
  auto* middle = new Swatch(CRect(120, 0, 160, 100), kBlue);
  auto* tip = new Swatch(CRect(190, 40, 200, 60), kBlue);
  frame_->addView(middle);
  frame_->addView(tip);
  open(true);
  const int middleDraws = middle->draws;
  left_->paint(kGreen);
  tip->paint(kRed);
  idle();
  EXPECT_EQ(middleDraws, middle->draws);
  EXPECT_EQ(kGreen, pixel(50, 50));
  EXPECT_EQ(kRed, pixel(195, 50));
  EXPECT_EQ(kBlue, pixel(140, 50));
  EXPECT_EQ(kGreen, pixel(170, 50));
}

TEST_F(Win32FrameWindow, ResizingDrawsTheNewSizeOnANewTarget) {
  open(true);
  const int targets = window_->targetsMade();
  for (const auto& size : {CPoint(300, 150), CPoint(150, 100), CPoint(320, 200)}) {
    SCOPED_TRACE(size.x);
    frame_->setSize(size.x, size.y);
    idle();
    expectShows(kRed, kGreen, static_cast<int>(size.x));
    EXPECT_EQ(kGreen, pixel(static_cast<int>(size.x) - 1, static_cast<int>(size.y) - 1));
    // Then a small change on that target.
    left_->paint(kBlue);
    idle();
    expectShows(kBlue, kGreen, static_cast<int>(size.x));
    left_->paint(kRed);
    idle();
  }
  EXPECT_EQ(targets + 3, window_->targetsMade());
}

TEST_F(Win32FrameWindow, ALostTargetIsMadeAgainAndEverythingRedrawn) {
  open(true);
  const int targets = window_->targetsMade();
  window_->loseTargetAtNextDraw();
  left_->paint(kBlue);
  idle();
  EXPECT_EQ(targets + 1, window_->targetsMade());
  expectShows(kBlue, kGreen, 200);
  // The new target carries on as the old did.
  left_->paint(kRed);
  idle();
  expectShows(kRed, kGreen, 200);
  EXPECT_EQ(targets + 1, window_->targetsMade());
}

struct Unseen {
  const char* name;
  bool openShown;
  std::function<void(HWND parent, HWND child)> hide;
  std::function<void(HWND parent, HWND child)> unhide;
};

TEST_F(Win32FrameWindow, AWindowThatCannotBeSeenIsNotDrawnAndIsBroughtUpToDateWhenShown) {
  const std::vector<Unseen> cases = {
      {"never shown", false, [](HWND, HWND) {},
       [](HWND p, HWND) { ShowWindow(p, SW_SHOWNOACTIVATE); }},
      {"hidden", true, [](HWND p, HWND) { ShowWindow(p, SW_HIDE); },
       [](HWND p, HWND) { ShowWindow(p, SW_SHOWNOACTIVATE); }},
      {"minimised", true, [](HWND p, HWND) { ShowWindow(p, SW_SHOWMINNOACTIVE); },
       [](HWND p, HWND) { ShowWindow(p, SW_SHOWNOACTIVATE); }},
      {"zero-sized", true,
       [](HWND, HWND c) {
         SetWindowPos(c, nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
       },
       [](HWND, HWND c) {
         SetWindowPos(c, nullptr, 0, 0, 200, 100, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
       }},
  };
  for (const Unseen& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    open(c.openShown);
    HWND child = static_cast<HWND>(frame_->getSystemWindow());
    c.hide(parent_, child);
    idle();
    EXPECT_FALSE(window_->drawable());
    const int draws = left_->draws + right_->draws;
    for (int i = 0; i < 5; ++i) {
      left_->paint(i % 2 == 0 ? kBlue : kGreen);
      right_->paint(i % 2 == 0 ? kRed : kBlue);
      idle();
    }
    EXPECT_EQ(draws, left_->draws + right_->draws);
    c.unhide(parent_, child);
    UpdateWindow(parent_);
    idle();
    EXPECT_TRUE(window_->drawable());
    expectShows(kBlue, kRed, 200);
  }
}

// A host may show the window and idle the editor before its message loop
// has run again: that idle alone draws what changed while it was hidden.
TEST_F(Win32FrameWindow, TheFirstIdleAfterBeingShownDrawsWhatChangedWhileHidden) {
  open(true);
  ShowWindow(parent_, SW_HIDE);
  idle();
  left_->paint(kBlue);
  right_->paint(kRed);
  idle();
  ShowWindow(parent_, SW_SHOWNOACTIVATE);
  frame_->idle();
  expectShows(kBlue, kRed, 200);
}

// At a scale the window is that much larger; views keep their own pixels.
TEST_F(Win32FrameWindow, AtAScaleTheWindowMapsItsPixelsToTheViewsPixels) {
  for (double s : {1.5, 2.0}) {
    SCOPED_TRACE(s);
    TearDown();
    SetUp();
    frame_->setScale(s);
    open(true);
    HWND hwnd = static_cast<HWND>(frame_->getSystemWindow());
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_EQ(std::lround(200 * s), client.right);
    EXPECT_EQ(std::lround(100 * s), client.bottom);
    const int edge = static_cast<int>(100 * s);
    EXPECT_EQ(kRed, pixel(edge - 1, client.bottom - 1));
    EXPECT_EQ(kGreen, pixel(edge, 0));
    EXPECT_EQ(kGreen, pixel(client.right - 1, client.bottom - 1));

    // A view's repaint reaches its device pixels and no other view.
    const int rightDraws = right_->draws;
    left_->paint(kBlue);
    idle();
    EXPECT_EQ(kBlue, pixel(edge - 1, client.bottom - 1));
    EXPECT_EQ(kGreen, pixel(edge, 0));
    EXPECT_EQ(rightDraws, right_->draws);

    // The press lands in the view's own pixels.
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON,
                 MAKELPARAM(std::lround(150 * s), std::lround(40 * s)));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(std::lround(150 * s), std::lround(40 * s)));
    EXPECT_EQ(CPoint(150, 40), right_->pressed);

    // Back to 1: the same views fill the window at its old size.
    frame_->setScale(1);
    idle();
    GetClientRect(hwnd, &client);
    EXPECT_EQ(200, client.right);
    expectShows(kBlue, kGreen, 200);
  }
}

}  // namespace
