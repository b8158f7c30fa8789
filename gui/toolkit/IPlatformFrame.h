#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gui/toolkit/CRect.h"

class IPlatformFrameCallback;
class IPlatformTextEdit;
class IPlatformTextEditCallback;
struct PlatformTextEditDesc;

// The native child window of a frame. Every rectangle and point that
// crosses this interface or its callback is in the frame's own (logical)
// pixels; a window drawn at a scale maps them to its device pixels itself.
class IPlatformFrame {
 public:
  virtual ~IPlatformFrame() = default;
  virtual void invalidRect(const CRect& rect) = 0;
  virtual void setSize(const CRect& size) = 0;
  // Device pixels per logical pixel; where a platform cannot scale yet the
  // window stays at 1.
  virtual void setScale(double scale) {}
  virtual double getScale() const { return 1; }
  // HWND on Windows, the X11 Window id on Linux.
  virtual void* getNativeHandle() const = 0;
  virtual void takeFocus() = 0;
  // Delivers pending window events (Linux: hosts give plug-ins none).
  virtual void processEvents() = 0;
  // Repaints what was invalidated, where the platform does not do it itself.
  virtual void paintInvalid() = 0;
  // Opens a text field over the frame; null where the platform has none
  // or while another field of this frame is open.
  virtual IPlatformTextEdit* createTextEdit(IPlatformTextEditCallback* callback,
                                            const PlatformTextEditDesc& desc) {
    return nullptr;
  }

  // A menu of `items` opening at `where`, `checked` marked; `chosen` hears
  // the index picked, or -1 when it closes without a choice. False where
  // the platform has none (then `chosen` is never called).
  virtual bool popupMenu(const CPoint& where, const std::vector<std::string>& items, int checked,
                         std::function<void(int)> chosen) {
    return false;
  }

  // Null when the window cannot be created in `parent`.
  static IPlatformFrame* create(IPlatformFrameCallback* callback, const CRect& size, void* parent,
                                double scale);
};
