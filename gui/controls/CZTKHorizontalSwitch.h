#pragma once

#include "gui/toolkit/CHorizontalSwitch.h"

// The toolkit's horizontal switch, stepped one position per wheel notch.
class CZTKHorizontalSwitch : public CHorizontalSwitch {
 public:
  CZTKHorizontalSwitch(const CRect& size, CControlListener* listener, int32_t tag,
                       CBitmap* background, const CPoint& offset = CPoint(0, 0));
  CZTKHorizontalSwitch(const CRect& size, CControlListener* listener, int32_t tag,
                       int32_t subPixmaps, CCoord heightOfOneImage, int32_t maxPositions,
                       CBitmap* background, const CPoint& offset = CPoint(0, 0));

  bool onWheel(const CPoint& where, float distance, const CButtonState& buttons) override;

  bool isTypeOf(const char* className) const override;
};
