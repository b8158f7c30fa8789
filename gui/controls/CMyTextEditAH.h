#pragma once

#include "gui/controls/CMyTextEdit.h"
#include "gui/controls/CZTKActiveControl.h"
#include "gui/controls/CZTKHintControl.h"

// A text edit that is inert while inactive (its hint then says how to make
// it work); becoming inactive cancels an open field.
class CMyTextEditAH : public CMyTextEdit, public CZTKHintControl, public CZTKActiveControl {
 public:
  CMyTextEditAH(const CRect& size, CControlListener* listener, int32_t tag, const char* text,
                CBitmap* background, bool usePluginFont = false);

  void setActive(int active) override;

  CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
  bool onWheel(const CPoint& where, float distance, const CButtonState& buttons) override;
  CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons) override;
  bool isTypeOf(const char* className) const override;
};
