// The quasi-peak level and its hold as the per-sample law of a block, both
// channels in one vector: the PPM runs it as it is, the RMS meter with a
// mean square beside it.
#pragma once

#include <immintrin.h>

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "base/Relaxed.h"
#include "meters/MeterFrontEnd.h"
#include "meters/MeterTime.h"
#include "meters/OverLagHistory.h"
#include "meters/QuasiPeakHold.h"

namespace quasipeak {

// k to the fourth as hi + lo: lo is what rounding hi lost.
inline void fourthPower(double k, double& hi, double& lo) {
  const double square = k * k, squareLost = std::fma(k, k, -square);
  hi = square * square;
  lo = std::fma(square, square, -hi) + 2.0 * square * squareLost;
}

// A one-pole law over a group of four samples: the value after them is the
// value before times keep^4, plus each sample's share. keep^4 rounded
// would shift every value by the same relative error group after group,
// so the part rounding lost is added back, taken from the value at the
// previous group's start times keep^4 (off the chain from one group to the
// next; the difference is far below a rounding of the result).
struct FourStep {
  __m128d keep, keepLost;
  __m128d weight[4];  // the share of each sample as the group takes it
  // The same as weights of samples 0 and 1, and of 2 and 3, for the AVX2
  // form: two lanes each. Not over-aligned: the engines that hold these are
  // made with plain operator new.
  double wide01[4], wide23[4];
  // share: a sample's share in one step; scale: what each sample is
  // multiplied by before it (squared, where squared).
  FourStep() = default;
  FourStep(double keepOne, double share, double scale) {
    double hi, lo;
    fourthPower(keepOne, hi, lo);
    keep = _mm_set1_pd(hi);
    keepLost = _mm_set1_pd(hi * lo);
    double power = share * scale;
    for (int i = 3; i >= 0; --i) {
      weight[i] = _mm_set1_pd(power);
      double* wide = i < 2 ? wide01 : wide23;
      wide[(i & 1) * 2] = wide[(i & 1) * 2 + 1] = power;
      power *= keepOne;
    }
  }
  // s01: samples 0 and 1 in one vector, s23: 2 and 3. Samples 0 and 2,
  // and 1 and 3, are summed first.
  __attribute__((target("avx2,fma"))) inline __m128d inputsWide(__m256d s01, __m256d s23) const {
    const __m256d t =
        _mm256_fmadd_pd(s23, _mm256_loadu_pd(wide23), _mm256_mul_pd(s01, _mm256_loadu_pd(wide01)));
    return _mm_add_pd(_mm256_castpd256_pd128(t), _mm256_extractf128_pd(t, 1));
  }
  template <class O>
  inline __m128d inputs(__m128d s0, __m128d s1, __m128d s2, __m128d s3) const {
    return O::multiplyAdd(
        s0, weight[0],
        O::multiplyAdd(s1, weight[1], O::multiplyAdd(s2, weight[2], _mm_mul_pd(s3, weight[3]))));
  }
  // value: at the group's start; last: at the previous group's start,
  // which becomes value.
  template <class O>
  inline void run(__m128d& value, __m128d& last, __m128d in) const {
    const __m128d start = value;
    value = O::multiplyAdd(start, keep, O::multiplyAdd(last, keepLost, in));
    last = start;
  }
};

// A group's law kept with what it was made from, so that a block makes it
// again only when the rate, a time or the reference has changed.
struct FourStepCache {
  double keepOne = 0.0 / 0.0, share = 0.0, scale = 0.0;
  FourStep step{1.0, 0.0, 0.0};
  const FourStep& get(double k, double s, double sc) {
    if (!(k == keepOne && s == share && sc == scale)) {
      step = FourStep(k, s, sc);
      keepOne = k;
      share = s;
      scale = sc;
    }
    return step;
  }
};

// The level's and the mean square's, kept by the engine.
struct GroupLaws {
  FourStepCache level, meanSquare;
};

}  // namespace quasipeak

