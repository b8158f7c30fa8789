#pragma once

#include <vector>

#include "gui/toolkit/CColor.h"
#include "gui/toolkit/CView.h"

// Holds child views, draws them bottom first and hands them mouse events
// top first. Children are in coordinates relative to the container's top-left.
class CViewContainer : public CView {
 public:
  explicit CViewContainer(const CRect& size, CFrame* frame = nullptr,
                          CBitmap* background = nullptr);
  ~CViewContainer() override;

  // Takes over the caller's reference; the view goes on top.
  virtual bool addView(CView* view);
  // Invalidates and detaches; forgets when asked (the caller may otherwise
  // keep the view and add it again later).
  virtual bool removeView(CView* view, bool withForget = true);
  virtual bool removeAll(bool withForget = true);
  bool isChild(CView* view) const;
  int32_t getNbViews() const { return static_cast<int32_t>(children_.size()); }
  CView* getView(int32_t index) const;

  void setBackgroundOffset(const CPoint& offset) { backgroundOffset_ = offset; }
  const CPoint& getBackgroundOffset() const { return backgroundOffset_; }
  void setBackgroundColor(const CColor& color) { backgroundColor_ = color; }
  const CColor& getBackgroundColor() const { return backgroundColor_; }

  void draw(CDrawContext* context) override;
  void drawRect(CDrawContext* context, const CRect& updateRect) override;
  // Its background bitmap covers it, or it fills itself with an opaque colour.
  bool isOpaque(const CDrawContext& context) const override;
  // Draws the background only (in the container's own coordinates).
  virtual void drawBackgroundRect(CDrawContext* context, const CRect& rect);

  CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
  bool onWheel(const CPoint& where, float distance, const CButtonState& buttons) override;

  // The topmost child that would receive a press at `where` (parent coordinates).
  CView* getViewAt(const CPoint& where) const;
  // The child that captured the mouse with a press, if any.
  CView* getMouseDownView() const { return mouseDownView_; }
  void clearMouseDownView() { mouseDownView_ = nullptr; }

  bool isContainer() const override { return true; }
  bool isTypeOf(const char* className) const override;
  void setFrame(CFrame* frame) override;
  // Marks dirty children's rectangles for repaint, recursively.
  void invalidDirtyViews();

 protected:
  bool qualifies(const CView* child, const CPoint& local) const;

  std::vector<CView*> children_;

 private:
  CPoint backgroundOffset_;
  CColor backgroundColor_ = kBlackCColor;
  CView* mouseDownView_ = nullptr;
};
