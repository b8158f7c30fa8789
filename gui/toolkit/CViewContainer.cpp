/*
 * Keeps an ordered list of child views, paints them from first to last, and offers mouse presses,
 * moves and wheel turns to them from last to first, with points shifted by the container's
 * top-left. Painting saves the context's offset and clip, shifts both into the container, skips
 * children that a topmost opaque child fully hides, and then restores both. A press that a child
 * handles makes that child the capture view, and later moves and the release go to it alone until
 * it lets go or is removed. Calls to remember and forget around each handler keep a child alive
 * while it runs.
 */
#include "gui/toolkit/CViewContainer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gui/toolkit/CBitmap.h"
#include "gui/toolkit/CDrawContext.h"
#include "gui/toolkit/CFrame.h"

CViewContainer::CViewContainer(const CRect& size, CFrame* frame, CBitmap* background)
    : CView(size) {
  if (background != nullptr) setBackground(background);
}

// Forgets every child, giving back the reference that each one handed over in addView.
CViewContainer::~CViewContainer() { removeAll(true); }

// Fails on null and on a view already held, so a child never appears twice. The frame is pushed
// down so that a container added here passes it on to its own children through setFrame.
bool CViewContainer::addView(CView* view) {
  if (view == nullptr || isChild(view)) return false;
  children_.push_back(view);
  view->setParentView(this);
  view->setFrame(getFrame());
  view->setDirty(true);
  return true;
}

bool CViewContainer::removeView(CView* view, bool withForget) {
  auto it = std::find(children_.begin(), children_.end(), view);
  if (it == children_.end()) return false;
  // Invalidated while it still has its parent and frame, before either link is cut.
  view->invalid();
  if (getFrame() != nullptr) getFrame()->onViewRemoved(view);
  // A removed capture view must not receive the release or later moves.
  if (mouseDownView_ == view) mouseDownView_ = nullptr;
  children_.erase(it);
  view->setFrame(nullptr);
  view->setParentView(nullptr);
  // Done last; the view is not touched after this.
  if (withForget) view->forget();
  return true;
}

// Removes from the back, so each removal erases the vector's last element.
bool CViewContainer::removeAll(bool withForget) {
  while (!children_.empty()) removeView(children_.back(), withForget);
  return true;
}

bool CViewContainer::isChild(CView* view) const {
  return view != nullptr && std::find(children_.begin(), children_.end(), view) != children_.end();
}

CView* CViewContainer::getView(int32_t index) const {
  // A negative or too large index gives null.
  return index >= 0 && index < getNbViews() ? children_[static_cast<size_t>(index)] : nullptr;
}

void CViewContainer::setFrame(CFrame* frame) {
  CView::setFrame(frame);
  for (CView* child : children_) child->setFrame(frame);
}

// Paints all of the container, using its own rectangle in parent coordinates as the update area.
void CViewContainer::draw(CDrawContext* context) { drawRect(context, size_); }

void CViewContainer::drawBackgroundRect(CDrawContext* context, const CRect& rect) {
  // Fills the whole container whatever `rect` is; the clip already set on the context limits which
  // pixels change.
  const CRect own(0, 0, getWidth(), getHeight());
  if (getBackground() != nullptr) {
    getBackground()->draw(context, own, backgroundOffset_);
  } else if (!getTransparency()) {
    context->setFillColor(backgroundColor_);
    context->drawRect(own, kDrawFilled);
  }
}

