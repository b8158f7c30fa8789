/*
 * Roots the view tree in a native window and turns platform callbacks into view events, hover
 * tracking and repaints. Mouse callbacks update the chain of views under the pointer, dispatch
 * into the container, and update the chain again where the handler may have changed the views.
 * Each entry point holds a reference on the frame, so a handler that closes the editor cannot free
 * it mid-call. idle delivers window events, refreshes a stale hover chain, invalidates dirty views
 * and asks the window to paint; invalid areas collect in a region that drawInvalid clears as it
 * draws.
 */
#include "gui/toolkit/CFrame.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "gui/toolkit/CDrawContext.h"
#include "gui/toolkit/IPlatformFrame.h"

CFrame::CFrame(const CRect& size, VSTGUIEditorInterface* editor)
    : CViewContainer(CRect(0, 0, size.getWidth(), size.getHeight())), editor_(editor) {
  // The root reports itself as its own frame.
  CView::setFrame(this);
}

CFrame::~CFrame() {
  // An empty chain sends the exits and releases the hover references before the children are
  // removed.
  setHoverChain({}, CPoint(), 0);
  removeAll(true);
  delete platformFrame_;
}

bool CFrame::open(void* parent) {
  // Fails if already open or without a parent; a failed create leaves the frame closed.
  if (platformFrame_ != nullptr || parent == nullptr) return false;
  platformFrame_ = IPlatformFrame::create(this, size_, parent, scale_);
  if (platformFrame_ == nullptr) return false;
  invalid();
  return true;
}

bool CFrame::openOn(IPlatformFrame* platformFrame) {
  if (platformFrame_ != nullptr || platformFrame == nullptr) return false;
  platformFrame_ = platformFrame;
  invalid();
  return true;
}

void CFrame::close() {
  setHoverChain({}, CPoint(), 0);
  removeAll(true);
  // The window may be delivering the event that led here: it goes when
  // its event loop has returned.
  if (inPlatformEvents_) {
    closedPlatformFrame_ = platformFrame_;
  } else {
    delete platformFrame_;
  }
  platformFrame_ = nullptr;
  // forget may destroy the frame, so nothing touches members after it.
  forget();
}

void* CFrame::getSystemWindow() const {
  return platformFrame_ != nullptr ? platformFrame_->getNativeHandle() : nullptr;
}

void CFrame::idle() {
  remember();  // a view may close the editor from an event handler
  if (platformFrame_ != nullptr) {
    inPlatformEvents_ = true;
    platformFrame_->processEvents();
    inPlatformEvents_ = false;
    // A window closed during event delivery is destroyed only here, once processEvents has
    // returned.
    delete closedPlatformFrame_;
    closedPlatformFrame_ = nullptr;
  }
  if (hoverStale_) {
    hoverStale_ = false;
    // Views shown or hidden under a still pointer (a meter switch by the
    // host or by a click) get their enter and exit now, not at the next move.
    if (pointerInside_ && !hasMouseCapture()) updateHover(pointer_, CButtonState(0));
  }
  // A dirty frame repaints whole; invalid also clears its dirty flag.
  if (isDirty()) invalid();
  invalidDirtyViews();
  if (platformFrame_ != nullptr) platformFrame_->paintInvalid();
  forget();
}

