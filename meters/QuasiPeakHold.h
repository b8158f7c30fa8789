// One sample of a quasi-peak level and the hold that follows it, as the
// PPM and the RMS meter run it per channel.
#pragma once

#include <immintrin.h>

#include "meters/MeterTime.h"

namespace quasipeak {

struct Coefficients {
  double attack;
  double release;
  double holdLength;   // samples the hold stays before it decays
  int holdCount;       // firstCountReaching(holdLength)
  double keepAttack;   // 1 - attack
  double keepRelease;  // 1 - release
  Coefficients(double attackCoefficient, double releaseCoefficient, double length)
      : attack(attackCoefficient),
        release(releaseCoefficient),
        holdLength(length),
        holdCount(metertime::firstCountReaching(length)),
        keepAttack(1.0 - attackCoefficient),
        keepRelease(1.0 - releaseCoefficient) {}
};

// x: the rectified sample relative to the reference. The hold decays at
// the return rate once held for holdLength samples. No denormal guard here:
// it would double the level's chain from one sample to the next; settle()
// runs it once a block, and no level the guard leaves can decay into the
// denormal range within a block (that would take over a million samples at
// the fastest return). Both candidate levels are worked out before the
// comparison picks one, and each is the old level times its share plus
// the sample's share: the chain from one sample's level to the next is a
// multiply and an add, with nothing waiting on the comparison.
inline void step(double x, const Coefficients& k, double& level, double& hold, int& counter) {
  const double attacking = level * k.keepAttack + x * k.attack;
  const double releasing = level * k.keepRelease + x * k.release;
  level = x > level ? attacking : releasing;
  if (level > hold) {
    hold = level;
    counter = 0;
  }
  if (counter >= k.holdCount) hold *= k.keepRelease;
  counter += counter < metertime::kHoldCounterCap ? 1 : 0;
}

// At the block's end: a decaying level or hold reaches an exact 0.
inline void settle(double& level, double& hold) {
  level = metertime::denormalGuard(level);
  hold = metertime::denormalGuard(hold);
}

// One channel's level, hold and hold counter as the loop keeps them.
struct State {
  double level, hold;
  int counter;
  inline void step(double x, const Coefficients& k) { quasipeak::step(x, k, level, hold, counter); }
  inline void settle() { quasipeak::settle(level, hold); }
};

// What the stereo loop keeps between blocks. Its level runs in groups of
// four samples counted from the stream's start, so that where blocks end
// changes nothing; a block that ends inside a group leaves the group's
// start here with the rectified samples it has taken so far. last*: the
// values at the previous group's start.
struct Carry {
  double level[2] = {0.0, 0.0}, hold[2] = {0.0, 0.0}, meanSquare[2] = {0.0, 0.0};
  int counter[2] = {0, 0};
  double lastLevel[2] = {0.0, 0.0}, lastMeanSquare[2] = {0.0, 0.0};
  double pending[3][2] = {};
  int count = 0;
  void clear() { *this = Carry(); }
};

// The multiply-add the vector law runs on: rounded twice on SSE2, once
// where the processor fuses it (a different last bit now and then). Fused
// is only called from functions built for AVX2 and FMA, which must inline
// everything they call (flatten) so that it reaches this one.
struct Separate {
  static inline __m128d multiplyAdd(__m128d a, __m128d b, __m128d c) {
    return _mm_add_pd(_mm_mul_pd(a, b), c);
  }
};
struct Fused {
  __attribute__((target("avx2,fma"))) static inline __m128d multiplyAdd(__m128d a, __m128d b,
                                                                        __m128d c) {
    return _mm_fmadd_pd(a, b, c);
  }
};

// Both channels in one vector each (lane 0 left), for the stereo loop: the
// same arithmetic as step() lane by lane, so the same results, with
// selections in place of branches. SSE2 is the baseline of every build.
struct Pair {
  __m128d level, hold;
  __m128i counter;  // each channel's count in both halves of its lane

  Pair(double level0, double level1, double hold0, double hold1, int counter0, int counter1)
      : level(_mm_set_pd(level1, level0)),
        hold(_mm_set_pd(hold1, hold0)),
        counter(_mm_set_epi32(counter1, counter1, counter0, counter0)) {}

  struct Constants {
    __m128d attack, release, keepAttack, keepRelease;
    __m128d heldShare;  // a hold of length 0 decays in the sample it is taken
    // The last count that has not reached the hold length; a count past
    // the cap, between two clamp() calls, does not reach an endless hold.
    __m128i lastHeld, cap, one;
    explicit Constants(const Coefficients& k)
        : attack(_mm_set1_pd(k.attack)),
          release(_mm_set1_pd(k.release)),
          keepAttack(_mm_set1_pd(k.keepAttack)),
          keepRelease(_mm_set1_pd(k.keepRelease)),
          heldShare(_mm_set1_pd(k.holdCount <= 0 ? k.keepRelease : 1.0)),
          lastHeld(_mm_set1_epi32(k.holdCount > metertime::kHoldCounterCap ? 0x7ffffffe
                                                                           : k.holdCount - 1)),
          cap(_mm_set1_epi32(metertime::kHoldCounterCap)),
          one(_mm_set1_epi32(1)) {}
  };

  static inline __m128d select(__m128d mask, __m128d yes, __m128d no) {
    return _mm_or_pd(_mm_and_pd(mask, yes), _mm_andnot_pd(mask, no));
  }

  // The count runs past the cap until clamp(), which must come at least
  // every 64 samples.
  template <class Ops = Separate>
  inline void step(__m128d x, const Constants& k) {
    const __m128d attacking = Ops::multiplyAdd(level, k.keepAttack, _mm_mul_pd(x, k.attack));
    const __m128d releasing = Ops::multiplyAdd(level, k.keepRelease, _mm_mul_pd(x, k.release));
    const __m128d up = _mm_cmplt_pd(level, x);
    level = _mm_movemask_pd(up) == 0 ? releasing : select(up, attacking, releasing);
    // Mostly the hold stays as it is: a branch the processor predicts
    // keeps the hold and its count off the chain from sample to sample.
    const __m128d higher = _mm_cmplt_pd(hold, level);
    const __m128d expired = _mm_castsi128_pd(_mm_cmpgt_epi32(counter, k.lastHeld));
    if (_mm_movemask_pd(_mm_or_pd(higher, expired)) != 0) {
      // Without a new maximum the hold decays once the count has reached
      // its length; with one it restarts, and the count with it.
      const __m128d kept = select(expired, _mm_mul_pd(hold, k.keepRelease), hold);
      hold = select(higher, _mm_mul_pd(level, k.heldShare), kept);
      counter = _mm_andnot_si128(_mm_castpd_si128(higher), counter);
    }
    counter = _mm_add_epi32(counter, k.one);
  }
  inline void clamp(const Constants& k) {
    const __m128i over = _mm_cmpgt_epi32(counter, k.cap);
    counter = _mm_or_si128(_mm_and_si128(over, k.cap), _mm_andnot_si128(over, counter));
  }

  static inline double lane0(__m128d v) { return _mm_cvtsd_f64(v); }
  static inline double lane1(__m128d v) { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }
  State channel(int c) const {
    return c == 0 ? State{lane0(level), lane0(hold), _mm_cvtsi128_si32(counter)}
                  : State{lane1(level), lane1(hold),
                          _mm_cvtsi128_si32(_mm_shuffle_epi32(counter, _MM_SHUFFLE(3, 2, 3, 2)))};
  }
};

}  // namespace quasipeak
