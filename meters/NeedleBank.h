// The needle of one VU channel: 16 low-pass sections that differ only in
// damping, the needle's own deflection choosing the section for the next
// sample. The filter state moves with the current section.
#pragma once

#include <immintrin.h>

#include "meters/NeedleSection.h"

namespace needle {

// c - a x b: rounded twice on SSE2, once where the processor fuses it.
// Fused is only called from functions built for AVX2 and FMA that inline
// everything they call.
struct Separate {
  static inline __m128d multiplySubtract(__m128d a, __m128d b, __m128d c) {
    return _mm_sub_pd(c, _mm_mul_pd(a, b));
  }
};
struct Fused {
  __attribute__((target("avx2,fma"))) static inline __m128d multiplySubtract(__m128d a, __m128d b,
                                                                             __m128d c) {
    return _mm_fnmadd_pd(a, b, c);
  }
};

}  // namespace needle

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

  // Both channels' needles in one vector each (lane 0 left) for one block.
  // The current sections' coefficients and offsets live in the vectors and
  // are fetched again only when a section changes: a rare, well-predicted
  // branch, so the next sample need not wait for the index to be known.
  struct Pair {
    NeedleBank* banks[2];
    __m128d x1, x2;
    // The last two outputs before their offsets, and the offsets they were
    // kept with: the feedback takes the offsets' share off the chain, so one
    // output reaches the next through a single multiply and subtract.
    __m128d y1, y2, e1, e2;
    __m128d b0, b1, b2, a1, a2;
    __m128d d;      // the current sections' offsets as last used
    __m128i index;  // each channel's section in both halves of its lane

    Pair(NeedleBank& left, NeedleBank& right);
    // Back into the banks; false when a non-finite sample got into channel c.
    bool end(int c) const;

    // Runs the current sections and picks the next from the single-precision
    // results clamped to 0..1 (NaN reads as 0, so the index stays in range).
    // The needles come back rounded to single precision.
    template <class Ops>
    inline __m128d step(__m128d in) {
      d = _mm_xor_pd(d, _mm_set1_pd(-0.0));
      const __m128d u = _mm_add_pd(in, d);
      __m128d rest = _mm_add_pd(_mm_mul_pd(b0, u), _mm_mul_pd(b1, x1));
      rest = _mm_add_pd(rest, _mm_mul_pd(b2, x2));
      rest = _mm_sub_pd(rest, _mm_mul_pd(a1, e1));
      rest = _mm_sub_pd(rest, _mm_mul_pd(a2, e2));
      const __m128d y = Ops::multiplySubtract(a1, y1, Ops::multiplySubtract(a2, y2, rest));
      x2 = x1;
      x1 = u;
      y2 = y1;
      y1 = y;
      e2 = e1;
      e1 = d;
      const __m128 narrow = _mm_cvtpd_ps(y);
      // maxps keeps its second operand, 0, for a NaN.
      const __m128 c = _mm_min_ps(_mm_max_ps(narrow, _mm_setzero_ps()), _mm_set1_ps(1.0f));
      const __m128 scaled = _mm_add_ps(_mm_mul_ps(c, _mm_set1_ps(15.0f)), _mm_set1_ps(0.5f));
      const __m128i next =
          _mm_cvttps_epi32(_mm_shuffle_ps(scaled, scaled, _MM_SHUFFLE(1, 1, 0, 0)));
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(next, index)) != 0xffff) change(next);
      return _mm_cvtps_pd(narrow);
    }

   private:
    void change(__m128i next);
  };

 private:
  NeedleSection sections_[kSections];
  // Each section's denormal offset, its sign flipping at every sample the
  // section runs.
  double offsets_[kSections];
  double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0, e1_ = 0.0, e2_ = 0.0;
  int index_ = 0;
  double qRest_ = 0.68;
  double qFull_ = 0.55;
};