void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect) {
  const CPoint savedOffset = context->getOffset();
  CRect savedClip;
  context->getClipRect(savedClip);

  // The update rect arrives in parent coordinates. It is cut to the container and shifted into the
  // container's own coordinates, and the context's offset moves by the same amount so that
  // children draw in container coordinates.
  CRect local(updateRect);
  local.bound(size_);
  local.offset(-size_.left, -size_.top);
  context->setOffset(CPoint(savedOffset.x + size_.left, savedOffset.y + size_.top));
  // The clip becomes the old clip in container coordinates, cut to the update area.
  CRect clip(savedClip);
  clip.offset(-size_.left, -size_.top);
  clip.bound(local);
  context->setClipRect(clip);
  // A child that paints all of the clip hides the background and the
  // children under it (a needle's repaint lies wholly on its meter's face).
  // Only whole device pixels are wholly painted.
  const double scale = context->getScale();
  // A child edge counts only if it lands on a device pixel boundary. At scale 1.5, an edge at 2
  // maps to 3 and counts, but an edge at 3 maps to 4.5 and does not, so the background is still
  // drawn.
  auto whole = [scale](CCoord v) { return std::floor(v * scale) == v * scale; };
  // Scans from the top child down; on a match, `first` stops one past that child.
  size_t first = children_.size();
  while (first > 0) {
    const CView* child = children_[first - 1];
    const CRect& s = child->getViewSize();
    if (child->isVisible() && s.left <= clip.left && s.top <= clip.top && s.right >= clip.right &&
        s.bottom >= clip.bottom && whole(s.left) && whole(s.top) && whole(s.right) &&
        whole(s.bottom) && child->isOpaque(*context))
      break;
    --first;
  }
  // With no covering child, the background is drawn and every child is a candidate. Otherwise
  // `first` becomes the covering child's index. With three children where child 1 covers the clip,
  // the scan stops at 2, `first` becomes 1, child 0 is skipped, and children 1 and 2 are drawn.
  if (first == 0) {
    drawBackgroundRect(context, local);
  } else {
    --first;
  }

  for (size_t i = 0; i < children_.size(); ++i) {
    CView* child = children_[i];
    // Only visible children that overlap the update area are considered.
    if (!child->isVisible() || !child->getViewSize().rectOverlap(local)) continue;
    if (i < first) {
      child->setDirty(false);  // as though drawn: nothing of it shows in the clip
      continue;
    }
    // Each child is clipped to its own rectangle within the container clip, so it cannot paint
    // outside itself.
    CRect childClip(child->getViewSize());
    childClip.bound(clip);
    if (childClip.isEmpty()) continue;
    context->setClipRect(childClip);
    child->drawRect(context, local);
    child->setDirty(false);
  }

  // Restored so that the caller continues with its own offset and clip.
  context->setOffset(savedOffset);
  context->setClipRect(savedClip);
  setDirty(false);
}

bool CViewContainer::isOpaque(const CDrawContext& context) const {
  if (getBackground() != nullptr)
    return getBackground()->covers(
        context, CRect(backgroundOffset_.x, backgroundOffset_.y, backgroundOffset_.x + getWidth(),
                       backgroundOffset_.y + getHeight()));
  // Without a bitmap, the container must not be transparent, its colour alpha must be full, and
  // there must be no global fade. Colour alpha 255 at global alpha 0.5 is not opaque.
  return !getTransparency() && backgroundColor_.alpha == 255 && context.getGlobalAlpha() >= 1.0f;
}

// `local` is already in container coordinates, the same space as each child's mouseable area.
bool CViewContainer::qualifies(const CView* child, const CPoint& local) const {
  return child->isVisible() && child->getMouseEnabled() &&
         child->getMouseableArea().pointInside(local);
}

CView* CViewContainer::getViewAt(const CPoint& where) const {
  const CPoint local(where.x - size_.left, where.y - size_.top);
  // Topmost first, and transparency is not consulted, unlike in onMouseDown.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    if (qualifies(*it, local)) return *it;
  }
  return nullptr;
}