uint32_t CFrame::getTicks() const {
  using namespace std::chrono;
  return static_cast<uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool CFrame::setSize(CCoord width, CCoord height) {
  if (width <= 0 || height <= 0) return false;
  setViewSize(CRect(0, 0, width, height));
  return true;
}

void CFrame::setScale(double scale) {
  if (!(scale > 0)) return;
  scale_ = scale;
  if (platformFrame_ != nullptr) platformFrame_->setScale(scale);
  invalid();
}

double CFrame::getScale() const {
  return platformFrame_ != nullptr ? platformFrame_->getScale() : scale_;
}

void CFrame::setViewSize(const CRect& rect, bool invalidate) {
  // The frame always sits at 0,0: only width and height are kept, and an unchanged size returns
  // before touching the window.
  const CRect normalized(0, 0, rect.getWidth(), rect.getHeight());
  if (normalized == size_) return;
  size_ = mouseableArea_ = normalized;
  if (platformFrame_ != nullptr) platformFrame_->setSize(size_);
  invalid();
}

void CFrame::invalidRect(const CRect& rect) {
  CRect r(rect);
  // Example: a rect from -10,-10 to 50,50 on a 400x300 frame becomes 0,0 to 50,50; a rect wholly
  // outside is dropped.
  r.bound(size_);
  if (r.isEmpty()) return;
  invalid_.add(r);
  if (platformFrame_ != nullptr) platformFrame_->invalidRect(r);
}

void CFrame::invalid() {
  setDirty(false);
  invalidRect(size_);
}

void CFrame::drawInvalid(CDrawContext* context, const CRect& rect) {
  CRect r(rect);
  r.bound(size_);
  if (r.isEmpty() || context == nullptr) return;
  // Drawing starts at the root with a zero offset and a clip of only the requested area.
  context->setOffset(CPoint(0, 0));
  context->setClipRect(r);
  drawRect(context, r);
  // What is left invalid elsewhere stays for the next repaint.
  invalid_.removeWithin(r);
}

void CFrame::platformDrawRect(CDrawContext* context, const CRect& rect) {
  drawInvalid(context, rect);
}

void CFrame::onViewRemoved(CView* view) {
  if (focusView_ == view) focusView_ = nullptr;
  // True for the removed view itself and for anything nested in it, found by walking up the
  // parents.
  auto inside = [view](CView* v) {
    for (CView* p = v; p != nullptr; p = p->getParentView())
      if (p == view) return true;
    return false;
  };
  std::vector<CView*> kept;
  std::vector<CView*> gone;
  // Views that leave the chain keep their reference until their exit has been sent, and are
  // forgotten after that.
  for (CView* v : hoverChain_) (inside(v) ? gone : kept).push_back(v);
  hoverChain_.swap(kept);
  if (focusView_ != nullptr && inside(focusView_)) focusView_ = nullptr;
  hoverStale_ = true;
  // The pointer leaves what goes: a view that kept its hovered look and hint
  // would show them when it comes back, wherever the pointer is by then.
  for (CView* v : gone) {
    CPoint p(pointer_);
    v->frameToLocal(p);
    v->onMouseExited(p, CButtonState(0));
  }
  for (CView* v : gone) v->forget();
}

bool CFrame::addView(CView* view) {
  const bool added = CViewContainer::addView(view);
  if (added) hoverStale_ = true;
  return added;
}

void CFrame::setHoverChain(std::vector<CView*> chain, const CPoint& where,
                           const CButtonState& buttons) {
  std::vector<CView*> old;
  old.swap(hoverChain_);
  // New views are remembered before old ones are released, so a view in both chains never loses
  // its last reference.
  for (CView* v : chain) v->remember();
  hoverChain_ = chain;
  for (CView* v : old) {
    // Only views still attached to this frame are notified; a view in both chains gets neither an
    // exit nor an enter.
    if (std::find(chain.begin(), chain.end(), v) == chain.end() && v->getFrame() == this) {
      CPoint p(where);
      v->frameToLocal(p);
      v->onMouseExited(p, buttons);
    }
  }
  for (CView* v : chain) {
    if (std::find(old.begin(), old.end(), v) == old.end() && v->getFrame() == this) {
      CPoint p(where);
      v->frameToLocal(p);
      v->onMouseEntered(p, buttons);
    }
  }
  for (CView* v : old) v->forget();
}

void CFrame::updateHover(const CPoint& where, const CButtonState& buttons) {
  pointer_ = where;
  pointerInside_ = true;
  // While a view holds the mouse, the chain stays as it is and only the pointer position is
  // recorded.
  if (hasMouseCapture()) return;
  hoverStale_ = false;
  std::vector<CView*> chain;
  CPoint p(where);  // in the coordinates of `container`'s parent
  const CViewContainer* container = this;
  // Descends from the frame through the view under the point at each level, stopping at a
  // non-container or an empty spot.
  while (CView* child = container->getViewAt(p)) {
    chain.push_back(child);
    if (!child->isContainer()) break;
    // Shifts the point into the coordinates the child container searches in; for the frame itself
    // the shift is 0,0.
    p.offset(-container->getViewSize().left, -container->getViewSize().top);
    container = static_cast<const CViewContainer*>(child);
  }
  setHoverChain(std::move(chain), where, buttons);
}

CMouseEventResult CFrame::platformOnMouseDown(CPoint& where, const CButtonState& buttons) {
  remember();
  updateHover(where, buttons);
  CPoint p(where);
  const CMouseEventResult result = onMouseDown(p, buttons);
  forget();
  return result;
}

CMouseEventResult CFrame::platformOnMouseMoved(CPoint& where, const CButtonState& buttons) {
  remember();
  // Hover is refreshed before dispatch, so views get their enter first, and again after it, since
  // the handler may have changed the views under the pointer.
  updateHover(where, buttons);
  CPoint p(where);
  const CMouseEventResult result = onMouseMoved(p, buttons);
  updateHover(where, buttons);
  forget();
  return result;
}

CMouseEventResult CFrame::platformOnMouseUp(CPoint& where, const CButtonState& buttons) {
  remember();
  CPoint p(where);
  const CMouseEventResult result = onMouseUp(p, buttons);
  // Hover is updated only after the release, since capture held the chain fixed during the drag.
  updateHover(where, buttons);
  forget();
  return result;
}

CMouseEventResult CFrame::platformOnMouseExited(CPoint& where, const CButtonState& buttons) {
  // When a drag leaves the window, the capturing view keeps its hover until the release.
  if (hasMouseCapture()) return kMouseEventHandled;
  pointerInside_ = false;
  remember();
  setHoverChain({}, where, buttons);
  forget();
  return kMouseEventHandled;
}

bool CFrame::platformOnWheel(const CPoint& where, float distance, const CButtonState& buttons) {
  if (hasMouseCapture()) return false;
  remember();
  const bool used = onWheel(where, distance, buttons);
  // A wheel notch on the selector may have switched the views under the pointer.
  updateHover(where, CButtonState(buttons.getModifierState()));
  forget();
  return used;
}

int32_t CFrame::onKeyDown(VstKeyCode& key) {
  // Keys go only to the focus view; -1 means unhandled, which the platform callbacks turn into
  // false.
  return focusView_ != nullptr ? focusView_->onKeyDown(key) : -1;
}

int32_t CFrame::onKeyUp(VstKeyCode& key) {
  return focusView_ != nullptr ? focusView_->onKeyUp(key) : -1;
}

bool CFrame::platformOnKeyDown(VstKeyCode& key) { return onKeyDown(key) != -1; }

bool CFrame::platformOnKeyUp(VstKeyCode& key) { return onKeyUp(key) != -1; }

bool CFrame::isTypeOf(const char* className) const {
  return (className != nullptr && std::strcmp(className, "CFrame") == 0) ||
         CViewContainer::isTypeOf(className);
}