struct QuasiPeakLaw {
  static constexpr bool kFused = true;
  static constexpr bool kPlainRuns = true;
  using Chunk = OverLagHistory::Block::PairChunk;
  template <bool kFma>
  using Ops = std::conditional_t<kFma, quasipeak::Fused, quasipeak::Separate>;

  // level and hold: each channel's readout; counter: each channel's hold
  // count; carry: where a group left off at the last block's end.
  QuasiPeakLaw(const Relaxed<double> (&level)[2], const Relaxed<double> (&hold)[2],
               const int (&counter)[2], quasipeak::Carry& carry, quasipeak::GroupLaws& laws,
               const quasipeak::Coefficients& c, double inverseReferenceGain)
      : q(carry.count > 0 ? quasipeak::Pair(carry.level[0], carry.level[1], carry.hold[0],
                                            carry.hold[1], carry.counter[0], carry.counter[1])
                          : quasipeak::Pair(level[0].load(), level[1].load(), hold[0].load(),
                                            hold[1].load(), counter[0], counter[1])),
        k{c},
        inverseReference(_mm_set1_pd(inverseReferenceGain)),
        levelGroup(laws.level.get(c.keepRelease, c.release, inverseReferenceGain)),
        rise(_mm_set1_pd(inverseReferenceGain /
                         (c.keepRelease * c.keepRelease * c.keepRelease * (1.0 - 1e-14)))),
        under(_mm_set1_pd(1.0 - 1e-14)),
        lastHeldInGroup(_mm_sub_epi32(k.lastHeld, _mm_set1_epi32(3))),
        four(_mm_set1_epi32(4)),
        lastLevel(_mm_loadu_pd(carry.lastLevel)),
        lastMeanSquare(_mm_loadu_pd(carry.lastMeanSquare)),
        pending(carry.count),
        carry_(carry),
        laws_(laws) {
    for (int i = 0; i < pending; ++i) pend[i] = _mm_loadu_pd(carry.pending[i]);
  }

  // The RMS meter's mean square: ms' = ms (1 - share) + x^2 share.
  void addMeanSquare(double share, double first0, double first1) {
    hasMeanSquare = true;
    keepRms = _mm_set1_pd(1.0 - share);
    newRms = _mm_set1_pd(share);
    const double inverse = _mm_cvtsd_f64(inverseReference);
    msGroup = laws_.meanSquare.get(1.0 - share, share, inverse * inverse);
    meanSquare = carry_.count > 0 ? _mm_loadu_pd(carry_.meanSquare) : _mm_set_pd(first1, first0);
  }

  // One sample into the over chunk and the level; the level's input back.
  template <bool kStereo, bool kPrecise, bool kFma>
  inline __m128d stepLevel(MeterFrontEnd::Block& front, float left, float right, Chunk& chunk) {
    const __m128d a = front.stepPair<kStereo, kPrecise>(left, right);
    chunk.add(a);
    const __m128d x = _mm_mul_pd(a, inverseReference);
    q.template step<Ops<kFma>>(x, k);
    return x;
  }
  template <bool kFma>
  inline void stepMeanSquare(__m128d x) {
    meanSquare = Ops<kFma>::multiplyAdd(meanSquare, keepRms, _mm_mul_pd(_mm_mul_pd(x, x), newRms));
  }

