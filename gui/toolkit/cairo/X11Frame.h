#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/toolkit/DoubleClickDetector.h"
#include "gui/toolkit/IPlatformFrame.h"
#include "gui/toolkit/InvalidRegion.h"
#include "gui/toolkit/cairo/CairoHandles.h"
#include "gui/toolkit/cairo/X11Handles.h"

// The frame's child window inside the host's X11 window, on a Display
// connection of its own whose events are drained in idle. Paints into an
// image back buffer and copies the invalid parts to the window, only while
// the window can be seen: hidden (itself or a window it lies in unmapped),
// fully covered or of no size, it paints nothing and keeps what became
// invalid for when it is exposed again. With a server on this machine the
// back buffer lies in memory shared with it, so a paint's pixels do not
// travel down the connection; the server then says when it has read them,
// and until it has, the frame does not draw into the buffer again (the
// paint waits for a later idle, its region kept).
class X11TextEdit;
class X11PopupMenu;

class X11Frame : public IPlatformFrame {
 public:
  X11Frame(IPlatformFrameCallback* callback, const CRect& size, double scale = 1);
  ~X11Frame() override;  // closes an open menu without a choice
  X11Frame(const X11Frame&) = delete;
  X11Frame& operator=(const X11Frame&) = delete;

  // Before open: whether the back buffer may be shared with the server.
  void allowSharedMemory(bool allowed) { sharedMemoryAllowed_ = allowed; }
  bool open(Window parent);

  void invalidRect(const CRect& rect) override;
  void setSize(const CRect& size) override;
  void setScale(double scale) override;
  double getScale() const override { return scale_; }
  void* getNativeHandle() const override;
  void takeFocus() override;
  void processEvents() override;
  void paintInvalid() override;
  IPlatformTextEdit* createTextEdit(IPlatformTextEditCallback* callback,
                                    const PlatformTextEditDesc& desc) override;
  bool popupMenu(const CPoint& where, const std::vector<std::string>& items, int checked,
                 std::function<void(int)> chosen) override;
  X11PopupMenu* getPopupMenu() const { return popup_.get(); }
  // The open field tells the frame that it is gone.
  void textEditClosed(X11TextEdit* edit);
  X11TextEdit* getTextEdit() const { return textEdit_; }

  Display* getDisplay() const { return display_.get(); }
  bool isDestroyed() const { return destroyed_; }
  // Whether a paint would reach the screen now.
  bool isShowing() const;
  // Paints done since the window opened (one per invalid rectangle).
  uint64_t paintCount() const { return paints_; }
  bool usesSharedMemory() const { return shared_.shmaddr != nullptr; }
  // Whether the server may still be reading the last paint's pixels.
  bool isPutOutstanding() const { return putSerial_ != 0; }

 private:
  void handle(XEvent& event);
  // The one place where device pixels and the frame's own meet.
  CPoint toLogical(int x, int y) const { return CPoint(x / scale_, y / scale_); }
  unsigned deviceLength(CCoord logical) const;
  // The device pixels that cover `logical`, within the window.
  CRect toDevice(const CRect& logical) const;
  void resizeWindow();
  void makeBuffers();
  // Listens for the windows our window lies in being mapped and unmapped:
  // X tells a window nothing when an ancestor hides it.
  void watchAncestors();
  void updateViewable();
  // Whether the back buffer's pixels can go to the window as they are.
  bool canPutDirectly(int depth) const;
  // `last`: the server says when it has read the shared pixels.
  void putBackBuffer(const CRect& r, bool last);
  // Takes the server's word that it has read the last put's pixels if it
  // is on the connection already; never waits for it.
  bool putDone();
  // Shared memory of `bytes` attached to the server; false (and not tried
  // again) where the server cannot take it.
  bool attachSharedMemory(size_t bytes);
  void detachSharedMemory();
  // Keys of the open field go through an input method when there is one.
  void openInputMethod();
  void keyToTextEdit(XKeyEvent& event);

  IPlatformFrameCallback* callback_;
  CRect size_;
  double scale_ = 1;
  InvalidRegion invalid_;
  // Declared in the order that lets them go in reverse: input method,
  // surfaces, window, connection.
  X11Display display_;
  X11Window window_;
  Visual* visual_ = nullptr;
  int depth_ = 0;
  // Null where the window takes the back buffer's pixels directly.
  X11Gc gc_;
  CairoSurface backBuffer_;
  // The back buffer's pixels when they are shared with the server.
  XShmSegmentInfo shared_{};
  bool sharedMemoryAllowed_ = true;
  // The event type of the server's word that it has read a put.
  int putCompletion_ = 0;
  // The request number of the put the server has not yet said it has read
  // (0: none).
  unsigned long putSerial_ = 0;
  CairoSurface windowSurface_;
  bool destroyed_ = false;
  bool viewable_ = false;
  bool obscured_ = false;
  std::vector<Window> ancestors_;
  uint64_t paints_ = 0;
  DoubleClickDetector doubleClick_;
  X11TextEdit* textEdit_ = nullptr;
  bool inputMethodTried_ = false;
  X11InputMethod inputMethod_;
  X11InputContext inputContext_;
  std::unique_ptr<X11PopupMenu> popup_;
  std::function<void(int)> popupChosen_;
};
