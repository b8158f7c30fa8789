#pragma once

#include "gui/controls/CZTKOnOffButtonAH.h"

// The filter-section switch: its picture also tells whether the section
// can act. Frames, stacked: off; on but inactive (Process off); on and active.
class StripActiveButton : public CZTKOnOffButtonAH {
 public:
  StripActiveButton(const CRect& size, CControlListener* listener, int32_t tag,
                    CBitmap* background);

  void draw(CDrawContext* context) override;
  void setActive(int active) override;
  // 0 off, 1 on while inactive, 2 on and active.
  int getFrameIndex() const;

  bool isTypeOf(const char* className) const override;
};
