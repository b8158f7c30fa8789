/*
 * Embeds an X window in a host's window over a display connection of its own, turns its events
 * into callback calls, and paints it from a cairo back buffer. open creates the window and
 * buffers; the host then keeps calling processEvents and paintInvalid. Exposed and invalidated
 * areas gather in a region; paintInvalid draws them into the back buffer and copies them to the
 * window with XShmPutImage or XPutImage where the visual allows, else through a cairo Xlib
 * surface. A shared-memory put is followed up by its completion event, and no new painting starts
 * until that put is done. Text fields and popup menus hang off the frame and get their events
 * through it.
 */
#include "gui/toolkit/cairo/X11Frame.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/socket.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "gui/toolkit/CMessageWindow.h"
#include "gui/toolkit/DeviceScale.h"
#include "gui/toolkit/IPlatformFrameCallback.h"
#include "gui/toolkit/Utf8Text.h"
#include "gui/toolkit/cairo/CairoDrawContext.h"
#include "gui/toolkit/cairo/X11PopupMenu.h"
#include "gui/toolkit/cairo/X11TextEdit.h"
#include "platform/AEffEditor.h"

namespace {

int32_t modifiers(unsigned int state) {
  int32_t bits = 0;
  if (state & ShiftMask) bits |= kShift;
  if (state & ControlMask) bits |= kControl;
  // Mod1 is taken as Alt.
  if (state & Mod1Mask) bits |= kAlt;
  return bits;
}

int32_t heldButtons(unsigned int state) {
  int32_t bits = 0;
  if (state & Button1Mask) bits |= kLButton;
  if (state & Button2Mask) bits |= kMButton;
  if (state & Button3Mask) bits |= kRButton;
  return bits;
}

// The wheel buttons 4 and 5 give 0 here; handle treats them before asking.
int32_t buttonBit(unsigned int button) {
  switch (button) {
    case Button1: return kLButton;
    case Button2: return kMButton;
    case Button3: return kRButton;
    default: return 0;
  }
}

// VST 2.4 virtual key numbers of the keys that are no characters.
uint8_t virtualKey(KeySym sym) {
  switch (sym) {
    case XK_BackSpace: return 1;
    case XK_Tab: return 2;
    case XK_Return: return 4;
    case XK_Escape: return 6;
    case XK_space: return 7;
    case XK_End: return 9;
    case XK_Home: return 10;
    case XK_Left: return 11;
    case XK_Up: return 12;
    case XK_Right: return 13;
    case XK_Down: return 14;
    case XK_Delete: return 22;
    case XK_KP_Enter: return 19;
    default: return 0;
  }
}

}  // namespace

// The parent is the host's window id carried in a pointer; when opening fails the frame is deleted
// and null returned.
IPlatformFrame* IPlatformFrame::create(IPlatformFrameCallback* callback, const CRect& size,
                                       void* parent, double scale) {
  auto* frame = new X11Frame(callback, size, scale);
  if (!frame->open(static_cast<Window>(reinterpret_cast<uintptr_t>(parent)))) {
    delete frame;
    return nullptr;
  }
  return frame;
}

// A scale of zero, below zero or NaN falls back to 1.
X11Frame::X11Frame(IPlatformFrameCallback* callback, const CRect& size, double scale)
    : callback_(callback), size_(size), scale_(scale > 0 ? scale : 1) {}

unsigned X11Frame::deviceLength(CCoord logical) const {
  return static_cast<unsigned>(devicescale::length(logical, scale_));
}

CRect X11Frame::toDevice(const CRect& logical) const {
  return devicescale::toDevice(logical, scale_, size_);
}