  // n samples of the plain stereo loop into an empty chunk: the samples'
  // rectified values first, then the level over them in groups of four.
  template <bool kFma, class T>
  inline void runPlain(const MeterFrontEnd::Block& front, const T* left, const T* right, int32_t n,
                       Chunk& chunk) {
    if (hasMeanSquare)
      runPlainWith<kFma, true, false>(front, left, right, n, chunk, nullptr, nullptr);
    else
      runPlainWith<kFma, false, false>(front, left, right, n, chunk, nullptr, nullptr);
  }
  // The same, copying the samples to outLeft and outRight as they are read.
  template <bool kFma>
  inline void runPlain(const MeterFrontEnd::Block& front, const float* left, const float* right,
                       int32_t n, Chunk& chunk, float* outLeft, float* outRight) {
    if (hasMeanSquare)
      runPlainWith<kFma, true, true>(front, left, right, n, chunk, outLeft, outRight);
    else
      runPlainWith<kFma, false, true>(front, left, right, n, chunk, outLeft, outRight);
  }
  template <bool kFma, bool kMeanSquare, bool kCopy, class T>
  inline void runPlainWith(const MeterFrontEnd::Block& front, const T* left, const T* right,
                           int32_t n, Chunk& chunk, float* outLeft, float* outRight) {
    if constexpr (kFma) {
      if (pending == 0) {
        if (front.midSide)
          runTogether<true, kMeanSquare, kCopy>(front, left, right, n, chunk, outLeft, outRight);
        else
          runTogether<false, kMeanSquare, kCopy>(front, left, right, n, chunk, outLeft, outRight);
        chunk.n = n;
        return;
      }
      if (front.midSide)
        rectifyWide<true, kCopy>(front, left, right, n, chunk, outLeft, outRight);
      else
        rectifyWide<false, kCopy>(front, left, right, n, chunk, outLeft, outRight);
    } else if (front.midSide) {
      rectifyEach<true, kCopy>(front, left, right, 0, n, chunk, chunk.largest, outLeft, outRight);
    } else {
      rectifyEach<false, kCopy>(front, left, right, 0, n, chunk, chunk.largest, outLeft, outRight);
    }
    chunk.n = n;
    runGroups<Ops<kFma>, kMeanSquare>(chunk.seen, n);
  }

  // The state the groups run on, as locals.
  struct Run {
    quasipeak::Pair q;
    __m128d lastLevel, meanSquare, lastMeanSquare;
  };

  // seen: n rectified samples, left and right in turn.
  template <class O, bool kMeanSquare>
  inline void runGroups(const double* seen, int32_t n) {
    Run s{q, lastLevel, meanSquare, lastMeanSquare};
    int32_t j = 0;
    if (pending > 0) {
      for (; pending < 4 && j < n; ++j) pend[pending++] = _mm_load_pd(seen + 2 * j);
      if (pending == 4) {
        anyGroup<O, kMeanSquare>(s, pend[0], pend[1], pend[2], pend[3]);
        pending = 0;
      }
    }
    for (; j + 4 <= n; j += 4) {
      anyGroup<O, kMeanSquare>(s, _mm_load_pd(seen + 2 * j), _mm_load_pd(seen + 2 * j + 2),
                               _mm_load_pd(seen + 2 * j + 4), _mm_load_pd(seen + 2 * j + 6));
    }
    for (; j < n; ++j) pend[pending++] = _mm_load_pd(seen + 2 * j);
    q = s.q;
    lastLevel = s.lastLevel;
    meanSquare = s.meanSquare;
    lastMeanSquare = s.lastMeanSquare;
  }

