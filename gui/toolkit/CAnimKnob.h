#pragma once

#include "gui/toolkit/CKnob.h"
#include "gui/toolkit/IMultiBitmapControl.h"

// A knob drawn from a filmstrip.
class CAnimKnob : public CKnob, public IMultiBitmapControl {
 public:
  // Frame height = the view's height.
  CAnimKnob(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
            const CPoint& offset = CPoint(0, 0));
  CAnimKnob(const CRect& size, CControlListener* listener, int32_t tag, int32_t subPixmaps,
            CCoord heightOfOneImage, CBitmap* background, const CPoint& offset = CPoint(0, 0));

  void draw(CDrawContext* context) override;
  void setHeightOfOneImage(const CCoord& height) override;
  void setBackground(CBitmap* bitmap) override;

  bool isTypeOf(const char* className) const override;
};