bool X11Frame::open(Window parent) {
  // A connection of its own, so its events and errors do not mix with the host's.
  display_ = openOwnDisplay();
  if (display_ == nullptr) return false;
  Display* display = display_.get();

  XWindowAttributes parentAttributes;
  if (parent == 0 || XGetWindowAttributes(display, parent, &parentAttributes) == 0) return false;
  // Visual, colormap and depth all come from the parent, so the child window matches it.
  visual_ = parentAttributes.visual;

  XSetWindowAttributes attributes{};
  attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                          EnterWindowMask | LeaveWindowMask | StructureNotifyMask | KeyPressMask |
                          KeyReleaseMask | FocusChangeMask | VisibilityChangeMask;
  attributes.colormap = parentAttributes.colormap;
  attributes.border_pixel = 0;
  // No background: the server leaves exposed areas as they are instead of clearing them, and the
  // next paint covers them.
  attributes.background_pixmap = None;
  window_ = X11Window(
      display,
      XCreateWindow(display, parent, 0, 0, deviceLength(size_.getWidth()),
                    deviceLength(size_.getHeight()), 0, parentAttributes.depth, InputOutput,
                    visual_, CWEventMask | CWColormap | CWBorderPixel | CWBackPixmap, &attributes));
  // The round trip makes the server process the creation before the window is used.
  XSync(display, False);
  if (window_.get() == 0) return false;
  depth_ = parentAttributes.depth;
  // The back buffer goes to the window with XPutImage (or its shared memory
  // kind) where the window takes its pixels as they are: cairo's own copy
  // goes through shared memory of its own and leaks a record of every copy
  // still in flight when the connection closes, once per editor opened.
  if (canPutDirectly(depth_))
    gc_ = X11Gc(XCreateGC(display, window_.get(), 0, nullptr), X11FreeGc{display});
  makeBuffers();
  watchAncestors();
  XMapWindow(display, window_.get());
  XFlush(display);
  updateViewable();
  // The whole frame starts invalid so the first paint draws all of it.
  invalid_.add(CRect(0, 0, size_.getWidth(), size_.getHeight()));
  return true;
}

// Climbs from the window to the top-level below the root, watching each ancestor's structure so
// the host being mapped, unmapped or reparented reaches this frame.
void X11Frame::watchAncestors() {
  Display* display = display_.get();
  ancestors_.clear();
  Window w = window_.get();
  for (;;) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, w, &root, &parent, &children, &count) == 0) break;
    if (children != nullptr) XFree(children);
    if (parent == 0 || parent == root) break;
    // Our own mask on the host's window: the host's own stays as it is.
    XSelectInput(display, parent, StructureNotifyMask);
    ancestors_.push_back(parent);
    w = parent;
  }
}

void X11Frame::updateViewable() {
  XWindowAttributes attributes;
  // IsViewable needs this window and every ancestor mapped, so a host hiding its own window shows
  // up here.
  viewable_ = !destroyed_ &&
              XGetWindowAttributes(display_.get(), window_.get(), &attributes) != 0 &&
              attributes.map_state == IsViewable;
}

bool X11Frame::isShowing() const {
  return display_ != nullptr && !destroyed_ && viewable_ && !obscured_ && size_.getWidth() >= 1 &&
         size_.getHeight() >= 1;
}

X11Frame::~X11Frame() {
  // The popup and text field go while the display is still open; the back buffer is released
  // before its shared segment is detached because it points into that segment.
  popup_.reset();
  if (textEdit_ != nullptr) textEdit_->detach();
  backBuffer_.reset();
  detachSharedMemory();
  // The server has already destroyed the window, so the handle is let go rather than destroyed a
  // second time.
  if (destroyed_) window_.release();
}

void X11Frame::makeBuffers() {
  const int w = static_cast<int>(deviceLength(size_.getWidth()));
  const int h = static_cast<int>(deviceLength(size_.getHeight()));
  // The old surface may point into the old segment, so it goes before the segment is detached.
  backBuffer_.reset();
  detachSharedMemory();
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w);
  // Shared memory only for direct puts (gc_ set), sized by cairo's stride for ARGB32: a width of
  // 100 gives a stride of 400 and 400·h bytes.
  if (gc_ != nullptr && stride > 0 && h > 0 &&
      attachSharedMemory(static_cast<size_t>(stride) * static_cast<size_t>(h))) {
    backBuffer_.reset(cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(shared_.shmaddr), CAIRO_FORMAT_ARGB32, w, h, stride));
  } else {
    backBuffer_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  }
  // With direct puts no window surface is needed; otherwise it is made once and only resized
  // afterwards.
  if (gc_ != nullptr) return;
  if (windowSurface_ == nullptr) {
    windowSurface_.reset(cairo_xlib_surface_create(display_.get(), window_.get(), visual_, w, h));
  } else {
    cairo_xlib_surface_set_size(windowSurface_.get(), w, h);
  }
}

