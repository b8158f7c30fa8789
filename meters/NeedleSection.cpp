#include "meters/NeedleSection.h"

#include <cmath>

void NeedleSection::setRate(double rate) {
  rate_ = rate;
  recompute();
}

void NeedleSection::setFrequency(double hz) {
  frequency_ = hz;
  recompute();
}

void NeedleSection::setQ(double q) {
  q_ = q;
  recompute();
}

void NeedleSection::recompute() {
  const double pi = 3.14159265358979323846;
  const double fs = rate_;
  double f = frequency_;
  if (f > 0.499 * fs) f = 0.499 * fs;
  // Damping eases off towards Nyquist so the section stays stable there.
  const double q = q_ * (1.0 - std::pow(f / (0.50001 * fs), 8.0));
  const double w0 = 2.0 * pi * f / fs;
  const double alpha = std::sin(w0) / (2.0 * q);
  const double a0 = 1.0 + alpha;
  const double c = std::cos(w0);
  a1.store(-2.0 * c / a0);
  a2.store((1.0 - alpha) / a0);
  b0.store((1.0 - c) * 0.5 / a0);
  b1.store((1.0 - c) / a0);
  b2.store((1.0 - c) * 0.5 / a0);
}