  // Four rectified samples. Mostly they all stay below the falling level,
  // the level stays below the hold and no hold expires: then the level
  // falls by the group's law, with one multiply-add on the chain from one
  // group to the next. The bounds leave room for every rounding of the
  // per-sample law; a group outside them runs that law sample by sample.
  template <class O, bool kMeanSquare>
  inline void group(Run& s, __m128d a0, __m128d a1, __m128d a2, __m128d a3) const {
    if (kMeanSquare) {
      msGroup.run<O>(s.meanSquare, s.lastMeanSquare,
                     msGroup.inputs<O>(_mm_mul_pd(a0, a0), _mm_mul_pd(a1, a1), _mm_mul_pd(a2, a2),
                                       _mm_mul_pd(a3, a3)));
    }
    // maxpd drops a NaN sample here; the group's law then gives the NaN
    // level the per-sample law gives, and the hold and count it leaves.
    const __m128d top = _mm_max_pd(_mm_max_pd(a0, a1), _mm_max_pd(a2, a3));
    const __m128d fits = _mm_and_pd(_mm_cmple_pd(_mm_mul_pd(top, rise), s.q.level),
                                    _mm_cmple_pd(s.q.level, _mm_mul_pd(s.q.hold, under)));
    const __m128i expiring = _mm_cmpgt_epi32(s.q.counter, lastHeldInGroup);
    if (__builtin_expect(_mm_movemask_pd(fits) == 3 && _mm_movemask_epi8(expiring) == 0, 1)) {
      levelGroup.run<O>(s.q.level, s.lastLevel, levelGroup.inputs<O>(a0, a1, a2, a3));
      s.q.counter = _mm_add_epi32(s.q.counter, four);
    } else {
      s.lastLevel = s.q.level;
      s.q.template step<O>(_mm_mul_pd(a0, inverseReference), k);
      s.q.template step<O>(_mm_mul_pd(a1, inverseReference), k);
      s.q.template step<O>(_mm_mul_pd(a2, inverseReference), k);
      s.q.template step<O>(_mm_mul_pd(a3, inverseReference), k);
    }
  }

  // The same on AVX2 with samples 0 and 1 in a01, 2 and 3 in a23; the
  // fused path runs every group through it, so that a group gives the same
  // whichever way its samples arrived.
  template <bool kMeanSquare>
  __attribute__((target("avx2,fma"))) inline void groupWide(Run& s, __m256d a01,
                                                            __m256d a23) const {
    using O = quasipeak::Fused;
    if (kMeanSquare) {
      msGroup.run<O>(s.meanSquare, s.lastMeanSquare,
                     msGroup.inputsWide(_mm256_mul_pd(a01, a01), _mm256_mul_pd(a23, a23)));
    }
    const __m256d top4 = _mm256_max_pd(a01, a23);
    const __m128d top = _mm_max_pd(_mm256_castpd256_pd128(top4), _mm256_extractf128_pd(top4, 1));
    const __m128d fits = _mm_and_pd(_mm_cmple_pd(_mm_mul_pd(top, rise), s.q.level),
                                    _mm_cmple_pd(s.q.level, _mm_mul_pd(s.q.hold, under)));
    const __m128i expiring = _mm_cmpgt_epi32(s.q.counter, lastHeldInGroup);
    if (__builtin_expect(_mm_movemask_pd(fits) == 3 && _mm_movemask_epi8(expiring) == 0, 1)) {
      levelGroup.run<O>(s.q.level, s.lastLevel, levelGroup.inputsWide(a01, a23));
      s.q.counter = _mm_add_epi32(s.q.counter, four);
    } else {
      s.lastLevel = s.q.level;
      s.q.template step<O>(_mm_mul_pd(_mm256_castpd256_pd128(a01), inverseReference), k);
      s.q.template step<O>(_mm_mul_pd(_mm256_extractf128_pd(a01, 1), inverseReference), k);
      s.q.template step<O>(_mm_mul_pd(_mm256_castpd256_pd128(a23), inverseReference), k);
      s.q.template step<O>(_mm_mul_pd(_mm256_extractf128_pd(a23, 1), inverseReference), k);
    }
  }
  template <class O, bool kMeanSquare>
  inline void anyGroup(Run& s, __m128d a0, __m128d a1, __m128d a2, __m128d a3) const {
    if constexpr (std::is_same_v<O, quasipeak::Fused>) {
      groupPacked<kMeanSquare>(s, a0, a1, a2, a3);
    } else {
      group<O, kMeanSquare>(s, a0, a1, a2, a3);
    }
  }
  template <bool kMeanSquare>
  __attribute__((target("avx2,fma"))) inline void groupPacked(Run& s, __m128d a0, __m128d a1,
                                                              __m128d a2, __m128d a3) const {
    groupWide<kMeanSquare>(s, _mm256_insertf128_pd(_mm256_castpd128_pd256(a0), a1, 1),
                           _mm256_insertf128_pd(_mm256_castpd128_pd256(a2), a3, 1));
  }

