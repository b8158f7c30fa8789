#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gui/toolkit/IPlatformFrame.h"
#include "gui/toolkit/win32/ComPtr.h"
#include "gui/toolkit/win32/GdiHandles.h"

struct ID2D1RenderTarget;
struct IWICBitmap;
class Win32TextEdit;

// The frame's WS_CHILD window in the host's window. It keeps a copy of its
// pixels in memory (premultiplied BGRA, the window's size): WM_PAINT draws
// each rectangle of the update region into it in software and copies just
// those rectangles to the window. A rectangle that the software context
// cannot draw (text, a bitmap to resample) is drawn with Direct2D into a
// software target on a WIC bitmap (the kind the offscreen pictures use) and
// copied from there. So while only needles and bitmaps change, Direct2D is
// not called: under Wine every Direct2D pass reads the target back through
// Direct3D, and that cost a third of a core and more at 60 repaints a
// second. The target is made when first needed, dropped on WM_SIZE and made
// again when EndDraw says it was lost. At a scale the window and its pixels
// are that much larger: points and rectangles are mapped between the two
// here and nowhere else.
class Win32Frame : public IPlatformFrame {
 public:
  Win32Frame(IPlatformFrameCallback* callback, const CRect& size, double scale = 1);
  ~Win32Frame() override;
  Win32Frame(const Win32Frame&) = delete;
  Win32Frame& operator=(const Win32Frame&) = delete;

  bool open(HWND parent);

  void invalidRect(const CRect& rect) override;
  void setSize(const CRect& size) override;
  void setScale(double scale) override;
  double getScale() const override { return scale_; }
  void* getNativeHandle() const override { return hwnd_; }
  void takeFocus() override;
  void processEvents() override {}
  void paintInvalid() override;
  IPlatformTextEdit* createTextEdit(IPlatformTextEditCallback* callback,
                                    const PlatformTextEditDesc& desc) override;
  // TrackPopupMenu: returns when the menu has closed, `chosen` called.
  bool popupMenu(const CPoint& where, const std::vector<std::string>& items, int checked,
                 std::function<void(int)> chosen) override;
  // The open box tells the frame that it is gone.
  void textEditClosed(Win32TextEdit* edit);

  // Whether paints reach the screen now: shown, not minimised, not empty.
  bool drawable() const;
  // Seams for tests: how many targets and pixel copies were made, how many
  // Direct2D passes drew, and the next EndDraw answering as if the device
  // were lost.
  int targetsMade() const { return targetsMade_; }
  int backingsMade() const { return backingsMade_; }
  int direct2DPasses() const { return direct2DPasses_; }
  void loseTargetAtNextDraw() { loseTarget_ = true; }

 private:
  static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  // Window pixels for a logical length (at least one).
  int deviceLength(CCoord logical) const;
  // The whole window pixels that `logical` touches, inside the window.
  CRect toDevice(const CRect& logical) const;
  CPoint toLogical(int x, int y) const { return CPoint(x / scale_, y / scale_); }
  void resizeWindow();
  void paint();
  // A target of the client's size (a new one is blank until a paint has
  // drawn all of it).
  bool ensureTarget(int width, int height);
  // Draws the rectangles (window pixels) into the target; false when the
  // target failed or was lost (then it is dropped, and made again at the
  // next paint).
  bool drawArea(const CRect* rects, size_t count);
  // The pixel copy of the client's size (blank when new).
  void ensureBacking(int width, int height);
  // Draws the rectangles into the pixel copy, in software where it can and
  // with Direct2D where it cannot; false when the target failed.
  bool drawBacking(const std::vector<CRect>& rects);
  // Copies `rect` of the target into the pixel copy.
  bool targetToBacking(const CRect& rect);
  // Copies `rect` of the pixel copy to `dc`.
  void showBacking(HDC dc, const CRect& rect);
  // The update region's rectangles (empty when there is none).
  std::vector<CRect> updateRects() const;
  // Copies `rect` of the target to `dc`, at `rect` moved by (dx, dy).
  bool copyArea(HDC dc, const CRect& rect, int dx, int dy);
  // What the frame shows under `rect` (window pixels), as a bitmap of that size.
  GdiObject<HBITMAP> renderArea(const CRect& rect);

  IPlatformFrameCallback* callback_;
  CRect size_;
  double scale_ = 1;
  HWND hwnd_ = nullptr;
  ComPtr<IWICBitmap> pixels_;
  ComPtr<ID2D1RenderTarget> target_;
  uint64_t targetSerial_ = 0;
  int targetWidth_ = 0;
  int targetHeight_ = 0;
  int targetsMade_ = 0;
  bool loseTarget_ = false;
  std::vector<uint32_t> backing_;
  int backingWidth_ = 0;
  int backingHeight_ = 0;
  int backingsMade_ = 0;
  int direct2DPasses_ = 0;
  bool blank_ = false;
  // Whether the window could be seen at the last idle; something was made
  // invalid while it could not; something was made invalid since the last
  // UpdateWindow.
  bool seen_ = false;
  bool missed_ = false;
  bool pending_ = false;
  bool tracking_ = false;
  Win32TextEdit* textEdit_ = nullptr;
};
