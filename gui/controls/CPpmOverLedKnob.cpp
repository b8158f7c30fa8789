#include "gui/controls/CPpmOverLedKnob.h"

#include "gui/meters/OptionKnobLaw.h"

void CPpmOverLedKnob::draw(CDrawContext* context) {
  drawFrame(context, OptionKnobLaw::frame(OptionKnobLaw::kOverLed, getValueNormalized(),
                                          getNumSubPixmaps()));
}
