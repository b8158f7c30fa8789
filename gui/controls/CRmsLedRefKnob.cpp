#include "gui/controls/CRmsLedRefKnob.h"

#include "gui/meters/OptionKnobLaw.h"

void CRmsLedRefKnob::draw(CDrawContext* context) {
  drawFrame(context, OptionKnobLaw::frame(OptionKnobLaw::kRmsLedRef, getValueNormalized(),
                                          getNumSubPixmaps()));
}
