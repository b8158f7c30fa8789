#pragma once

#include <windows.h>

#include <string>

#include "gui/toolkit/IPlatformTextEdit.h"
#include "gui/toolkit/win32/GdiHandles.h"

class IPlatformTextEditCallback;
class Win32Frame;

// A native single-line EDIT box over the frame, subclassed for Enter, Tab,
// Escape and loss of focus. The box window owns its GDI font and
// background brush and frees them when it is destroyed; it is destroyed
// later, not from inside one of its own messages.
class Win32TextEdit : public IPlatformTextEdit {
 public:
  Win32TextEdit(Win32Frame* frame, IPlatformTextEditCallback* callback);
  ~Win32TextEdit() override;
  Win32TextEdit(const Win32TextEdit&) = delete;
  Win32TextEdit& operator=(const Win32TextEdit&) = delete;

  // `background`: painted behind the text; the box takes it over. `desc`
  // is in the window's pixels; a font made from desc.font grows by `scale`.
  bool create(HWND parent, const PlatformTextEditDesc& desc, GdiObject<HBITMAP> background,
              double scale = 1);
  std::string getText() const override;
  HWND getWindow() const { return hwnd_; }

  // What the box sends its parent (EN_CHANGE, WM_CTLCOLOREDIT).
  bool handleParentMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // The frame window is going: no more callbacks, nothing to destroy.
  void detach();

 private:
  static LRESULT CALLBACK editProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void end(bool commit);

  Win32Frame* frame_;
  IPlatformTextEditCallback* callback_;
  HWND parent_ = nullptr;
  HWND hwnd_ = nullptr;
  HBRUSH brush_ = nullptr;
  COLORREF color_ = 0;
};
