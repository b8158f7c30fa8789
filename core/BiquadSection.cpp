#include "core/BiquadSection.h"

#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586476925286766559;
// Flushes outputs far below audibility to zero before they turn denormal.
constexpr double kDenormalGuard = 1e-30;

}  // namespace

BiquadSection::BiquadSection()
    : sampleRate(44100.0),
      type(kNone),
      frequency(1000.0),
      q(0.5),
      active(false),
      b0(1.0),
      b1(0.0),
      b2(0.0),
      a1(0.0),
      a2(0.0),
      x1(0.0),
      x2(0.0),
      y1(0.0),
      y2(0.0) {}

void BiquadSection::setSampleRate(double rate) {
  sampleRate = (rate >= 20000.0 && rate <= 400000.0) ? rate : 44100.0;
  frequency = limitFrequency(frequency);
  design();
}

void BiquadSection::configure(int32_t newType, double newFrequency, double newQ) {
  type = newType;
  frequency = limitFrequency(newFrequency);
  // Keeps alpha finite; the unit never asks for anything outside this.
  q = (newQ >= 0.0001) ? (newQ <= 1000.0 ? newQ : 1000.0) : 0.0001;
  design();
}

void BiquadSection::setActive(bool newActive) {
  active = newActive;
  design();
}

void BiquadSection::clearState() { x1 = x2 = y1 = y2 = 0.0; }

double BiquadSection::limitFrequency(double f) const {
  // Written so that NaN lands on the lower limit.
  return (f >= 0.001) ? (f <= sampleRate ? f : sampleRate) : 0.001;
}

void BiquadSection::design() {
  b0 = 1.0;
  b1 = b2 = a1 = a2 = 0.0;
  if (!active) return;

  const double fs = sampleRate;
  const double fc = frequency < 0.499 * fs ? frequency : 0.499 * fs;
  const double w = kTwoPi * fc / fs;
  const double sn = std::sin(w);
  const double cs = std::cos(w);

  switch (type) {
    case kHighPass2: {
      // Lowering Q towards Nyquist keeps the corner from peaking there.
      const double e = std::pow(fc / (0.5001 * fs), 6.0);
      const double alpha = sn / (2.0 * (1.0 - e) * q);
      const double a0 = 1.0 + alpha;
      a1 = -2.0 * cs / a0;
      a2 = (1.0 - alpha) / a0;
      b0 = (1.0 + cs) * 0.5 / a0;
      b1 = -(1.0 + cs) / a0;
      b2 = (1.0 + cs) * 0.5 / a0;
      break;
    }
    case kLowPass2: {
      const double e = std::pow(fc / (0.50001 * fs), 8.0);
      const double alpha = sn / (2.0 * (1.0 - e) * q);
      const double a0 = 1.0 + alpha;
      a1 = -2.0 * cs / a0;
      a2 = (1.0 - alpha) / a0;
      b0 = (1.0 - cs) * 0.5 / a0;
      b1 = (1.0 - cs) / a0;
      b2 = (1.0 - cs) * 0.5 / a0;
      break;
    }
    case kLowPass1: {
      // Pole placed for exactly -3 dB at the section frequency.
      const double k = 2.0 - std::cos(kTwoPi * frequency / fs);
      const double p = std::sqrt(k * k - 1.0) - k;
      a1 = p;
      b0 = 1.0 + p;
      break;
    }
    default: break;
  }
}

void BiquadSection::process(float* samples, int32_t m) {
  if (type == kNone) return;
  if (!active) {
    clearState();
    return;
  }

  const double c0 = b0, c1 = b1, c2 = b2, d1 = a1, d2 = a2;
  double s1 = x1, s2 = x2, r1 = y1, r2 = y2;
  for (int32_t i = 0; i < m; ++i) {
    const double x = samples[i];
    double y = c0 * x + c1 * s1 + c2 * s2 - d1 * r1 - d2 * r2;
    y = (y + kDenormalGuard) - kDenormalGuard;
    s2 = s1;
    s1 = x;
    r2 = r1;
    r1 = y;
    // The guard leaves small limit cycles in the state that would reach the
    // buffer as float denormals, slowing every float stage after this one.
    samples[i] = toSample(y);
  }

  // A NaN or infinity would otherwise circulate in the feedback forever;
  // checking once per chunk keeps the loop above branch-free.
  if (std::isfinite(s1) && std::isfinite(s2) && std::isfinite(r1) && std::isfinite(r2)) {
    x1 = s1;
    x2 = s2;
    y1 = r1;
    y2 = r2;
  } else {
    clearState();
  }
}
