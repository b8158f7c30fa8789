#include "meters/VUmeter.h"

#include <immintrin.h>

#include <cmath>
#include <type_traits>

#include "meters/MeterDisplay.h"
#include "meters/MeterTime.h"
#include "meters/ReferenceLaw.h"

namespace {

// Needle drive: the mean of a rectified sine (0.6366 of its peak) x 1.56
// puts a sine peaking at the reference just below 1.0 on the scale.
constexpr double kDrive = 1.56;

// Both channels' needle readings and the holds on them (lane 0 left).
// Mostly the hold stays as it is: a branch the processor predicts keeps the
// hold and its count off the chain from sample to sample.
struct NeedleHold {
  __m128d needle, hold;
  __m128i counter;  // each channel's count in both halves of its lane

  static inline __m128d select(__m128d mask, __m128d yes, __m128d no) {
    return _mm_or_pd(_mm_and_pd(mask, yes), _mm_andnot_pd(mask, no));
  }
  // lastHeld: the last count that has not reached the hold length.
  inline void step(__m128d out, __m128i lastHeld, __m128d decay) {
    needle = out;
    const __m128d higher = _mm_cmple_pd(hold, needle);
    const __m128i reset = _mm_andnot_si128(_mm_castpd_si128(higher), counter);
    const __m128d expired = _mm_castsi128_pd(_mm_cmpgt_epi32(reset, lastHeld));
    if (_mm_movemask_pd(_mm_or_pd(higher, expired)) != 0) {
      hold = select(higher, needle, hold);
      counter = reset;
      const __m128d decayed =
          _mm_add_pd(hold, _mm_mul_pd(_mm_sub_pd(_mm_setzero_pd(), hold), decay));
      hold = select(expired, decayed, hold);
    }
    counter = _mm_sub_epi32(counter,
                            _mm_cmplt_epi32(counter, _mm_set1_epi32(metertime::kHoldCounterCap)));
  }
  double lane(__m128d v, int c) const { return _mm_cvtsd_f64(c == 0 ? v : _mm_unpackhi_pd(v, v)); }
  int count(int c) const {
    return _mm_cvtsi128_si32(c == 0 ? counter : _mm_srli_si128(counter, 8));
  }
};

}  // namespace

VUmeter::VUmeter(MeterOwner* owner) : MeterEngineBase(owner, kFirstParam, kLastParam, 4, kRest) {
  start();
}

void VUmeter::setParameter(int32_t index, float value) {
  if (!settings_.owns(index)) return;
  const float v = metertime::clampUnit(value);
  settings_.setValue(index, v);
  switch (index) {
    case params::kVuReference: frontEnd_.setReferenceGain(referencelaw::vuPpmGain(v)); break;
    case params::kVuIntegration: {
      const int steps = static_cast<int>(v * 200.0 + 0.5);
      integrationMs_.store(std::pow(32.0, steps / 200.0) * 53.0330086 * 1.167);
      retune();
      break;
    }
    case params::kVuHoldTime: {
      const double ms = metertime::timeMsForStep(metertime::stepRoundSingle(v));
      holdTimeMs_.store(ms);
      const double rate = metertime::usableRate(sampleRate_.load());
      holdLength_.store(static_cast<float>(rate * ms * 0.001));
      break;
    }
    case params::kVuType: retune(); break;
    case params::kVuMidSideType: frontEnd_.setMidSideType(v); break;
    case params::kVuOverTag: history_.setOverTag(v); break;
    case params::kVuOverReference: overReference_.store(metertime::choice(v, 3) / 3.0); break;
    case params::kVuPrecise: frontEnd_.setPrecise(v); break;
    default:  // the backlight is only stored
      break;
  }
  settings_.record(index, v);
}

void VUmeter::getParameterDisplay(int32_t index, char* text) {
  if (text == nullptr || !settings_.owns(index)) return;
  switch (index) {
    case params::kVuReference:
      formatMeterValue(referencelaw::gainToDb(frontEnd_.referenceGain()), 1, "dBFS", text);
      break;
    case params::kVuIntegration:
      formatMeterValue(static_cast<int>(integrationMs_.load() * 0.85689802913 + 0.5), 0, "ms",
                       text);
      break;
    case params::kVuHoldTime: formatMeterValue(holdTimeMs_.load() * 0.001, 2, "s", text); break;
    default: text[0] = '\0'; break;
  }
}

