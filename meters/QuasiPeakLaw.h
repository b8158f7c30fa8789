// The quasi-peak level and its hold as the per-sample law of a block, both
// channels in one vector: the PPM runs it as it is, the RMS meter with a
// mean square beside it.
#pragma once

#include <immintrin.h>

#include <cstdint>
#include <type_traits>

#include "base/Relaxed.h"
#include "meters/MeterFrontEnd.h"
#include "meters/OverLagHistory.h"
#include "meters/QuasiPeakHold.h"

struct QuasiPeakLaw {
  static constexpr bool kFused = true;
  static constexpr bool kPlainRuns = true;
  using Chunk = OverLagHistory::Block::PairChunk;
  template <bool kFma>
  using Ops = std::conditional_t<kFma, quasipeak::Fused, quasipeak::Separate>;

  // level and hold: each channel's readout; counter: each channel's hold count.
  QuasiPeakLaw(const Relaxed<double> (&level)[2], const Relaxed<double> (&hold)[2],
               const int (&counter)[2], const quasipeak::Coefficients& c,
               double inverseReferenceGain)
      : q{level[0].load(), level[1].load(), hold[0].load(), hold[1].load(), counter[0], counter[1]},
        k{c},
        inverseReference(_mm_set1_pd(inverseReferenceGain)) {}

  // One sample into the over chunk and the level; the level's input back.
  template <bool kStereo, bool kPrecise, bool kFma>
  inline __m128d stepLevel(MeterFrontEnd::Block& front, float left, float right, Chunk& chunk) {
    const __m128d a = front.stepPair<kStereo, kPrecise>(left, right);
    chunk.add(a);
    const __m128d x = _mm_mul_pd(a, inverseReference);
    q.template step<Ops<kFma>>(x, k);
    return x;
  }
  // What a law runs beside the level on each sample's x: nothing here.
  struct Nothing {
    inline void operator()(__m128d) const {}
  };

  // n samples of the plain stereo loop into an empty chunk. Mostly the
  // level falls and the hold stays: the loop runs just that, and a sample
  // that would raise either goes through the whole law from the same state.
  // A run in which a hold could expire goes through the whole law throughout.
  template <bool kFma, class T, class Also = Nothing>
  inline void runPlain(const MeterFrontEnd::Block& front, const T* left, const T* right, int32_t n,
                       Chunk& chunk, Also also = Also()) {
    const __m128i lastCount = _mm_add_epi32(q.counter, _mm_set1_epi32(n - 1));
    if (_mm_movemask_epi8(_mm_cmpgt_epi32(lastCount, k.lastHeld)) != 0) {
      if (front.midSide)
        runWhole<true, kFma>(front, left, right, n, chunk, also);
      else
        runWhole<false, kFma>(front, left, right, n, chunk, also);
    } else if constexpr (kFma) {
      if (front.midSide)
        runFallingWide<true>(front, left, right, n, chunk, also);
      else
        runFallingWide<false>(front, left, right, n, chunk, also);
    } else if (front.midSide) {
      runFalling<true>(front, left, right, n, chunk, also);
    } else {
      runFalling<false>(front, left, right, n, chunk, also);
    }
  }

  template <bool kMidSide, bool kFma, class T, class Also>
  inline void runWhole(const MeterFrontEnd::Block& front, const T* left, const T* right, int32_t n,
                       Chunk& chunk, Also& also) {
    for (int32_t j = 0; j < n; ++j) {
      const __m128d a = front.rectifyPair<kMidSide>(left[j], right[j]);
      chunk.add(a);
      const __m128d x = _mm_mul_pd(a, inverseReference);
      q.template step<Ops<kFma>>(x, k);
      also(x);
    }
  }

  // The count stays as the run started while the run goes on: no sample in
  // it reaches the hold's length, and a restart takes the count back by
  // the samples that came before it in the run.
  template <bool kMidSide, class T, class Also>
  inline void runFalling(const MeterFrontEnd::Block& front, const T* left, const T* right,
                         int32_t n, Chunk& chunk, Also& also) {
    Falling f(q);
    chunk.largest =
        fallEach<kMidSide, false>(front, left, right, 0, n, chunk, also, f, chunk.largest);
    f.finish(q, n);
    chunk.n = n;
  }

