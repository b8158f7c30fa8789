// The frame's window on Windows: what it shows after resizes and a lost
// render target, that only what software cannot draw goes through Direct2D,
// and that it does no drawing while it cannot be seen.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "gui/toolkit/CBitmap.h"
#include "gui/toolkit/CDrawContext.h"
#include "gui/toolkit/CFrame.h"
#include "gui/toolkit/COffscreenContext.h"
#include "gui/toolkit/CView.h"
#include "gui/toolkit/win32/Win32Frame.h"
#include "tests/gui/TestBitmaps.h"

namespace {

// Turns the needle's degrees into radians, both where Needle draws its line and where the test
// measures the angle of the ink it finds.
constexpr double kPi = 3.14159265358979323846;

// A flat colour, with a label low on its left if it has one; counts its draws
// and keeps where it was last pressed.
class Swatch : public CView {
 public:
  // Only the label pointer is stored, so the string it points to must outlive the view; a null
  // label draws the fill alone.
  Swatch(const CRect& r, const CColor& color, const char* label = nullptr)
      : CView(r), color_(color), label_(label) {}
  // Keeps the point exactly as the frame hands it over; the scale test expects (150, 40) for a
  // press sent at that point times the scale.
  CMouseEventResult onMouseDown(CPoint& where, const CButtonState&) override {
    pressed = where;
    return kMouseEventHandled;
  }
  CPoint pressed{-1, -1};
  // Counts every draw so tests can tell which views a repaint reached; the label sits in a 30 by
  // 30 box 10 right of and 60 below the view's top-left corner.
  void draw(CDrawContext* c) override {
    ++draws;
    c->setFillColor(color_);
    c->drawRect(getViewSize(), kDrawFilled);
    if (label_ != nullptr) {
      const CRect& r = getViewSize();
      c->setFontColor(kBlackCColor);
      c->drawString(label_, CRect(r.left + 10, r.top + 60, r.left + 40, r.top + 90));
    }
    setDirty(false);
  }
  // Invalidates only this view's rectangle, so the next idle should redraw this swatch and no
  // other.
  void paint(const CColor& color) {
    color_ = color;
    invalid();
  }
  int draws = 0;

 private:
  CColor color_;
  const char* label_;
};

// A needle over a face, as a meter draws it: a bitmap pixel for pixel and an
// anti-aliased line from a pivot below.
class Needle : public CView {
 public:
  // The destructor forgets the face, so the needle takes over the reference the test got when it
  // made the bitmap.
  Needle(const CRect& r, CBitmap* face) : CView(r), face_(face) {}
  ~Needle() override { face_->forget(); }
  // The angle is counted from the right and anticlockwise with y up, hence the subtracted sines;
  // the line runs from 10 to 44 pixels out from the pivot. At 90 degrees in the 120,20,184,68 view
  // it runs straight up from (152.5, 58.5) to (152.5, 24.5).
  void draw(CDrawContext* c) override {
    face_->draw(c, getViewSize());
    const double a = degrees_ * kPi / 180;
    c->setDrawMode(kAntiAliasing);
    c->setLineWidth(2.4);
    c->setFrameColor(CColor(250, 250, 235));
    if (!bare)
      c->drawLine(CPoint(pivot().x + 10 * std::cos(a), pivot().y - 10 * std::sin(a)),
                  CPoint(pivot().x + 44 * std::cos(a), pivot().y - 44 * std::sin(a)));
    setDirty(false);
  }
  // The centre of the bottom edge, moved half a pixel right and down: (152.5, 68.5) for the view
  // used below.
  CPoint pivot() const {
    const CRect& r = getViewSize();
    return CPoint(r.left + r.getWidth() / 2 + 0.5, r.bottom + 0.5);
  }
  double degrees() const { return degrees_; }
  // Only the face.
  bool bare = false;
  void point(double degrees) {
    degrees_ = degrees;
    invalid();
  }

