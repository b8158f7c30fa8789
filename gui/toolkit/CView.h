#pragma once

#include <atomic>
#include <cstdint>

#include "gui/toolkit/CBaseObject.h"
#include "gui/toolkit/CButtonState.h"
#include "gui/toolkit/CRect.h"

class CBitmap;
class CDrawContext;
class CFrame;
class CViewContainer;
struct VstKeyCode;

// A rectangle of the view tree. Its rectangle, its mouse coordinates and its
// drawing are in the coordinates of the container that holds it.
class CView : public CBaseObject {
 public:
  explicit CView(const CRect& size);
  ~CView() override;
  CView(const CView&) = delete;
  CView& operator=(const CView&) = delete;

  virtual void draw(CDrawContext* context);
  // Draws whatever of the view lies in `updateRect`; views that draw only
  // their own rectangle need not override it.
  virtual void drawRect(CDrawContext* context, const CRect& updateRect);
  // Whether drawing the view into `context` paints every pixel of its size
  // opaquely, so that what lies under it need not be drawn first.
  virtual bool isOpaque(const CDrawContext& context) const { return false; }

  virtual CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons);
  virtual CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons);
  virtual CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons);
  virtual CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons);
  virtual CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons);
  // distance: +1 per notch away from the user. True when used.
  virtual bool onWheel(const CPoint& where, float distance, const CButtonState& buttons);
  // -1: not used.
  virtual int32_t onKeyDown(VstKeyCode& key);
  virtual int32_t onKeyUp(VstKeyCode& key);

  // Safe from any thread: only a flag.
  virtual void setDirty(bool dirty = true) { dirty_.store(dirty, std::memory_order_relaxed); }
  virtual bool isDirty() const { return dirty_.load(std::memory_order_relaxed); }
  // Marks the view's rectangle for repaint now and clears the dirty flag.
  virtual void invalid();
  void invalidRect(const CRect& rect);

  const CRect& getViewSize() const { return size_; }
  CRect& getViewSize(CRect& rect) const { return rect = size_; }
  virtual void setViewSize(const CRect& rect, bool invalidate = true);
  CCoord getWidth() const { return size_.getWidth(); }
  CCoord getHeight() const { return size_.getHeight(); }
  const CRect& getMouseableArea() const { return mouseableArea_; }
  CRect& getMouseableArea(CRect& rect) const { return rect = mouseableArea_; }
  // After this the area no longer follows setViewSize.
  void setMouseableArea(const CRect& rect);

  void setVisible(bool visible);
  bool isVisible() const { return visible_; }
  void setMouseEnabled(bool enabled) { mouseEnabled_ = enabled; }
  bool getMouseEnabled() const { return mouseEnabled_; }
  // A transparent view lets presses it does not handle through.
  void setTransparency(bool transparent) { transparent_ = transparent; }
  bool getTransparency() const { return transparent_; }

  virtual void setBackground(CBitmap* bitmap);
  CBitmap* getBackground() const { return background_; }

  CViewContainer* getParentView() const { return parent_; }
  CFrame* getFrame() const { return frame_; }
  bool isAttached() const { return frame_ != nullptr; }
  // Converts a point from this view's coordinates (its parent's) to the frame's.
  CPoint& localToFrame(CPoint& point) const;
  CPoint& frameToLocal(CPoint& point) const;

  virtual bool isContainer() const { return false; }
  virtual CView* newCopy() const { return nullptr; }
  bool isTypeOf(const char* className) const override;

  // Kept by containers as views join and leave them and the frame.
  void setParentView(CViewContainer* parent) { parent_ = parent; }
  virtual void setFrame(CFrame* frame) { frame_ = frame; }

 protected:
  CRect size_;
  CRect mouseableArea_;

 private:
  std::atomic<bool> dirty_{false};
  bool visible_ = true;
  bool mouseEnabled_ = true;
  bool transparent_ = false;
  bool customMouseArea_ = false;
  CBitmap* background_ = nullptr;
  CViewContainer* parent_ = nullptr;
  CFrame* frame_ = nullptr;
};