  // The same on AVX2: the samples' conversion, rectification and scaling
  // four at a time, then each sample's level in turn.
  template <bool kMidSide, class T, class Also>
  __attribute__((target("avx2,fma"))) inline void runFallingWide(const MeterFrontEnd::Block& front,
                                                                 const T* left, const T* right,
                                                                 int32_t n, Chunk& chunk,
                                                                 Also& also) {
    Falling f(q);
    const __m256d inverse = _mm256_broadcastsd_pd(inverseReference);
    const __m256d release = _mm256_broadcastsd_pd(k.release);
    const __m256d midScale = _mm256_set_pd(1.0, front.midScale, 1.0, front.midScale);
    __m256d largest = _mm256_set1_pd(-1.0 / 0.0);
    int32_t j = 0;
    for (; j + 4 <= n; j += 4) {
      __m256d v01, v23;
      loadFour(left + j, right + j, v01, v23);
      const __m256d a01 = rectifyTwo<kMidSide>(v01, midScale);
      const __m256d a23 = rectifyTwo<kMidSide>(v23, midScale);
      _mm256_store_pd(chunk.seen + 2 * j, a01);
      _mm256_store_pd(chunk.seen + 2 * j + 4, a23);
      largest = _mm256_max_pd(a01, largest);
      largest = _mm256_max_pd(a23, largest);
      const __m256d x01 = _mm256_mul_pd(a01, inverse), x23 = _mm256_mul_pd(a23, inverse);
      const __m256d r01 = _mm256_mul_pd(x01, release), r23 = _mm256_mul_pd(x23, release);
      auto fall = [&](int32_t i, __m128d x, __m128d xr) {
        f.template step<Ops<true>>(*this, i, x, xr);
        also(x);
      };
      fall(j, _mm256_castpd256_pd128(x01), _mm256_castpd256_pd128(r01));
      fall(j + 1, _mm256_extractf128_pd(x01, 1), _mm256_extractf128_pd(r01, 1));
      fall(j + 2, _mm256_castpd256_pd128(x23), _mm256_castpd256_pd128(r23));
      fall(j + 3, _mm256_extractf128_pd(x23, 1), _mm256_extractf128_pd(r23, 1));
    }
    chunk.largest = fallEach<kMidSide, true>(
        front, left, right, j, n, chunk, also, f,
        _mm_max_pd(_mm256_extractf128_pd(largest, 1), _mm256_castpd256_pd128(largest)));
    f.finish(q, n);
    chunk.n = n;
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

  struct Falling;

  // Samples j .. n - 1 of a falling run one at a time; the largest
  // rectified sample back.
  template <bool kMidSide, bool kFma, class T, class Also>
  inline __m128d fallEach(const MeterFrontEnd::Block& front, const T* left, const T* right,
                          int32_t j, int32_t n, Chunk& chunk, Also& also, Falling& f,
                          __m128d largest) {
    for (; j < n; ++j) {
      const __m128d a = front.rectifyPair<kMidSide>(left[j], right[j]);
      _mm_store_pd(chunk.seen + 2 * j, a);
      largest = _mm_max_pd(a, largest);
      const __m128d x = _mm_mul_pd(a, inverseReference);
      f.template step<Ops<kFma>>(*this, j, x, _mm_mul_pd(x, k.release));
      also(x);
    }
    return largest;
  }

  // The level and hold of a falling run as locals.
  struct Falling {
    __m128d level, hold;
    explicit Falling(const quasipeak::Pair& p) : level(p.level), hold(p.hold) {}
    // x and its share at the return rate of sample j of the run.
    template <class O>
    inline void step(QuasiPeakLaw& law, int32_t j, __m128d x, __m128d xr) {
      const __m128d releasing = O::multiplyAdd(level, law.k.keepRelease, xr);
      const __m128d rises = _mm_or_pd(_mm_cmplt_pd(level, x), _mm_cmplt_pd(hold, releasing));
      if (__builtin_expect(_mm_movemask_pd(rises) != 0, 0)) {
        quasipeak::Pair& pair = law.q;
        pair.level = level;
        pair.hold = hold;
        pair.counter = _mm_add_epi32(pair.counter, _mm_set1_epi32(j));
        pair.template step<O>(x, law.k);
        pair.counter = _mm_sub_epi32(pair.counter, _mm_set1_epi32(j + 1));
        level = pair.level;
        hold = pair.hold;
      } else {
        level = releasing;
      }
    }
    inline void finish(quasipeak::Pair& pair, int32_t n) const {
      pair.level = level;
      pair.hold = hold;
      pair.counter = _mm_add_epi32(pair.counter, _mm_set1_epi32(n));
    }
  };

  inline void endChunk() { q.clamp(k); }
  quasipeak::State settled(int c) const {
    quasipeak::State s = q.channel(c);
    s.settle();
    return s;
  }
  template <class Engine>
  void restart(Engine&, int) const {}

  quasipeak::Pair q;
  const quasipeak::Pair::Constants k;
  const __m128d inverseReference;
  double overScale = 1.0, overThreshold = 1.0;
};
