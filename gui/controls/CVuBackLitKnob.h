#pragma once

#include "gui/controls/CAnimKnob4.h"

// Option knob for the VU back light (5 settings, middle of the sweep): points at the back panel's
// marks.
class CVuBackLitKnob : public CAnimKnob4 {
 public:
  using CAnimKnob4::CAnimKnob4;

  void draw(CDrawContext* context) override;
};
