/*
 * Turns the attack, hold and return parameters into milliseconds and per-sample values at the
 * current rate. Both are kept: formatTime shows the milliseconds, and recomputeTimes rebuilds the
 * coefficients from them after a rate change. coefficients() reads the per-sample values for each
 * block.
 */
#include "meters/QuasiPeakEngine.h"

#include "meters/MeterDisplay.h"
#include "meters/MeterTime.h"

void QuasiPeakEngine::setTime(Time which, float v) {
  const double rate = metertime::usableRate(sampleRate_.load());
  // Attack takes its milliseconds from its own table; hold and return share timeMsForStep.
  const int step = metertime::stepTruncSingle(v);
  switch (which) {
    case Time::kAttack: {
      const double ms = metertime::attackMsForStep(step);
      attackMs_.store(ms);
      attackCoefficient_.store(metertime::attackCoefficient(rate, ms));
      break;
    }
    case Time::kHold: {
      const double ms = metertime::timeMsForStep(step);
      holdTimeMs_.store(ms);
      holdLength_.store(metertime::lengthInSamples(rate, ms));
      break;
    }
    case Time::kReturn: {
      const double ms = metertime::timeMsForStep(step);
      returnMs_.store(ms);
      returnCoefficient_.store(metertime::returnCoefficient(rate, ms));
      break;
    }
  }
}

void QuasiPeakEngine::formatTime(Time which, char* text) const {
  switch (which) {
    case Time::kAttack:
      // Attack is rounded to whole milliseconds, so 9.6 shows as 10 ms. Hold and return show as
      // seconds with two decimals, so 1500 shows as 1.50 s.
      formatMeterValue(static_cast<int>(attackMs_.load() + 0.5), 0, "ms", text);
      break;
    case Time::kHold: formatMeterValue(holdTimeMs_.load() * 0.001, 2, "s", text); break;
    case Time::kReturn: formatMeterValue(returnMs_.load() * 0.001, 2, "s", text); break;
  }
}

// Uses the stored milliseconds rather than the parameters, so it must run after any sample-rate
// change.
void QuasiPeakEngine::recomputeTimes() {
  const double rate = metertime::usableRate(sampleRate_.load());
  attackCoefficient_.store(metertime::attackCoefficient(rate, attackMs_.load()));
  returnCoefficient_.store(metertime::returnCoefficient(rate, returnMs_.load()));
  holdLength_.store(metertime::lengthInSamples(rate, holdTimeMs_.load()));
}
