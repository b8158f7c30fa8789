#include "meters/MeterTime.h"

#include <cmath>

namespace metertime {
namespace {

struct SnapEntry {
  float key;
  float exponent;
};

// Hand-tuned exponents that land the round figures the scales print.
constexpr SnapEntry kAttackTable[] = {
    {1.75f, 1.6f},   {2.0f, 1.7f},     {6.0f, 6.25f},   {6.25f, 6.4f},   {8.0f, 8.095f},
    {10.0f, 10.4f},  {10.25f, 10.45f}, {10.5f, 10.6f},  {11.75f, 11.6f}, {12.0f, 11.73f},
    {14.0f, 14.12f}, {16.0f, 16.09f},  {18.0f, 18.47f}, {18.25f, 18.5f}, {18.5f, 18.65f},
};

constexpr SnapEntry kTimeTable[] = {
    {1.75f, 1.6f},    {2.0f, 1.7f},     {5.75f, 5.6f},   {6.0f, 5.7f},     {8.0f, 8.155f},
    {11.75f, 11.6f},  {12.0f, 11.76f},  {14.0f, 14.47f}, {14.25f, 14.52f}, {14.5f, 14.6f},
    {16.0f, 16.025f}, {18.0f, 18.451f}, {18.25f, 18.5f}, {18.5f, 18.6f},
};

constexpr int kSteps = 80;

int clampStep(int q) { return q < 0 ? 0 : (q > kSteps ? kSteps : q); }

// int() of a product that may be anything a float can hold.
int truncateProduct(double product) {
  if (!(product > 0.0)) return 0;
  if (product >= kSteps) return kSteps;
  return static_cast<int>(product);
}

}  // namespace

int stepTruncSingle(float v) { return clampStep(truncateProduct(static_cast<float>(v * 80.0f))); }

int stepRoundSingle(float v) {
  return clampStep(truncateProduct(static_cast<double>(static_cast<float>(v * 80.0f)) + 0.5));
}

float position(int step) {
  const float fraction = static_cast<float>(clampStep(step) * 0.0125);
  return static_cast<float>(fraction * 20.0f);
}

float snapExponent(float p, SnapTable table) {
  const SnapEntry* begin = table == SnapTable::kAttack ? kAttackTable : kTimeTable;
  const int n = table == SnapTable::kAttack
                    ? static_cast<int>(sizeof(kAttackTable) / sizeof(SnapEntry))
                    : static_cast<int>(sizeof(kTimeTable) / sizeof(SnapEntry));
  for (int i = 0; i < n; ++i) {
    if (begin[i].key == p) return begin[i].exponent;
  }
  return p;
}

double attackMs(float exponent) {
  const float e = static_cast<float>(exponent * 0.05);
  return std::pow(101.0, static_cast<double>(e)) - 1.0;
}

double timeMs(float exponent) {
  const float e = static_cast<float>(exponent * 0.05);
  return 100.0 * std::pow(100.0, static_cast<double>(e));
}

double attackMsForStep(int step) {
  return attackMs(snapExponent(position(step), SnapTable::kAttack));
}

double timeMsForStep(int step) { return timeMs(snapExponent(position(step), SnapTable::kTime)); }

double attackCoefficient(double rate, double ms) {
  if (ms <= 0.05) return 1.0;
  return 1.0 - std::pow(0.01, 1.0 / (rate * ms * 0.001));
}

// The return time is how long the level takes to fall to 1/16 (24 dB down).
double returnCoefficient(double rate, double ms) {
  return 1.0 - std::pow(0.0625, 1.0 / (rate * ms * 0.001));
}

double lengthInSamples(double rate, double ms) { return rate * ms * 0.001; }

float usableRate(float rate) { return (rate >= 1000.0f && rate <= 10000000.0f) ? rate : 44100.0f; }

}  // namespace metertime