  // With no group in progress, each four samples the rectify pass loads
  // are one group, and the level runs on them straight from the registers.
  template <bool kMidSide, bool kMeanSquare, bool kCopy, class T>
  __attribute__((target("avx2,fma"))) inline void runTogether(const MeterFrontEnd::Block& front,
                                                              const T* left, const T* right,
                                                              int32_t n, Chunk& chunk,
                                                              float* outLeft, float* outRight) {
    const __m256d midScale = _mm256_set_pd(1.0, front.midScale, 1.0, front.midScale);
    __m256d largest01 = _mm256_set1_pd(-1.0 / 0.0), largest23 = largest01;
    Run s{q, lastLevel, meanSquare, lastMeanSquare};
    int32_t j = 0;
    // Two groups a turn: each group's start becomes the next one's "last",
    // and with two in a turn that hand-over needs no register copies.
    for (; j + 8 <= n; j += 8) {
      __m256d a01, a23, b01, b23;
      rectifyFour<kMidSide, kCopy>(left, right, j, midScale, chunk.seen, largest01, largest23,
                                   outLeft, outRight, a01, a23);
      groupWide<kMeanSquare>(s, a01, a23);
      rectifyFour<kMidSide, kCopy>(left, right, j + 4, midScale, chunk.seen, largest01, largest23,
                                   outLeft, outRight, b01, b23);
      groupWide<kMeanSquare>(s, b01, b23);
    }
    if (j + 4 <= n) {
      __m256d a01, a23;
      rectifyFour<kMidSide, kCopy>(left, right, j, midScale, chunk.seen, largest01, largest23,
                                   outLeft, outRight, a01, a23);
      groupWide<kMeanSquare>(s, a01, a23);
      j += 4;
    }
    const __m256d all = _mm256_max_pd(largest01, largest23);
    chunk.largest = _mm_max_pd(_mm256_extractf128_pd(all, 1), _mm256_castpd256_pd128(all));
    rectifyEach<kMidSide, kCopy>(front, left, right, j, n, chunk, chunk.largest, outLeft, outRight);
    for (; j < n; ++j) pend[pending++] = _mm_load_pd(chunk.seen + 2 * j);
    q = s.q;
    lastLevel = s.lastLevel;
    meanSquare = s.meanSquare;
    lastMeanSquare = s.lastMeanSquare;
  }

  // The samples' rectified values into the chunk, four at a time on AVX2.
  template <bool kMidSide, bool kCopy, class T>
  __attribute__((target("avx2,fma"))) inline void rectifyWide(const MeterFrontEnd::Block& front,
                                                              const T* left, const T* right,
                                                              int32_t n, Chunk& chunk,
                                                              float* outLeft, float* outRight) {
    const __m256d midScale = _mm256_set_pd(1.0, front.midScale, 1.0, front.midScale);
    // Four running maxima, so that no sample waits for the one before.
    // Each keeps its own when a sample is a NaN.
    __m256d largest[4];
    for (__m256d& l : largest) l = _mm256_set1_pd(-1.0 / 0.0);
    __m256d a01, a23;  // unused here: the groups read the chunk
    int32_t j = 0;
    for (; j + 8 <= n; j += 8) {
      rectifyFour<kMidSide, kCopy>(left, right, j, midScale, chunk.seen, largest[0], largest[1],
                                   outLeft, outRight, a01, a23);
      rectifyFour<kMidSide, kCopy>(left, right, j + 4, midScale, chunk.seen, largest[2], largest[3],
                                   outLeft, outRight, a01, a23);
    }
    if (j + 4 <= n) {
      rectifyFour<kMidSide, kCopy>(left, right, j, midScale, chunk.seen, largest[0], largest[1],
                                   outLeft, outRight, a01, a23);
      j += 4;
    }
    const __m256d all =
        _mm256_max_pd(_mm256_max_pd(largest[0], largest[1]), _mm256_max_pd(largest[2], largest[3]));
    chunk.largest = _mm_max_pd(_mm256_extractf128_pd(all, 1), _mm256_castpd256_pd128(all));
    rectifyEach<kMidSide, kCopy>(front, left, right, j, n, chunk, chunk.largest, outLeft, outRight);
  }

