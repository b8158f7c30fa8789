#pragma once

#include "gui/controls/CAnimKnob4.h"

// Option knob for the RMS LED reference (7 settings): points at the back panel's marks.
class CRmsLedRefKnob : public CAnimKnob4 {
 public:
  using CAnimKnob4::CAnimKnob4;

  void draw(CDrawContext* context) override;
};
