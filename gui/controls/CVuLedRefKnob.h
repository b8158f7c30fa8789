#pragma once

#include "gui/controls/CAnimKnob4.h"

// Option knob for the VU LED reference (4 settings): points at the back panel's marks.
class CVuLedRefKnob : public CAnimKnob4 {
 public:
  using CAnimKnob4::CAnimKnob4;

  void draw(CDrawContext* context) override;
};