  // Samples j .. j + 3 of each channel rectified into seen, and into two
  // maxima; with kCopy copied to the outputs as well.
  template <bool kMidSide, bool kCopy, class T>
  __attribute__((target("avx2,fma"))) static inline void rectifyFour(
      const T* left, const T* right, int32_t j, __m256d midScale, double* seen, __m256d& l01,
      __m256d& l23, float* outLeft, float* outRight, __m256d& a01, __m256d& a23) {
    __m256d v01, v23;
    loadFour(left + j, right + j, v01, v23);
    if constexpr (kCopy) {
      _mm_storeu_ps(outLeft + j, _mm_loadu_ps(left + j));
      _mm_storeu_ps(outRight + j, _mm_loadu_ps(right + j));
    }
    a01 = rectifyTwo<kMidSide>(v01, midScale);
    a23 = rectifyTwo<kMidSide>(v23, midScale);
    _mm256_store_pd(seen + 2 * j, a01);
    _mm256_store_pd(seen + 2 * j + 4, a23);
    l01 = _mm256_max_pd(a01, l01);
    l23 = _mm256_max_pd(a23, l23);
  }

  // Four samples of each channel as two vectors of left, right, left, right.
  __attribute__((target("avx2,fma"))) static inline void loadFour(const float* left,
                                                                  const float* right, __m256d& v01,
                                                                  __m256d& v23) {
    const __m128 l = _mm_loadu_ps(left), r = _mm_loadu_ps(right);
    v01 = _mm256_cvtps_pd(_mm_unpacklo_ps(l, r));
    v23 = _mm256_cvtps_pd(_mm_unpackhi_ps(l, r));
  }
  __attribute__((target("avx2,fma"))) static inline void loadFour(const double* left,
                                                                  const double* right, __m256d& v01,
                                                                  __m256d& v23) {
    const __m256d l = _mm256_loadu_pd(left), r = _mm256_loadu_pd(right);
    const __m256d even = _mm256_unpacklo_pd(l, r), odd = _mm256_unpackhi_pd(l, r);
    v01 = _mm256_permute2f128_pd(even, odd, 0x20);
    v23 = _mm256_permute2f128_pd(even, odd, 0x31);
  }

  // rectifyPair of two samples (lanes: left, right of one, then of the
  // next); midScale: the mid's scale and 1, twice.
  template <bool kMidSide>
  __attribute__((target("avx2,fma"))) static inline __m256d rectifyTwo(__m256d v,
                                                                       __m256d midScale) {
    if (kMidSide) {
      const __m256d sum = _mm256_add_pd(
          _mm256_unpacklo_pd(v, v),
          _mm256_mul_pd(_mm256_unpackhi_pd(v, v), _mm256_set_pd(-1.0, 1.0, -1.0, 1.0)));
      v = _mm256_mul_pd(sum, midScale);
    }
    return _mm256_andnot_pd(_mm256_set1_pd(-0.0), v);
  }

