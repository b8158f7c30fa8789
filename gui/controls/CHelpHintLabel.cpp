/*
 * Text label that shows help for the control under the mouse. hintText maps a parameter tag, its
 * value and a zone to a fixed string. showHint and clearHint set that string or an empty one and
 * mark the label for redraw.
 */
#include "gui/controls/CHelpHintLabel.h"

#include <cstring>

#include "base/MeterType.h"
#include "base/ParameterIndex.h"
#include "base/ParameterRanges.h"

namespace {

// Indexed by meter type: 0 VU, 1 RMS, 2 PPM.
const char* const kMeterChange[] = {
    "Changes current meter to VU",
    "Changes current meter to RMS",
    "Changes current meter to PPM",
};

}  // namespace

CHelpHintLabel::CHelpHintLabel(const CRect& size, const char* text, CBitmap* background,
                               int32_t style)
    : CTextLabel(size, text, background, style) {}

const char* CHelpHintLabel::hintText(int32_t tag, float value, int zone) {
  switch (tag) {
    case params::kProcess: return "Activates the Trim and FILTERS";
    case params::kTrim:
    case params::kTrimText: return "Click PROCESS to activate the Trim";
    case params::kMeter: {
      const MeterType shown = shownMeterType(value);
      // Zones 0 and 1 name the meter one step back or forward from the one shown; the result
      // indexes kMeterChange, so stepMeterType must return 0..2.
      if (zone == 0) return kMeterChange[static_cast<int>(stepMeterType(shown, -1))];
      if (zone == 1) return kMeterChange[static_cast<int>(stepMeterType(shown, 1))];
      return "";
    }
    // Toggle hints name what a click would do: on gives the hide or close text, off gives the show
    // or open text.
    case params::kStrips: return ranges::onOff(value) != 0 ? "Hides Strips" : "Shows Strips";
    case params::kShowFlt:
      return ranges::onOff(value) != 0 ? "Closes FILTERS editor" : "Opens FILTERS editor";
    case params::kProcFlt:
    case params::kHPStat:
    case params::kHPSlope:
    case params::kHPFreq:
    case params::kLPStat:
    case params::kLPSlope:
    case params::kLPFreq:
    case params::kHighPassReadout:
    // Returned whatever PROCESS is set to, since the value is not read for these tags.
    case params::kLowPassReadout: return "Click PROCESS to activate FILTERS";
    case params::kShowLbl:
      return ranges::onOff(value) != 0 ? "Closes LABEL editor" : "Opens LABEL editor";
    case params::kRmsReference: return "Click and drag to adjust RMS reference level";
    case params::kVuReference: return "Click and drag to adjust VU reference level";
    case params::kPpmReference: return "Click and drag to adjust PPM reference level";
    case params::kManual: return "Click to open the manual";
    // Unknown tags give an empty string, which showHint then shows as a blank label.
    default: return "";
  }
}

void CHelpHintLabel::showHint(int32_t tag, float value, int zone) {
  setText(hintText(tag, value, zone));
  setDirty(true);
}

void CHelpHintLabel::clearHint() {
  setText("");
  setDirty(true);
}

bool CHelpHintLabel::isTypeOf(const char* className) const {
  return (className != nullptr && std::strcmp(className, "CHelpHintLabel") == 0) ||
         CTextLabel::isTypeOf(className);
}
