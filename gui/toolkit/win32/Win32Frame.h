#pragma once

#include <windows.h>

#include "gui/toolkit/IPlatformFrame.h"
#include "gui/toolkit/win32/ComPtr.h"
#include "gui/toolkit/win32/GdiHandles.h"

struct ID2D1DCRenderTarget;
class Win32TextEdit;

// The frame's WS_CHILD window in the host's window, painted in WM_PAINT
// through a Direct2D DC render target bound to the paint DC (an HWND
// target stays blank in child windows under Wine).
class Win32Frame : public IPlatformFrame {
 public:
  Win32Frame(IPlatformFrameCallback* callback, const CRect& size);
  ~Win32Frame() override;
  Win32Frame(const Win32Frame&) = delete;
  Win32Frame& operator=(const Win32Frame&) = delete;

  bool open(HWND parent);

  void invalidRect(const CRect& rect) override;
  void setSize(const CRect& size) override;
  void* getNativeHandle() const override { return hwnd_; }
  void takeFocus() override;
  void processEvents() override {}
  void paintInvalid() override;
  IPlatformTextEdit* createTextEdit(IPlatformTextEditCallback* callback,
                                    const PlatformTextEditDesc& desc) override;
  // The open box tells the frame that it is gone.
  void textEditClosed(Win32TextEdit* edit);

 private:
  static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void paint();
  // What the frame shows under `rect`, as a bitmap of that size.
  GdiObject<HBITMAP> renderArea(const CRect& rect);

  IPlatformFrameCallback* callback_;
  CRect size_;
  HWND hwnd_ = nullptr;
  ComPtr<ID2D1DCRenderTarget> target_;
  bool tracking_ = false;
  Win32TextEdit* textEdit_ = nullptr;
};