void X11Frame::invalidRect(const CRect& rect) { invalid_.add(rect); }

void X11Frame::setSize(const CRect& size) {
  size_ = size;
  resizeWindow();
}

void X11Frame::setScale(double scale) {
  // Nothing happens for an unchanged, non-positive or NaN scale.
  if (!(scale > 0) || scale == scale_) return;
  scale_ = scale;
  resizeWindow();
}

void X11Frame::resizeWindow() {
  if (display_ == nullptr || destroyed_) return;
  XResizeWindow(display_.get(), window_.get(), deviceLength(size_.getWidth()),
                deviceLength(size_.getHeight()));
  makeBuffers();
  // The new buffer is empty, so the old region is dropped and the whole frame is painted again.
  invalid_.clear();
  invalid_.add(CRect(0, 0, size_.getWidth(), size_.getHeight()));
  XFlush(display_.get());
}

void* X11Frame::getNativeHandle() const {
  return reinterpret_cast<void*>(static_cast<uintptr_t>(window_.get()));
}

void X11Frame::takeFocus() {
  if (display_ == nullptr || destroyed_) return;
  XSetInputFocus(display_.get(), window_.get(), RevertToParent, CurrentTime);
  XFlush(display_.get());
}

void X11Frame::processEvents() {
  if (display_ == nullptr) return;
  // destroyed_ is checked on each turn, so no event is handled once the window is gone.
  while (!destroyed_ && XPending(display_.get()) > 0) {
    XEvent event;
    XNextEvent(display_.get(), &event);
    // The input method sees every event first (compose sequences, dead keys),
    // except the server's word on our puts.
    if (inputContext_ != nullptr && event.type != putCompletion_ && XFilterEvent(&event, None))
      continue;
    handle(event);
  }
}