  // Samples j .. n - 1 one at a time.
  template <bool kMidSide, bool kCopy, class T>
  static inline void rectifyEach(const MeterFrontEnd::Block& front, const T* left, const T* right,
                                 int32_t j, int32_t n, Chunk& chunk, __m128d& largest,
                                 float* outLeft, float* outRight) {
    for (; j < n; ++j) {
      if constexpr (kCopy) {
        outLeft[j] = left[j];
        outRight[j] = right[j];
      }
      const __m128d a = front.rectifyPair<kMidSide>(left[j], right[j]);
      _mm_store_pd(chunk.seen + 2 * j, a);
      largest = _mm_max_pd(a, largest);
    }
  }

  // The state after the samples a group has taken so far, without
  // committing them: what a reading at this point shows.
  struct Now {
    quasipeak::Pair q;
    __m128d meanSquare;
  };
  Now now() const {
    Now r{q, meanSquare};
    for (int i = 0; i < pending; ++i) {
      const __m128d x = _mm_mul_pd(pend[i], inverseReference);
      r.q.step(x, k);
      r.meanSquare = quasipeak::Separate::multiplyAdd(r.meanSquare, keepRms,
                                                      _mm_mul_pd(_mm_mul_pd(x, x), newRms));
    }
    r.q.clamp(k);
    return r;
  }
  // A block that runs sample by sample takes the group's samples in first.
  void flush() {
    const Now r = now();
    q = r.q;
    meanSquare = r.meanSquare;
    pending = 0;
  }

  inline void endChunk() { q.clamp(k); }
  // At the block's end: a decaying level or hold reaches an exact 0.
  void endBlock() {
    const __m128d tiny = _mm_set1_pd(1e-14);
    auto guard = [&](__m128d v) { return _mm_sub_pd(_mm_add_pd(v, tiny), tiny); };
    q.level = guard(q.level);
    q.hold = guard(q.hold);
    meanSquare = guard(meanSquare);
  }
  quasipeak::State settled(const Now& r, int c) const {
    quasipeak::State s = r.q.channel(c);
    s.settle();
    return s;
  }
  template <class Engine>
  void restart(Engine&, int c) {
    restarted[c] = true;
  }
  // What the next block starts from, where the readouts are not it.
  void keep() const {
    quasipeak::Carry& c = carry_;
    c.count = restarted[0] || restarted[1] ? 0 : pending;
    for (int ch = 0; ch < 2; ++ch) {
      const quasipeak::State s = q.channel(ch);
      c.level[ch] = s.level;
      c.hold[ch] = s.hold;
      c.counter[ch] = s.counter;
    }
    _mm_storeu_pd(c.meanSquare, meanSquare);
    _mm_storeu_pd(c.lastLevel, lastLevel);
    _mm_storeu_pd(c.lastMeanSquare, lastMeanSquare);
    for (int i = 0; i < pending; ++i) _mm_storeu_pd(c.pending[i], pend[i]);
    // A channel that starts afresh keeps nothing of the values before.
    for (int ch = 0; ch < 2; ++ch) {
      if (restarted[ch]) c.lastLevel[ch] = c.lastMeanSquare[ch] = 0.0;
    }
  }

  quasipeak::Pair q;
  const quasipeak::Pair::Constants k;
  const __m128d inverseReference;
  const quasipeak::FourStep levelGroup;
  // Set by addMeanSquare, and read only after it.
  quasipeak::FourStep msGroup;
  // A group fits while its largest sample times rise is at most the level
  // and the level at most the hold times under. The level is compared as it
  // is, so that a group that does not fit is known one multiply sooner.
  const __m128d rise, under;
  const __m128i lastHeldInGroup, four;
  __m128d lastLevel, lastMeanSquare;
  __m128d meanSquare = _mm_setzero_pd();
  __m128d keepRms = _mm_setzero_pd(), newRms = _mm_setzero_pd();
  bool hasMeanSquare = false;
  __m128d pend[4];
  int pending;
  bool restarted[2] = {false, false};
  quasipeak::Carry& carry_;
  quasipeak::GroupLaws& laws_;
  double overScale = 1.0, overThreshold = 1.0;
};
