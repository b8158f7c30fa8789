// The needle of one VU channel: 16 low-pass sections that differ only in
// damping, the needle's own deflection choosing the section for the next
// sample. The filter state moves with the current section.
#pragma once

#include "meters/NeedleSection.h"

class NeedleBank {
 public:
  static constexpr int kSections = 16;

  NeedleBank();

  void setRate(double rate);
  // Gives every section frequency hz and section i the damping
  // qRest - i x (qRest - qFull) / 15.
  void tune(double hz, double qRest, double qFull);
  // Back to rest: state zero, section 0.
  void clear();

  double qAtRest() const { return qRest_; }
  double qAtFullScale() const { return qFull_; }
  const NeedleSection& section(int i) const { return sections_[i & (kSections - 1)]; }
  int currentIndex() const { return index_; }
  int previousIndex() const { return previousIndex_; }

  struct Block {
    NeedleBank* bank;
    double x1, x2, y1, y2;
    int index;
    int previousIndex;

    // Runs the current section and picks the next from the single-precision
    // result clamped to 0..1 (NaN reads as 0, so the index stays in range).
    inline float step(double in) {
      const NeedleSection& s = bank->sections_[index];
      const double d = -bank->offsets_[index];
      bank->offsets_[index] = d;
      const double u = in + d;
      const double y = s.b0.load() * u + s.b1.load() * x1 + s.b2.load() * x2 - s.a1.load() * y1 -
                       s.a2.load() * y2;
      x2 = x1;
      x1 = u;
      y2 = y1;
      y1 = y + d;
      const float out = static_cast<float>(y);
      float c = out > 0.0f ? out : 0.0f;
      c = c < 1.0f ? c : 1.0f;
      previousIndex = index;
      index = static_cast<int>(15.0f * c + 0.5f);
      return out;
    }
    bool finite() const;
  };

  Block begin();
  void end(const Block& block);

 private:
  NeedleSection sections_[kSections];
  // Each section's denormal offset, its sign flipping at every sample the
  // section runs.
  double offsets_[kSections];
  double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
  int index_ = 0;
  int previousIndex_ = 0;
  double qRest_ = 0.68;
  double qFull_ = 0.55;
};