void X11Frame::handle(XEvent& event) {
  // putCompletion_ stays 0 when shared memory is not in use, so completion events are never looked
  // for then.
  if (putCompletion_ != 0 && event.type == putCompletion_) {
    // Word on a put made before the buffer was replaced comes late: only
    // the latest put's counts.
    if (putSerial_ != 0 && event.xany.serial >= putSerial_) putSerial_ = 0;
    return;
  }
  // A changed keyboard map (another layout, a key given a new symbol).
  if (event.type == MappingNotify) {
    XRefreshKeyboardMapping(&event.xmapping);
    return;
  }
  switch (event.type) {
    case MapNotify:
    case UnmapNotify:
    case ReparentNotify: {
      // Ours or a window ours lies in has moved to another parent.
      if (event.type == ReparentNotify) watchAncestors();
      // A frame that becomes viewable again is painted whole.
      const bool was = viewable_;
      updateViewable();
      // What was kept while hidden, and whatever the server lost meanwhile.
      if (viewable_ && !was) invalid_.add(CRect(0, 0, size_.getWidth(), size_.getHeight()));
      return;
    }
    default: break;
  }
  // The popup has its own window, so its events are routed before the check for this frame's
  // window.
  if (popup_ != nullptr && event.xany.window == popup_->window()) {
    int chosen = -1;
    if (popup_->handle(event, &chosen)) {
      // The menu goes before its choice is acted on (which may resize us).
      popup_.reset();
      auto told = std::move(popupChosen_);
      popupChosen_ = nullptr;
      if (told) told(chosen);
    }
    return;
  }
  if (event.xany.window != window_.get()) return;
  // A message window is modal: the editor takes no input meanwhile.
  if ((event.type == ButtonPress || event.type == KeyPress) && CMessageWindow::openCount() > 0)
    return;
  switch (event.type) {
    case Expose: {
      // Device pixels to logical: at scale 2 an expose at x 3 with width 5 covers logical 1.5 to
      // 4.
      const CPoint from = toLogical(event.xexpose.x, event.xexpose.y);
      const CPoint to =
          toLogical(event.xexpose.x + event.xexpose.width, event.xexpose.y + event.xexpose.height);
      invalid_.add(CRect(from.x, from.y, to.x, to.y));
      break;
    }
    case VisibilityNotify: obscured_ = event.xvisibility.state == VisibilityFullyObscured; break;
    case ButtonPress: {
      CPoint where = toLogical(event.xbutton.x, event.xbutton.y);
      const int32_t mods = modifiers(event.xbutton.state);
      if (event.xbutton.button == Button4 || event.xbutton.button == Button5) {
        // Button 4 scrolls by +1, button 5 by -1.
        callback_->platformOnWheel(where, event.xbutton.button == Button4 ? 1.0f : -1.0f,
                                   CButtonState(mods | heldButtons(event.xbutton.state)));
        break;
      }
      const int32_t bit = buttonBit(event.xbutton.button);
      if (bit == 0) break;
      if (textEdit_ != nullptr) {
        if (bit == kLButton && textEdit_->getRect().pointInside(where)) {
          textEdit_->onPress(where, event.xbutton.state);
          break;
        }
        // A press elsewhere takes the focus from the field before anything
        // else sees it.
        textEdit_->onFocusLost();
      }
      int32_t state = bit | mods;
      // The double-click tracker compares time, button and place with the previous press.
      if (doubleClick_.onPress(static_cast<uint32_t>(event.xbutton.time),
                               static_cast<int32_t>(event.xbutton.button), where))
        state |= kDoubleClick;
      callback_->platformOnMouseDown(where, CButtonState(state));
      break;
    }
    case ButtonRelease: {
      const int32_t bit = buttonBit(event.xbutton.button);
      if (bit == 0) break;
      CPoint where = toLogical(event.xbutton.x, event.xbutton.y);
      callback_->platformOnMouseUp(where, CButtonState(bit | modifiers(event.xbutton.state)));
      break;
    }
    case MotionNotify: {
      CPoint where = toLogical(event.xmotion.x, event.xmotion.y);
      callback_->platformOnMouseMoved(
          where, CButtonState(heldButtons(event.xmotion.state) | modifiers(event.xmotion.state)));
      break;
    }
    case EnterNotify: {
      CPoint where = toLogical(event.xcrossing.x, event.xcrossing.y);
      callback_->platformOnMouseMoved(where, CButtonState(heldButtons(event.xcrossing.state) |
                                                          modifiers(event.xcrossing.state)));
      break;
    }
    case LeaveNotify: {
      // Grab and ungrab crossings are not the pointer leaving.
      if (event.xcrossing.mode != NotifyNormal) break;
      CPoint where = toLogical(event.xcrossing.x, event.xcrossing.y);
      callback_->platformOnMouseExited(where, CButtonState(modifiers(event.xcrossing.state)));
      break;
    }
    case FocusOut:
      // Focus moving into a child, following the pointer, or shifting for a grab is not the field
      // losing its focus.
      if (textEdit_ != nullptr && event.xfocus.mode == NotifyNormal &&
          event.xfocus.detail != NotifyInferior && event.xfocus.detail != NotifyPointer)
        textEdit_->onFocusLost();
      break;
    case KeyPress:
    case KeyRelease: {
      // While a text field is open every key goes to it; releases are dropped.
      if (textEdit_ != nullptr) {
        if (event.type == KeyPress) keyToTextEdit(event.xkey);
        break;
      }
      char text[8] = {};
      KeySym sym = 0;
      // One byte less than the buffer keeps the text terminated; only its first Latin-1 byte is
      // used, and only for keys virtualKey gives 0.
      XLookupString(&event.xkey, text, sizeof text - 1, &sym, nullptr);
      VstKeyCode key{};
      key.virt = virtualKey(sym);
      key.character = key.virt == 0 ? static_cast<unsigned char>(text[0]) : 0;
      const int32_t mods = modifiers(event.xkey.state);
      // Shift, Alt and Control are packed into bits 1, 2 and 8 of the VST modifier.
      key.modifier = static_cast<uint8_t>(((mods & kShift) ? 1 : 0) | ((mods & kAlt) ? 2 : 0) |
                                          ((mods & kControl) ? 8 : 0));
      if (event.type == KeyPress) {
        callback_->platformOnKeyDown(key);
      } else {
        callback_->platformOnKeyUp(key);
      }
      break;
    }
    case DestroyNotify:
      // DestroyNotify also comes for watched ancestors; only this window's own destruction stops
      // the frame.
      if (event.xdestroywindow.window == window_.get()) destroyed_ = true;
      break;
    default: break;
  }
}