void VUmeter::retune() {
  const bool type0 = settings_.value(params::kVuType) < 0.5f;
  const double t = integrationMs_.load();
  const double tPrime = type0 ? t * 310.0 / 300.0 : t * 350.0 / 300.0;
  const double qRest = type0 ? 0.68 : 0.85;
  const double qFull = type0 ? 0.55 : 0.43;
  const double f = 0.64 * 1000.0 * 1.34 / tPrime;
  needleFrequency_.store(f);
  for (NeedleBank& bank : banks_) bank.tune(f, qRest, qFull);
}

void VUmeter::resetForSampleRate() {
  const float rate = metertime::usableRate(sampleRate_.load());
  history_.resetForSampleRate(rate);
  for (NeedleBank& bank : banks_) bank.setRate(rate);
  retune();
  holdLength_.store(static_cast<float>(static_cast<double>(rate) * holdTimeMs_.load() * 0.001));
  // The hold falls to 1/16 in one integration time, as the return of the other meters does.
  holdDecay_.store(1.0 - std::pow(0.0625, 1.0 / (rate * integrationMs_.load() * 0.001)));
  for (int c = 0; c < 2; ++c) {
    readout_[kNeedle][c].store(kRest);
    previous_[kNeedle][c].store(kRest);
  }
}

// The needle bank of each channel with its hold, both channels at once.
struct VUmeter::Law {
  static constexpr int kReadouts = 2;
  static constexpr bool kFused = true;
  static constexpr bool kPlainRuns = false;
  using Chunk = OverLagHistory::Block::PairChunk;

  Law(VUmeter& e, const MeterFrontEnd::Block& front)
      : banks(e.banks_[0], e.banks_[1]),
        h{_mm_set_pd(e.readout_[kNeedle][1].load(), e.readout_[kNeedle][0].load()),
          _mm_set_pd(e.readout_[kHold][1].load(), e.readout_[kHold][0].load()),
          _mm_set_epi32(e.holdCounter_[1], e.holdCounter_[1], e.holdCounter_[0],
                        e.holdCounter_[0])},
        // The count compares as the single-precision length it was kept as:
        // every count below 2^24 converts exactly, and no hold is that long.
        lastHeld(_mm_set1_epi32(metertime::firstCountReaching(e.holdLength_.load()) - 1)),
        decay(_mm_set1_pd(e.holdDecay_.load())),
        inverseReference(_mm_set1_pd(front.inverseReference)) {
    // Over threshold: 8 dB above the reference, or -3, -1, 0 dBFS.
    const double level = e.overReference_.load();
    overScale = level < 0.25 ? front.inverseReference : 1.0;
    overThreshold = level < 0.25 ? 2.51188643150958 : metertime::fullScaleOverThreshold(level);
  }

  template <bool kStereo, bool kPrecise, bool kFma>
  inline void step(MeterFrontEnd::Block& front, float left, float right, Chunk& chunk) {
    const __m128d a = front.stepPair<kStereo, kPrecise>(left, right);
    chunk.add(a);
    const __m128d x = _mm_mul_pd(_mm_mul_pd(a, inverseReference), _mm_set1_pd(kDrive));
    using Ops = std::conditional_t<kFma, needle::Fused, needle::Separate>;
    h.step(banks.template step<Ops>(x), lastHeld, decay);
  }
  inline void endChunk() {}
  inline void passed(OverLagHistory::Block& overs, int32_t n, OverLagHistory::Block::Counter& over0,
                     OverLagHistory::Block::Counter& over1) {
    overs.passed(n, over0, over1,
                 {h.lane(h.needle, 0), h.lane(h.needle, 1), h.lane(h.hold, 0), h.lane(h.hold, 1)});
  }
  bool settle(VUmeter&, int c, Settled& out) const {
    const double needle = h.lane(h.needle, c), hold = h.lane(h.hold, c);
    out = Settled{{needle, hold, 0.0}, h.count(c)};
    return banks.end(c) && std::isfinite(needle) && std::isfinite(hold);
  }
  // A non-finite sample leaves the filter state poisoned for good.
  void restart(VUmeter& e, int c) const { e.banks_[c].clear(); }

  NeedleBank::Pair banks;
  NeedleHold h;
  const __m128i lastHeld;
  const __m128d decay, inverseReference;
  double overScale, overThreshold;
};

void VUmeter::measureStereo(float** channels, int32_t frames) {
  runBlock<Law, true>(*this, channels, frames);
}

void VUmeter::measureMono(float** channels, int32_t frames) {
  runBlock<Law, false>(*this, channels, frames);
}