 private:
  CBitmap* face_;
  double degrees_ = 90;
};

// Drains every queued message without waiting, so paints and size changes posted by the frame are
// handled before a check.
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

// The right swatch reaches 400 by 300, past the frame's 200 by 100, so its colour fills the
// window's right part at every size the resize test tries.
class Win32FrameWindow : public ::testing::Test {
 protected:
  // Tests that restart the window call SetUp again; the class is then already registered, that
  // registration fails, and the existing class with the same procedure is used.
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
    // Its label goes through Direct2D.
    left_ = new Swatch(CRect(0, 0, 100, 100), kRed, "A");
    right_ = new Swatch(CRect(100, 0, 400, 300), kGreen);
    frame_->addView(left_);
    frame_->addView(right_);
  }
  // Fields are nulled so that a second call, from a test restarting or from gtest after it, does
  // not close or destroy twice; the final pump lets the destruction messages be handled.
  void TearDown() override {
    if (frame_ != nullptr) frame_->close();
    frame_ = nullptr;
    if (parent_ != nullptr) DestroyWindow(parent_);
    parent_ = nullptr;
    pump();
  }
  // Showing first makes the frame open into a visible parent; with false it opens hidden, as the
  // "never shown" case needs.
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
  // Each round handles messages, lets the frame turn invalid areas into paints, then handles what
  // that posted; three rounds let work started in one round finish in a later one.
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
  // The window's pixels in `r` as BGRA words, rows top first.
  std::vector<uint32_t> windowPixels(const CRect& r) {
    const int w = static_cast<int>(r.getWidth());
    const int h = static_cast<int>(r.getHeight());
    std::vector<uint32_t> out(static_cast<size_t>(w) * h);
    HWND hwnd = static_cast<HWND>(frame_->getSystemWindow());
    HDC dc = GetDC(hwnd);
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, w, h);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, dc, static_cast<int>(r.left), static_cast<int>(r.top), SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(h), out.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(hwnd, dc);
    return out;
  }
  // Samples two corners of the left swatch and the top of the right swatch's first column, then
  // the right edge of a window `width` wide.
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
  // Counters read before the change must match afterwards: repainting one view must make no new
  // target and draw no other view.
  const int targets = window_->targetsMade();
  const int rightDraws = right_->draws;
  left_->paint(kBlue);
  idle();
  expectShows(kBlue, kGreen, 200);
  EXPECT_EQ(rightDraws, right_->draws);
  EXPECT_EQ(targets, window_->targetsMade());
  EXPECT_EQ(1, window_->backingsMade());
}

// The invalid parts are the left swatch (0 to 100) and the tip (190 to 200); the box around them
// would also cover the middle swatch at 120 to 160, whose draw count must stay the same.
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
  // At x 170 neither the middle nor the tip covers the right swatch, and it was never repainted,
  // so it stays green.
  EXPECT_EQ(kGreen, pixel(170, 50));
}

