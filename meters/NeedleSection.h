// One second-order low-pass of the VU needle model. The bank keeps the
// filter state; a section holds its design and coefficients, which the
// editor thread may retune while the audio thread reads them.
#pragma once

#include "base/Relaxed.h"

class NeedleSection {
 public:
  void setRate(double rate);
  void setFrequency(double hz);
  void setQ(double q);
  // Recomputes the coefficients from rate, frequency and Q.
  void recompute();

  double rate() const { return rate_; }
  double frequency() const { return frequency_; }
  double q() const { return q_; }

  Relaxed<double> a1{0.0};
  Relaxed<double> a2{0.0};
  Relaxed<double> b0{0.0};
  Relaxed<double> b1{0.0};
  Relaxed<double> b2{0.0};

 private:
  double rate_ = 44100.0;
  double frequency_ = 1.0;
  double q_ = 0.7;
};