CMouseEventResult CViewContainer::onMouseDown(CPoint& where, const CButtonState& buttons) {
  const CPoint local(where.x - size_.left, where.y - size_.top);
  // A child may remove views (itself included) while handling the press.
  const std::vector<CView*> order(children_.rbegin(), children_.rend());
  for (CView* child : order) {
    // isChild skips views that an earlier child's handler removed.
    if (!isChild(child) || !qualifies(child, local)) continue;
    child->remember();
    CPoint p(local);
    const CMouseEventResult result = child->onMouseDown(p, buttons);
    // Read before forget, which may drop the last reference.
    const bool transparent = child->getTransparency();
    // Capture is taken only if the press was handled and the child is still held.
    if (result == kMouseEventHandled && isChild(child)) mouseDownView_ = child;
    child->forget();
    // A transparent child that declines lets the press fall through to the children under it. Any
    // other result ends the search, with NotImplemented reported as NotHandled.
    if ((result == kMouseEventNotHandled || result == kMouseEventNotImplemented) && transparent)
      continue;
    return result == kMouseEventNotImplemented ? kMouseEventNotHandled : result;
  }
  return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseUp(CPoint& where, const CButtonState& buttons) {
  // Capture is cleared before the call, so the release ends it whatever the child returns.
  CView* captured = mouseDownView_;
  if (captured == nullptr) return kMouseEventNotHandled;
  mouseDownView_ = nullptr;
  CPoint p(where.x - size_.left, where.y - size_.top);
  captured->remember();
  const CMouseEventResult result = captured->onMouseUp(p, buttons);
  captured->forget();
  return result;
}

CMouseEventResult CViewContainer::onMouseMoved(CPoint& where, const CButtonState& buttons) {
  CPoint p(where.x - size_.left, where.y - size_.top);
  if (CView* captured = mouseDownView_) {
    captured->remember();
    const CMouseEventResult result = captured->onMouseMoved(p, buttons);
    // Capture ends when the child declines or wants no more moves. It is left as it is if the
    // handler already changed it.
    if (result == kMouseEventNotHandled || result == kMouseEventNotImplemented ||
        result == kMouseMoveEventHandledButDontNeedMoreEvents) {
      if (mouseDownView_ == captured) mouseDownView_ = nullptr;
    }
    captured->forget();
    return result == kMouseEventNotImplemented ? kMouseEventNotHandled : result;
  }
  // With no capture this is hovering. getViewAt takes parent coordinates while `p` is in the
  // container's, and button bits are stripped from the state passed on.
  CView* child = getViewAt(where);
  if (child == nullptr) return kMouseEventNotHandled;
  child->remember();
  const CMouseEventResult result =
      child->onMouseMoved(p, CButtonState(buttons & ~CButtonState::kButtonMask));
  child->forget();
  // Every result other than handled, including handled-but-done, is reported as not handled.
  return result == kMouseEventHandled ? kMouseEventHandled : kMouseEventNotHandled;
}

bool CViewContainer::onWheel(const CPoint& where, float distance, const CButtonState& buttons) {
  const CPoint local(where.x - size_.left, where.y - size_.top);
  const std::vector<CView*> order(children_.rbegin(), children_.rend());
  for (CView* child : order) {
    if (!isChild(child) || !qualifies(child, local)) continue;
    child->remember();
    const bool used = child->onWheel(local, distance, buttons);
    const bool transparent = child->getTransparency();
    child->forget();
    // The search stops at the first child that uses the turn, or at the first non-transparent
    // child that does not.
    if (used) return true;
    if (!transparent) return false;
  }
  return false;
}

void CViewContainer::invalidDirtyViews() {
  for (CView* child : children_) {
    if (!child->isVisible()) continue;
    // Containers recurse even when clean, since a clean container can still hold dirty children.
    if (child->isContainer()) {
      if (child->isDirty()) child->invalid();
      static_cast<CViewContainer*>(child)->invalidDirtyViews();
    } else if (child->isDirty()) {
      child->invalid();
    }
  }
}

bool CViewContainer::isTypeOf(const char* className) const {
  // A null name falls through to CView::isTypeOf.
  return (className != nullptr && std::strcmp(className, "CViewContainer") == 0) ||
         CView::isTypeOf(className);
}
