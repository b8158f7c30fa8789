/*
 * Declares a push button that is both a control and a multi-bitmap control. One constructor takes
 * only the bitmap, the other also the height of one image. It handles mouse down, move and up,
 * draws itself, answers the class-name check and exposes its bitmap offset.
 */
#pragma once

#include "gui/toolkit/CControl.h"
#include "gui/toolkit/IMultiBitmapControl.h"

// A push button: max while held, min when released. Two pictures stacked.
class CKickButton : public CControl, public IMultiBitmapControl {
 public:
  CKickButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
              const CPoint& offset = CPoint(0, 0));
  // Unlike the first constructor, this one is given the height of one image directly.
  CKickButton(const CRect& size, CControlListener* listener, int32_t tag, CCoord heightOfOneImage,
              CBitmap* background, const CPoint& offset = CPoint(0, 0));

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
  void setHeightOfOneImage(const CCoord& height) override;
  const CPoint& getOffset() const { return offset_; }

  bool isTypeOf(const char* className) const override;

 protected:
  // Bitmap offset returned by getOffset.
  CPoint offset_;
};
