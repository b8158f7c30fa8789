#pragma once

#include "gui/controls/CAnimKnob4.h"

// Option knob for the PPM over count (10 settings): points at the back panel's marks.
class CPpmOverLedKnob : public CAnimKnob4 {
 public:
  using CAnimKnob4::CAnimKnob4;

  void draw(CDrawContext* context) override;
};
