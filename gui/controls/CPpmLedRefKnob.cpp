#include "gui/controls/CPpmLedRefKnob.h"

#include "gui/meters/OptionKnobLaw.h"

void CPpmLedRefKnob::draw(CDrawContext* context) {
  drawFrame(context,
            OptionKnobLaw::frame(OptionKnobLaw::kLedRef, getValueNormalized(), getNumSubPixmaps()));
}
