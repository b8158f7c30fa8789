#include "base/ParameterRanges.h"

#include <cmath>

#include "base/BoundedText.h"
#include "base/NumberText.h"

namespace ranges {

namespace {

double limit(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Two decades up from lowest; the limit only keeps strays defined.
double decadesHz(float v, double lowest) {
  return limit(lowest * std::pow(100.0, static_cast<double>(clampUnit(v))), lowest, 100.0 * lowest);
}

float decadesValue(double hz, double lowest) {
  if (!(hz > 0.0)) return 0.0f;
  const double v = std::log(hz / lowest) / std::log(100.0);
  if (v <= 0.0) return 0.0f;
  if (v >= 1.0) return 1.0f;
  return static_cast<float>(v);
}

// The number, then its unit; a number that cannot be shown leaves the unit alone.
void numberWithUnit(double value, int decimals, const char* unit, char* text, size_t capacity) {
  char number[16] = {};
  formatNumber(value, decimals, number);
  copyBounded(text, capacity, number);
  appendBounded(text, capacity, unit);
}

}  // namespace

float clampUnit(float v) {
  if (!(v >= 0.0f)) return 0.0f;  // also NaN
  return v > 1.0f ? 1.0f : v;
}

int choice(float v, int steps) { return static_cast<int>(clampUnit(v) * steps + 0.5f); }

float trimDb(float v) { return static_cast<float>(choice(v, kTrimSteps)) * 0.1f - 20.0f; }

float trimGain(float db) {
  return static_cast<float>(std::pow(10.0, static_cast<double>(db) * 0.05));
}

float trimValue(double db) {
  if (std::isnan(db)) db = 0.0;
  const double v = (db + 20.0) * 0.025;
  return static_cast<float>(v < 0.0 ? 0.0 : v > 1.0 ? 1.0 : v);
}

void trimText(float db, char* text, size_t capacity) {
  numberWithUnit(db, 1, "dB", text, capacity);
}

double highPassHz(float v) { return decadesHz(v, kHighPassLowestHz); }
double lowPassHz(float v) { return decadesHz(v, kLowPassLowestHz); }
float highPassValue(double hz) { return decadesValue(hz, kHighPassLowestHz); }
float lowPassValue(double hz) { return decadesValue(hz, kLowPassLowestHz); }

void frequencyText(double hz, char* text, size_t capacity) {
  char t[16] = {};
  formatFrequency(hz, t);
  copyBounded(text, capacity, t);
}

int lagMs(float v) { return choice(v, kMaxLagMs); }

float lagValue(double ms) {
  const double v = ms / 999.0;
  if (!(v >= 0.0)) return 0.0f;  // also NaN
  return static_cast<float>(v > 1.0 ? 1.0 : v);
}

void lagText(int ms, char* text, size_t capacity) { numberWithUnit(ms, 0, " ms", text, capacity); }

}  // namespace ranges
