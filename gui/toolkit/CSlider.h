#pragma once

#include "gui/toolkit/CControl.h"

// A handle bitmap moving along one axis over `rangeHandle` pixels.
class CSlider : public CControl {
 public:
  enum Style : int32_t {
    kHorizontal = 1 << 0,
    kVertical = 1 << 1,
    kLeft = 1 << 2,
    kRight = 1 << 3,
    kTop = 1 << 4,
    kBottom = 1 << 5,
  };

  // Style kTop (16) alone is a vertical slider whose value 1 sits at the top;
  // kBottom puts 1 at the bottom, kLeft/kRight do the same horizontally.
  CSlider(const CRect& size, CControlListener* listener, int32_t tag, const CPoint& offsetHandle,
          int32_t rangeHandle, CBitmap* handle, CBitmap* background,
          const CPoint& offset = CPoint(0, 0), int32_t style = kLeft | kHorizontal);
  ~CSlider() override;

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
  bool onWheel(const CPoint& where, float distance, const CButtonState& buttons) override;

  bool isVertical() const;
  // True when value 1 lies at the top (vertical) or the right (horizontal).
  bool isInverse() const;
  int32_t getStyle() const { return style_; }
  CBitmap* getHandle() const { return handle_; }
  CCoord getHandleWidth() const;
  CCoord getHandleHeight() const;
  const CPoint& getOffsetHandle() const { return offsetHandle_; }
  CCoord getRangeHandle() const { return rangeHandle_; }
  const CPoint& getOffset() const { return offset_; }
  // The handle's rectangle for the current value (parent coordinates).
  CRect getHandleRect() const;
  void setZoomFactor(float factor) { zoomFactor_ = factor; }
  float getZoomFactor() const { return zoomFactor_; }

  bool isTypeOf(const char* className) const override;

 protected:
  // The value a pointer at `where` would give, from the handle's centre.
  float valueAt(const CPoint& where) const;

  CPoint offsetHandle_;
  CCoord rangeHandle_;
  CPoint offset_;
  int32_t style_;
  float zoomFactor_ = 10.0f;

 private:
  CBitmap* handle_;
};
