#pragma once

#include "gui/controls/CZTKHintControl.h"
#include "gui/controls/CZTKKickButton.h"

// A kick button that shows its hint while the mouse is over it.
class CZTKKickButtonH : public CZTKKickButton, public CZTKHintControl {
 public:
  CZTKKickButtonH(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                  const CPoint& offset = CPoint(0, 0));
  CZTKKickButtonH(const CRect& size, CControlListener* listener, int32_t tag,
                  CCoord heightOfOneImage, CBitmap* background,
                  const CPoint& offset = CPoint(0, 0));

  CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons) override;

  bool isTypeOf(const char* className) const override;
};
