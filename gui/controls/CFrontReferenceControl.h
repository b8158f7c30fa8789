#pragma once

#include <string>

#include "gui/controls/CAnimKnob4.h"
#include "gui/controls/CZTKActiveControl.h"
#include "gui/controls/CZTKHintControl.h"

// The click-and-drag area over a meter face that sets the reference level:
// its caption picture and the level's text, shown only while active.
class CFrontReferenceControl : public CAnimKnob4, public CZTKHintControl, public CZTKActiveControl {
 public:
  CFrontReferenceControl(const CRect& size, CControlListener* listener, int32_t tag,
                         int32_t subPixmaps, CCoord bitmapWidth, CCoord heightOfOneImage,
                         CBitmap* background, const CPoint& offset = CPoint(0, 0));

  // The level's text, drawn right of the caption (UTF-8, copied).
  void setText(const char* text);
  const char* getText() const { return text_.c_str(); }

  void setActive(int active) override;

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
  bool onWheel(const CPoint& where, float distance, const CButtonState& buttons) override;
  CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons) override;

  bool isTypeOf(const char* className) const override;

 private:
  std::string text_;
};