TEST_F(Win32FrameWindow, ResizingDrawsTheNewSizeOnANewTarget) {
  open(true);
  const int targets = window_->targetsMade();
  for (const auto& size : {CPoint(300, 150), CPoint(150, 100), CPoint(320, 200)}) {
    SCOPED_TRACE(size.x);
    // At 150 by 100 the last column is x 149, still inside the right swatch, which starts at 100.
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
  // One new target for each of the three sizes and none for the repaints between them; four
  // backings are the first one plus one per size.
  EXPECT_EQ(targets + 3, window_->targetsMade());
  EXPECT_EQ(4, window_->backingsMade());
}

// While only what software draws changes (bitmaps, lines, fills), nothing
// goes through Direct2D, and the window shows what Direct2D would have drawn;
// at 1.5 the face is filtered in software as Direct2D filters it.
TEST_F(Win32FrameWindow, OnlyWhatSoftwareCannotDrawGoesThroughDirect2D) {
  // Must come before the bitmap below is made, as the test expects it to load.
  TestBitmaps::install();
  for (const double scale : {1.0, 1.5}) {
    SCOPED_TRACE(testing::Message() << "at " << scale);
    // Each scale gets a fresh window because the scale is set before opening.
    TearDown();
    SetUp();
    auto* faceBitmap = new CBitmap(9001);  // 64 x 48, opaque
    ASSERT_TRUE(faceBitmap->isLoaded());
    // The view is 64 by 48, the face's size, so at scale 1 the face covers it pixel for pixel.
    auto* needle = new Needle(CRect(120, 20, 184, 68), faceBitmap);
    frame_->addView(needle);
    frame_->setScale(scale);
    open(true);
    struct Step {
      const char* name;
      std::function<void()> change;
      bool direct2D;
    };
    // Moving the needle redraws a bitmap and a line, and repainting the right swatch a fill; only
    // the labelled swatch has text, and the last step expects Direct2D as soon as one changed view
    // needs it.
    const std::vector<Step> steps = {
        {"a needle moves", [&] { needle->point(37); }, false},
        {"a needle moves again", [&] { needle->point(151); }, false},
        {"a fill changes", [&] { right_->paint(kBlue); }, false},
        {"a labelled view changes", [&] { left_->paint(kGreen); }, true},
        {"a needle and a labelled view change",
         [&] {
           needle->point(64);
           left_->paint(kBlue);
         },
         true},
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(step.name);
      const int passes = window_->direct2DPasses();
      step.change();
      idle();
      // Direct2D is judged used when its pass counter grew during this step's idle.
      EXPECT_EQ(step.direct2D, window_->direct2DPasses() > passes);
    }
    // After the steps both swatches were last painted blue; the two points, scaled to device
    // pixels, lie in the left and right swatch.
    EXPECT_EQ(kBlue, pixel(static_cast<int>(5 * scale), static_cast<int>(5 * scale)));
    EXPECT_EQ(kBlue, pixel(static_cast<int>(110 * scale), static_cast<int>(90 * scale)));

    // The needle and its face as Direct2D draws them offscreen, and the face alone.
    const CRect r = needle->getViewSize();
    // At 1.5 the needle's rectangle becomes (180, 30, 276, 102) in device pixels.
    const CRect device(r.left * scale, r.top * scale, r.right * scale, r.bottom * scale);
    // The offscreen surface is as wide as the scaled frame (300 at 1.5), so this is the row stride
    // used for `at` below.
    const auto width = static_cast<int32_t>(200 * scale);
    // Draws just the needle's view into a surface the frame's size, clipped to its rectangle;
    // `bare` is restored so the window is unaffected. An empty result means no surface could be
    // made, which the assertions below reject.
    auto offscreen = [&](bool bare) {
      std::vector<uint8_t> rgba;
      auto surface = COffscreenContext::create(width, static_cast<int32_t>(100 * scale));
      if (surface == nullptr) return rgba;
      needle->bare = bare;
      surface->beginDraw();
      surface->getDrawContext()->setScale(scale);
      surface->getDrawContext()->setClipRect(r);
      needle->draw(surface->getDrawContext());
      surface->endDraw();
      needle->bare = false;
      surface->getPixels(&rgba);
      return rgba;
    };
    const std::vector<uint8_t> drawn = offscreen(false);
    const std::vector<uint8_t> face = offscreen(true);
    ASSERT_FALSE(drawn.empty());
    ASSERT_FALSE(face.empty());
    const std::vector<uint32_t> shown = windowPixels(device);
    // The face is exact away from the needle's edges (within rounding where it
    // is filtered); the needle's ink lies at the same angle (Wine's Direct2D
    // smooths edges its own way).
    const int tolerance = scale == 1 ? 0 : 2;
    const double a = needle->degrees() * kPi / 180;
    // In device pixels; at 1.5 the pivot is (228.75, 102.75).
    const CPoint pivot(needle->pivot().x * scale, needle->pivot().y * scale);
    double inkShown = 0, xShown = 0, yShown = 0, inkDrawn = 0, xDrawn = 0, yDrawn = 0;
    for (int y = 0; y < device.getHeight(); ++y)
      for (int x = 0; x < device.getWidth(); ++x) {
        // Byte offset of the same device pixel in the offscreen RGBA buffer: window row and
        // column, four bytes each.
        const size_t at =
            (static_cast<size_t>(y + device.top) * static_cast<size_t>(width) + x + device.left) *
            4;
        const uint32_t got =
            shown[static_cast<size_t>(y) * static_cast<size_t>(device.getWidth()) + x];
        // Reordered from the word's BGRA into R, G, B so each entry lines up with the offscreen
        // bytes at `at + i`.
        const int gotRgb[3] = {static_cast<int>(got >> 16 & 0xff),
                               static_cast<int>(got >> 8 & 0xff), static_cast<int>(got & 0xff)};
        // The pixel's centre relative to the pivot, with y growing downwards as on screen.
        const double cx = x + device.left + 0.5 - pivot.x;
        const double cy = y + device.top + 0.5 - pivot.y;
        // Distance from the pixel's centre to the line through the pivot at angle a: (sin a, cos
        // a) is perpendicular to the needle's direction (cos a, -sin a) in y-down coordinates.
        // Pixels more than 3 scaled pixels away must show the face unchanged.
        const double across = std::fabs(cx * std::sin(a) + cy * std::cos(a));
        double inkHere = 0, inkThere = 0;
        for (int i = 0; i < 3; ++i) {
          if (across > 3 * scale) {
            EXPECT_NEAR(face[at + i], gotRgb[i], tolerance) << x << "," << y;
          }
          // Ink is how far a channel rises above the face, zero where it does not; the light
          // needle colour is what raises it.
          inkHere += std::max(0, gotRgb[i] - face[at + i]);
          inkThere += std::max(0, drawn[at + i] - face[at + i]);
        }
        // Weighting each offset by its ink gives the ink's centroid, whose direction from the
        // pivot is the needle's angle.
        inkShown += inkHere;
        xShown += inkHere * cx;
        yShown += inkHere * cy;
        inkDrawn += inkThere;
        xDrawn += inkThere * cx;
        yDrawn += inkThere * cy;
      }
    // With no ink the centroid sums are zero and atan2 would measure nothing.
    ASSERT_GT(inkShown, 0);
    ASSERT_GT(inkDrawn, 0);
    // Negating y turns the centroid's direction back into the anticlockwise angle Needle::draw
    // uses; the window's and Direct2D's needles must agree within 0.2 degrees and their total ink
    // within 5 percent.
    EXPECT_NEAR(std::atan2(-yDrawn, xDrawn) * 180 / kPi, std::atan2(-yShown, xShown) * 180 / kPi,
                0.2);
    // The last step pointed the needle at 64 degrees.
    EXPECT_NEAR(needle->degrees(), std::atan2(-yShown, xShown) * 180 / kPi, 0.2);
    EXPECT_NEAR(inkDrawn, inkShown, inkDrawn * 0.05);
  }
}

TEST_F(Win32FrameWindow, ALostTargetIsMadeAgainAndEverythingRedrawn) {
  open(true);
  const int targets = window_->targetsMade();
  // The next draw loses its target; a fresh one must be made, and the unchanged right swatch must
  // show again too.
  window_->loseTargetAtNextDraw();
  left_->paint(kBlue);
  idle();
  EXPECT_EQ(targets + 1, window_->targetsMade());
  expectShows(kBlue, kGreen, 200);
  // The new target carries on as the old did.
  left_->paint(kRed);
  idle();
  expectShows(kRed, kGreen, 200);
  // The second repaint works on the remade target without making another.
  EXPECT_EQ(targets + 1, window_->targetsMade());
}

// One way to make the frame's window unseeable and the way back; openShown false opens the frame
// into a parent that was never shown.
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
         // SWP_NOMOVE keeps the position and shrinks the child to nothing; the way back restores
         // 200 by 100, its size at scale 1.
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
      // Five rounds of changes must cause no draws; the last round (i of 4) leaves the left swatch
      // blue and the right red, which the window must show after unhiding.
      left_->paint(i % 2 == 0 ? kBlue : kGreen);
      right_->paint(i % 2 == 0 ? kRed : kBlue);
      idle();
    }
    EXPECT_EQ(draws, left_->draws + right_->draws);
    c.unhide(parent_, child);
    // Sends any pending paint at once rather than waiting for the message loop.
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
  // No pump here: the frame's own idle must do the drawing, without any paint message being
  // handled first.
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
    // 100 times either scale is whole, so the cast loses nothing: the left swatch ends at 150 or
    // 200 device pixels.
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
