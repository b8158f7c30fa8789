#include "tools/meter/MeterReadout.h"

#include <cmath>
#include <limits>

#include "core/Templete.h"
#include "meters/PPMmeter.h"
#include "meters/RMSMeter.h"
#include "meters/VUmeter.h"

MeterReadout MeterReadout::take(Templete& effect, double fraction) {
  MeterReadout r;
  r.meterType = effect.meterType();
  for (int ch = 0; ch < 2; ++ch) {
    switch (r.meterType) {
      case 0:
        if (VUmeter* vu = effect.vuMeter()) {
          r.value[ch] = vu->readValue(fraction, VUmeter::kNeedle, ch);
          r.hold[ch] = vu->readValue(fraction, VUmeter::kHold, ch);
          r.over[ch] = vu->queryOver(ch);
        }
        break;
      case 1:
        if (RMSMeter* rms = effect.rmsMeter()) {
          r.value[ch] = rms->readValue(fraction, RMSMeter::kLevel, ch);
          r.hold[ch] = rms->readValue(fraction, RMSMeter::kHold, ch);
          r.meanSquare[ch] = rms->readValue(fraction, RMSMeter::kMeanSquare, ch);
          r.over[ch] = rms->queryOver(ch);
        }
        break;
      default:
        if (PPMmeter* ppm = effect.ppmMeter()) {
          r.value[ch] = ppm->readValue(fraction, PPMmeter::kLevel, ch);
          r.hold[ch] = ppm->readValue(fraction, PPMmeter::kHold, ch);
          r.over[ch] = ppm->queryOver(ch);
        }
        break;
    }
  }
  return r;
}

double MeterReadout::toDb(double linear) {
  if (!(linear > 0.0)) return -std::numeric_limits<double>::infinity();
  return 20.0 * std::log10(linear);
}

double MeterReadout::rmsReadingDb(double meanSquare) {
  if (!(meanSquare > 0.0)) return -std::numeric_limits<double>::infinity();
  return toDb(std::sqrt(meanSquare) * 1.4142);
}