void X11Frame::paintInvalid() {
  if (display_ == nullptr || destroyed_ || backBuffer_ == nullptr) return;
  // The region is kept while the frame is not showing and painted once it is.
  if (invalid_.isEmpty() || !isShowing()) return;
  // Drawing while the server may still be reading the shared pixels could
  // show part of the next picture in this one: the region waits.
  if (!putDone()) return;
  // Device rectangles: whole pixels of the back buffer.
  CRect rects[InvalidRegion::kCapacity];
  size_t count = 0;
  for (const CRect& invalid : invalid_) {
    // Each rectangle is turned into whole device pixels; empty ones are dropped.
    const CRect r = toDevice(invalid);
    if (!r.isEmpty()) rects[count++] = r;
  }
  invalid_.clear();
  if (count == 0) return;
  {
    // The context lives in this scope so it is destroyed, finishing its drawing, before the buffer
    // is flushed and copied.
    CairoDrawContext context(backBuffer_.get());
    context.setScale(scale_);
    for (size_t i = 0; i < count; ++i) {
      // The device rectangle divided back by the scale, so the callback redraws exactly the device
      // pixels that will be copied: device 3 to 6 at scale 1.5 is logical 2 to 4.
      const CRect r(rects[i].left / scale_, rects[i].top / scale_, rects[i].right / scale_,
                    rects[i].bottom / scale_);
      callback_->platformDrawRect(&context, r);
      if (textEdit_ != nullptr && textEdit_->getRect().rectOverlap(r)) {
        // The text field draws over what the callback drew, with the offset reset and the clip set
        // to the same rectangle.
        context.setOffset(CPoint(0, 0));
        context.setClipRect(r);
        textEdit_->draw(&context);
      }
    }
  }
  paints_ += count;
  cairo_surface_flush(backBuffer_.get());
  if (gc_ != nullptr) {
    // Only the last put asks for a completion event, so a single event marks the whole paint as
    // read.
    for (size_t i = 0; i < count; ++i) putBackBuffer(rects[i], i + 1 == count);
    // No round trip: the next paint looks for the server's word that it has
    // read the shared pixels (puts through the connection carry theirs).
    XFlush(display_.get());
    return;
  }
  {
    const CairoContext cr(cairo_create(windowSurface_.get()));
    // Source replaces the window's pixels instead of blending the buffer over them.
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr.get(), backBuffer_.get(), 0, 0);
    for (size_t i = 0; i < count; ++i)
      cairo_rectangle(cr.get(), rects[i].left, rects[i].top, rects[i].getWidth(),
                      rects[i].getHeight());
    cairo_fill(cr.get());
  }
  cairo_surface_flush(windowSurface_.get());
  XFlush(display_.get());
}

bool X11Frame::canPutDirectly(int depth) const {
  // The back buffer holds 32-bit pixels, 8 bits per channel, red highest.
  if (visual_ == nullptr || visual_->c_class != TrueColor || visual_->red_mask != 0xff0000 ||
      visual_->green_mask != 0xff00 || visual_->blue_mask != 0xff)
    return false;
  // The chosen depth must be stored as 32 bits per pixel; the first pixmap format with that depth
  // decides.
  if (depth != 24 && depth != 32) return false;
  int count = 0;
  const X11Data<XPixmapFormatValues> formats(XListPixmapFormats(display_.get(), &count));
  for (int i = 0; formats != nullptr && i < count; ++i) {
    if (formats.get()[i].depth == depth) return formats.get()[i].bits_per_pixel == 32;
  }
  return false;
}

bool X11Frame::putDone() {
  if (putSerial_ == 0) return true;
  Display* display = display_.get();
  XEvent event;
  while (putSerial_ != 0 && XCheckTypedEvent(display, putCompletion_, &event)) handle(event);
  // The server has gone past the put without a word: it failed (the window
  // went, say), and no word will come.
  if (putSerial_ != 0 && XLastKnownRequestProcessed(display) >= putSerial_) putSerial_ = 0;
  return putSerial_ == 0;
}

