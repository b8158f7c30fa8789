/*
 * Implements the base view. It has a size, a mouse area that follows the size until set
 * explicitly, visibility, and a reference-counted background bitmap. Default handlers reject all
 * input. To repaint, a view converts its rectangle to frame coordinates by adding each enclosing
 * container's top-left, then passes it to the frame.
 */
#include "gui/toolkit/CView.h"

#include <cstring>

#include "gui/toolkit/CBitmap.h"
#include "gui/toolkit/CFrame.h"
#include "gui/toolkit/CViewContainer.h"

// The mouse area starts equal to the view's size.
CView::CView(const CRect& size) : size_(size), mouseableArea_(size) {}

CView::~CView() {
  // Releases the reference taken by setBackground.
  if (background_ != nullptr) background_->forget();
}

void CView::draw(CDrawContext* context) {
  if (background_ != nullptr) background_->draw(context, size_);
  setDirty(false);
}

// The default ignores the update rectangle and draws the whole view.
void CView::drawRect(CDrawContext* context, const CRect& updateRect) { draw(context); }

CMouseEventResult CView::onMouseDown(CPoint&, const CButtonState&) {
  return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseUp(CPoint&, const CButtonState&) {
  return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseMoved(CPoint&, const CButtonState&) {
  return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseEntered(CPoint&, const CButtonState&) {
  return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseExited(CPoint&, const CButtonState&) {
  return kMouseEventNotImplemented;
}
bool CView::onWheel(const CPoint&, float, const CButtonState&) { return false; }
int32_t CView::onKeyDown(VstKeyCode&) { return -1; }
int32_t CView::onKeyUp(VstKeyCode&) { return -1; }

void CView::invalid() {
  // The dirty flag is cleared because the repaint is requested now.
  setDirty(false);
  invalidRect(size_);
}

void CView::invalidRect(const CRect& rect) {
  // Detached or hidden views request no repaint.
  if (frame_ == nullptr || !visible_) return;
  CPoint topLeft(rect.left, rect.top);
  // Only the top-left needs converting; the width and height do not change between coordinate
  // systems.
  localToFrame(topLeft);
  frame_->invalidRect(CRect(topLeft, rect.getWidth(), rect.getHeight()));
}

void CView::setViewSize(const CRect& rect, bool invalidate) {
  if (rect == size_) return;
  // The old area is invalidated before size_ changes, so the pixels left behind repaint too.
  if (invalidate) invalid();
  size_ = rect;
  if (!customMouseArea_) mouseableArea_ = rect;
  setDirty(true);
}

void CView::setMouseableArea(const CRect& rect) {
  mouseableArea_ = rect;
  customMouseArea_ = true;
}

void CView::setVisible(bool visible) {
  if (visible_ == visible) return;
  // Invalidates while still visible, since invalidRect does nothing once visible_ is false;
  // showing only marks dirty.
  if (visible_) invalid();
  visible_ = visible;
  if (visible_) setDirty(true);
}

void CView::setBackground(CBitmap* bitmap) {
  // Remembering before forgetting keeps a bitmap alive when it is set again as its own
  // replacement.
  if (bitmap != nullptr) bitmap->remember();
  if (background_ != nullptr) background_->forget();
  background_ = bitmap;
  setDirty(true);
}

CPoint& CView::localToFrame(CPoint& point) const {
  // Adds each container's top-left up to, but not including, the frame: a view in a container at
  // (10,20), itself in one at (5,5) in the frame, maps (1,1) to (16,26).
  for (const CViewContainer* c = parent_; c != nullptr && c != static_cast<const CView*>(frame_);
       c = c->getParentView()) {
    point.offset(c->getViewSize().left, c->getViewSize().top);
  }
  return point;
}

CPoint& CView::frameToLocal(CPoint& point) const {
  for (const CViewContainer* c = parent_; c != nullptr && c != static_cast<const CView*>(frame_);
       c = c->getParentView()) {
    // Undoes localToFrame by subtracting the same offsets along the same chain.
    point.offset(-c->getViewSize().left, -c->getViewSize().top);
  }
  return point;
}

bool CView::isTypeOf(const char* className) const {
  return (className != nullptr && std::strcmp(className, "CView") == 0) ||
         CBaseObject::isTypeOf(className);
}
