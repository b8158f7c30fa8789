#pragma once

#include "gui/toolkit/CAnimKnob.h"

// A filmstrip knob dragged linearly: right and up both raise the value,
// dragRange x 1000 pixels of travel for the whole range, fineFactor times
// more with Shift. Shift pressed or released mid-drag changes only the speed.
class CAnimKnob4 : public CAnimKnob {
 public:
  // The frame count drawn with is bitmap height / frame height.
  CAnimKnob4(const CRect& size, CControlListener* listener, int32_t tag, int32_t subPixmaps,
             CCoord bitmapWidth, CCoord heightOfOneImage, CBitmap* background,
             const CPoint& offset = CPoint(0, 0));

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
  bool onWheel(const CPoint& where, float distance, const CButtonState& buttons) override;

  void setDragRange(float range) { dragRange_ = range; }
  float getDragRange() const { return dragRange_; }
  void setFineFactor(float factor) { fineFactor_ = factor; }
  float getFineFactor() const { return fineFactor_; }
  void setWheelStep(float step) { wheelStep_ = step; }
  float getWheelStep() const { return wheelStep_; }
  void setFineWheelFactor(float factor) { fineWheelFactor_ = factor; }
  float getFineWheelFactor() const { return fineWheelFactor_; }
  CCoord getBitmapWidth() const { return bitmapWidth_; }

  bool isTypeOf(const char* className) const override;

 protected:
  // Draws filmstrip frame `frame` (clamped to the strip) and marks the knob clean.
  void drawFrame(CDrawContext* context, int32_t frame);

 private:
  CCoord bitmapWidth_;
  CPoint dragStart_;
  float dragBase_ = 0.0f;
  int32_t dragButtons_ = 0;
  float dragPixels_ = 1000.0f;
  float perPixel_ = 0.001f;
  float dragRange_ = 1.0f;
  float fineFactor_ = 5.0f;
  float wheelStep_ = 0.01f;
  float fineWheelFactor_ = 0.1f;
};
