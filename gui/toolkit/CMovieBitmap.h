#pragma once

#include "gui/toolkit/CControl.h"
#include "gui/toolkit/IMultiBitmapControl.h"

// Shows the filmstrip frame that matches its value; no mouse handling.
class CMovieBitmap : public CControl, public IMultiBitmapControl {
 public:
  // Frame height = the view's height.
  CMovieBitmap(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
               const CPoint& offset = CPoint(0, 0));
  CMovieBitmap(const CRect& size, CControlListener* listener, int32_t tag, int32_t subPixmaps,
               CCoord heightOfOneImage, CBitmap* background, const CPoint& offset = CPoint(0, 0));

  void draw(CDrawContext* context) override;
  void setHeightOfOneImage(const CCoord& height) override;
  void setBackground(CBitmap* bitmap) override;
  const CPoint& getOffset() const { return offset_; }
  void setOffset(const CPoint& offset) { offset_ = offset; }
  // (int)(normalized value x (frames - 1) + 0.5)
  int32_t getFrameIndex() const;

  bool isTypeOf(const char* className) const override;

 protected:
  CPoint offset_;
};
