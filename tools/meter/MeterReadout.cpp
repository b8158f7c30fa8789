#include "tools/meter/MeterReadout.h"

#include <cmath>
#include <limits>

#include "core/Templete.h"
#include "meters/MeterEngine.h"

MeterReadout MeterReadout::take(Templete& effect, double fraction) {
  MeterReadout r;
  r.meterType = effect.meterType();
  MeterEngine* e = effect.engine(r.meterType);
  if (e == nullptr) return r;
  for (int ch = 0; ch < 2; ++ch) {
    r.value[ch] = e->readValue(fraction, MeterEngine::kLevel, ch);
    r.hold[ch] = e->readValue(fraction, MeterEngine::kHold, ch);
    r.meanSquare[ch] = e->readValue(fraction, MeterEngine::kMeanSquare, ch);
    r.over[ch] = e->queryOver(ch);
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
