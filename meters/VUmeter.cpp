#include "meters/VUmeter.h"

#include <cmath>

#include "meters/MeterDisplay.h"
#include "meters/MeterTime.h"
#include "meters/ReferenceLaw.h"

namespace {

// Needle drive: the mean of a rectified sine (0.6366 of its peak) x 1.56
// puts a sine peaking at the reference just below 1.0 on the scale.
constexpr double kDrive = 1.56;

// One channel's needle reading and the hold on it.
struct NeedleHold {
  double needle, hold;
  int counter;
  inline void step(float out, int holdCount, double decay) {
    needle = out;
    if (needle >= hold) {
      hold = needle;
      counter = 0;
    }
    if (counter >= holdCount) hold += (0.0 - hold) * decay;
    counter += counter < metertime::kHoldCounterCap ? 1 : 0;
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

// The needle bank of each channel with its hold, one channel at a time.
struct VUmeter::Law {
  static constexpr int kReadouts = 2;
  static constexpr bool kFused = false;
  static constexpr bool kPlainRuns = false;
  using Chunk = OverLagHistory::Block::Chunk;

  Law(VUmeter& e, const MeterFrontEnd::Block& front)
      : bank0(e.banks_[0].begin()),
        bank1(e.banks_[1].begin()),
        h0{e.readout_[kNeedle][0].load(), e.readout_[kHold][0].load(), e.holdCounter_[0]},
        h1{e.readout_[kNeedle][1].load(), e.readout_[kHold][1].load(), e.holdCounter_[1]},
        // The count compares as the single-precision length it was kept as:
        // every count below 2^24 converts exactly, and no hold is that long.
        holdCount(metertime::firstCountReaching(e.holdLength_.load())),
        decay(e.holdDecay_.load()) {
    // Over threshold: 8 dB above the reference, or -3, -1, 0 dBFS.
    const double level = e.overReference_.load();
    overScale = level < 0.25 ? front.inverseReference : 1.0;
    overThreshold = level < 0.25 ? 2.51188643150958 : metertime::fullScaleOverThreshold(level);
  }

  template <bool kStereo, bool kPrecise, bool>
  inline void step(MeterFrontEnd::Block& front, float left, float right, Chunk& chunk) {
    double a[2];
    double x[2];
    front.step<kStereo, kPrecise>(left, right, a, x);
    h0.step(bank0.step(x[0] * kDrive), holdCount, decay);
    h1.step(bank1.step(x[1] * kDrive), holdCount, decay);
    chunk.add(a[0], a[1]);
  }
  inline void endChunk() {}
  inline void passed(OverLagHistory::Block& overs, int32_t n, OverLagHistory::Block::Counter& over0,
                     OverLagHistory::Block::Counter& over1) {
    overs.passed(n, over0, over1, {h0.needle, h1.needle, h0.hold, h1.hold});
  }
  bool settle(VUmeter& e, int c, Settled& out) const {
    // Copies: the law's own state must not escape, or it leaves registers.
    const NeedleBank::Block bank = c == 0 ? bank0 : bank1;
    const NeedleHold h = c == 0 ? h0 : h1;
    e.banks_[c].end(bank);
    out = Settled{{h.needle, h.hold, 0.0}, h.counter};
    return bank.finite() && std::isfinite(h.needle) && std::isfinite(h.hold);
  }
  // A non-finite sample leaves the filter state poisoned for good.
  void restart(VUmeter& e, int c) const { e.banks_[c].clear(); }

  NeedleBank::Block bank0, bank1;
  NeedleHold h0, h1;
  const int holdCount;
  const double decay;
  double overScale, overThreshold;
};

void VUmeter::measureStereo(float** channels, int32_t frames) {
  runBlock<Law, true>(*this, channels, frames);
}

void VUmeter::measureMono(float** channels, int32_t frames) {
  runBlock<Law, false>(*this, channels, frames);
}