void X11Frame::putBackBuffer(const CRect& r, bool last) {
  cairo_surface_t* buffer = backBuffer_.get();
  const uint32_t probe = 1;
  // The byte order is this machine's, so the server reads cairo's native 32-bit pixels as they
  // are.
  const int order = *reinterpret_cast<const unsigned char*>(&probe) == 1 ? LSBFirst : MSBFirst;
  // The image describes the whole buffer; only the rectangle within it is sent.
  XImage image{};
  image.width = cairo_image_surface_get_width(buffer);
  image.height = cairo_image_surface_get_height(buffer);
  image.format = ZPixmap;
  image.data = reinterpret_cast<char*>(cairo_image_surface_get_data(buffer));
  image.byte_order = order;
  image.bitmap_unit = 32;
  image.bitmap_bit_order = order;
  image.bitmap_pad = 32;
  image.depth = depth_;
  image.bytes_per_line = cairo_image_surface_get_stride(buffer);
  image.bits_per_pixel = 32;
  image.red_mask = visual_->red_mask;
  image.green_mask = visual_->green_mask;
  image.blue_mask = visual_->blue_mask;
  if (image.data == nullptr || XInitImage(&image) == 0) return;
  const int x = static_cast<int>(r.left);
  const int y = static_cast<int>(r.top);
  const auto w = static_cast<unsigned>(r.getWidth());
  const auto h = static_cast<unsigned>(r.getHeight());
  if (usesSharedMemory()) {
    image.obdata = reinterpret_cast<char*>(&shared_);
    // The serial the put is about to get, recorded only for the last put, which asked for a
    // completion event.
    const unsigned long serial = NextRequest(display_.get());
    if (XShmPutImage(display_.get(), window_.get(), gc_.get(), &image, x, y, x, y, w, h,
                     last ? True : False) != False &&
        last)
      putSerial_ = serial;
    return;
  }
  XPutImage(display_.get(), window_.get(), gc_.get(), &image, x, y, x, y, w, h);
}

