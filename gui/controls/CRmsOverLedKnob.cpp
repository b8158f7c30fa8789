#include "gui/controls/CRmsOverLedKnob.h"

#include "gui/meters/OptionKnobLaw.h"

void CRmsOverLedKnob::draw(CDrawContext* context) {
  drawFrame(context, OptionKnobLaw::frame(OptionKnobLaw::kRmsOverLed, getValueNormalized(),
                                          getNumSubPixmaps()));
}
