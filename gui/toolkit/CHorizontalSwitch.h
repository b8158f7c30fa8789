/*
 * Declares a switch that picks a position from where the pointer lies across a row of images,
 * during a press and the drag that follows it.
 */
#pragma once

#include "gui/toolkit/CMovieBitmap.h"

// A row of positions: a press selects the one under the pointer.
class CHorizontalSwitch : public CMovieBitmap {
 public:
  CHorizontalSwitch(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                    const CPoint& offset = CPoint(0, 0));
  CHorizontalSwitch(const CRect& size, CControlListener* listener, int32_t tag, int32_t subPixmaps,
                    CCoord heightOfOneImage, int32_t maxPositions, CBitmap* background,
                    const CPoint& offset = CPoint(0, 0));

  CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;

  bool isTypeOf(const char* className) const override;

 private:
  // Turns a point, in the same coordinates as the view's size, into an index and a value; press
  // and drag share it.
  void select(const CPoint& where);
};