bool X11Frame::attachSharedMemory(size_t bytes) {
  Display* display = display_.get();
  // Once shared memory has failed it is not tried again for this frame.
  if (!sharedMemoryAllowed_ || display == nullptr || XShmQueryExtension(display) == False)
    return false;
  // A server elsewhere has other memory: a segment of the same number
  // there would be someone else's.
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  // Shared memory only over a local Unix socket; anything else turns it off for good.
  if (getsockname(ConnectionNumber(display), reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      address.ss_family != AF_UNIX) {
    sharedMemoryAllowed_ = false;
    return false;
  }
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return false;
  void* at = shmat(id, nullptr, 0);
  if (at == reinterpret_cast<void*>(-1)) {
    shmctl(id, IPC_RMID, nullptr);
    return false;
  }
  shared_.shmid = id;
  shared_.shmaddr = static_cast<char*>(at);
  // The server only reads the segment.
  shared_.readOnly = True;
  // Errors arrive asynchronously; the count before and after the sync shows whether the attach
  // failed.
  const unsigned long errors = ownDisplayErrors(display);
  const bool sent = XShmAttach(display, &shared_) != False;
  XSync(display, False);
  // Freed once both sides have let go, however this process ends.
  shmctl(id, IPC_RMID, nullptr);
  if (sent && ownDisplayErrors(display) == errors) {
    putCompletion_ = XShmGetEventBase(display) + ShmCompletion;
    return true;
  }
  // A server in another sandbox, say: it cannot see our segment.
  shmdt(at);
  shared_ = XShmSegmentInfo{};
  sharedMemoryAllowed_ = false;
  return false;
}

void X11Frame::detachSharedMemory() {
  if (shared_.shmaddr == nullptr) return;
  XShmDetach(display_.get(), &shared_);
  // A put still queued reads the segment when the server runs it: the
  // server is done with it once it answers (rare: a new size, closing).
  XSync(display_.get(), False);
  // After the sync nothing is pending on the segment, so no completion needs waiting for.
  putSerial_ = 0;
  shmdt(shared_.shmaddr);
  shared_ = XShmSegmentInfo{};
}

IPlatformTextEdit* X11Frame::createTextEdit(IPlatformTextEditCallback* callback,
                                            const PlatformTextEditDesc& desc) {
  // One text field at a time, and none on a closed display or destroyed window.
  if (textEdit_ != nullptr || display_ == nullptr || destroyed_) return nullptr;
  // The input method is opened lazily, on the first text field.
  openInputMethod();
  textEdit_ = new X11TextEdit(this, callback, desc);
  if (inputContext_ != nullptr) {
    // The context is reset so no half-composed text from an earlier field carries over.
    XmbResetIC(inputContext_.get());
    XSetICFocus(inputContext_.get());
  }
  return textEdit_;
}

bool X11Frame::popupMenu(const CPoint& where, const std::vector<std::string>& items, int checked,
                         std::function<void(int)> chosen) {
  if (display_ == nullptr || destroyed_ || popup_ != nullptr || items.empty()) return false;
  popup_ = std::make_unique<X11PopupMenu>(
      display_.get(), window_.get(), static_cast<int>(std::lround(where.x * scale_)),
      static_cast<int>(std::lround(where.y * scale_)), items, checked, scale_);
  if (popup_->window() == 0) {
    popup_.reset();
    return false;
  }
  popupChosen_ = std::move(chosen);
  return true;
}

void X11Frame::textEditClosed(X11TextEdit* edit) {
  if (edit != textEdit_) return;
  textEdit_ = nullptr;
  if (inputContext_ != nullptr && !destroyed_) XUnsetICFocus(inputContext_.get());
}

void X11Frame::openInputMethod() {
  // Tried once only, even when no input method could be opened.
  if (inputMethodTried_) return;
  inputMethodTried_ = true;
  // The user's input method (XMODIFIERS) first, else Xlib's own, which
  // still knows the keyboard layout and compose sequences.
  if (XSetLocaleModifiers("") != nullptr)
    inputMethod_.reset(XOpenIM(display_.get(), nullptr, nullptr, nullptr));
  if (inputMethod_ == nullptr && XSetLocaleModifiers("@im=none") != nullptr)
    inputMethod_.reset(XOpenIM(display_.get(), nullptr, nullptr, nullptr));
  if (inputMethod_ == nullptr) return;
  // The simplest styles first: the client draws nothing for preedit or status in either.
  for (const XIMStyle style :
       {XIMStyle(XIMPreeditNothing | XIMStatusNothing), XIMStyle(XIMPreeditNone | XIMStatusNone)}) {
    inputContext_.reset(XCreateIC(inputMethod_.get(), XNInputStyle, style, XNClientWindow,
                                  window_.get(), XNFocusWindow, window_.get(),
                                  static_cast<char*>(nullptr)));
    if (inputContext_ != nullptr) break;
  }
  // A method with no usable context is closed; keys then go through XLookupString.
  if (inputContext_ == nullptr) {
    inputMethod_.reset();
    return;
  }
  // Some input methods need events of their own on our window.
  unsigned long filterMask = 0;
  XWindowAttributes attributes;
  if (XGetICValues(inputContext_.get(), XNFilterEvents, &filterMask, static_cast<char*>(nullptr)) ==
          nullptr &&
      XGetWindowAttributes(display_.get(), window_.get(), &attributes) != 0)
    XSelectInput(display_.get(), window_.get(),
                 attributes.your_event_mask | static_cast<long>(filterMask));
}

void X11Frame::keyToTextEdit(XKeyEvent& event) {
  KeySym sym = NoSymbol;
  std::string text;
  if (inputContext_ != nullptr) {
    char buffer[64];
    Status status = 0;
    int n = Xutf8LookupString(inputContext_.get(), &event, buffer, sizeof buffer, &sym, &status);
    // On overflow n is the length needed, so the lookup is repeated with a buffer that fits.
    if (status == XBufferOverflow) {
      std::string large(static_cast<size_t>(n) + 1, '\0');
      n = Xutf8LookupString(inputContext_.get(), &event, &large[0], n + 1, &sym, &status);
      text.assign(large.data(), static_cast<size_t>(std::max(n, 0)));
    } else if (status == XLookupChars || status == XLookupBoth) {
      text.assign(buffer, static_cast<size_t>(std::max(n, 0)));
    }
    // The keysym is kept only when the lookup says it filled it.
    if (status != XLookupKeySym && status != XLookupBoth) sym = NoSymbol;
  } else {
    char buffer[32];
    const int n = XLookupString(&event, buffer, sizeof buffer, &sym, nullptr);
    // Without an input context XLookupString gives Latin-1, converted here to UTF-8.
    text = utf8::fromLatin1(std::string(buffer, static_cast<size_t>(std::max(n, 0))));
  }
  textEdit_->onKey(sym, text, event.state);
}
