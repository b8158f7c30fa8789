#include "meters/RMSMeter.h"

#include <cmath>

#include "meters/MeterDisplay.h"
#include "meters/MeterTime.h"
#include "meters/QuasiPeakLaw.h"
#include "meters/ReferenceLaw.h"

namespace {

// Over thresholds -6 .. -1 dB.
constexpr double kOverFactors[] = {0.5011872336, 0.5623413252,
                                   0.6309573445, metertime::kOverMinus3dB,
                                   0.7943282347, metertime::kOverMinus1dB};

double overFactor(int step) { return step >= 0 && step <= 5 ? kOverFactors[step] : 1.0; }

float rmsCoefficientFor(double rate, double ms) {
  const float seconds = static_cast<float>(ms * 0.001);
  if (seconds < 1e-5f) return 1.0f;
  const float samples = static_cast<float>(seconds * static_cast<float>(rate));
  // 0.109 is the meter's calibration constant, not a derived value: the mean
  // square falls to 0.109 squared over the integration time.
  return static_cast<float>(1.0 - std::pow(0.109, 2.0 / samples));
}

}  // namespace

RMSMeter::RMSMeter(MeterOwner* owner) : QuasiPeakEngine(owner, kFirstParam, kLastParam, 6) {
  start();
}

void RMSMeter::setParameter(int32_t index, float value) {
  if (!settings_.owns(index)) return;
  const float v = metertime::clampUnit(value);
  settings_.setValue(index, v);
  const double rate = metertime::usableRate(sampleRate_.load());
  float recorded = v;
  if (index >= params::kRmsAttack && index <= params::kRmsReturn) {
    // The shared sets keep the time parameters on their 1/80 grid. The
    // step is taken from the single-precision product v x 80: a grid value
    // such as single(52 x 0.0125) lies just below 52/80, and a double
    // product would read it back one step lower, so every engine that
    // picks the value up from the sets would run on a shorter time.
    recorded = static_cast<float>(metertime::stepTruncSingle(v) * 0.0125);
  }
  switch (index) {
    case params::kRmsReference: frontEnd_.setReferenceGain(referencelaw::rmsGain(v)); break;
    case params::kRmsAttack: setTime(Time::kAttack, v); break;
    case params::kRmsIntegration: {
      const double ms = metertime::timeMsForStep(metertime::stepTruncSingle(v));
      rmsMs_.store(ms);
      rmsCoefficient_.store(rmsCoefficientFor(rate, ms));
      break;
    }
    case params::kRmsHoldTime: setTime(Time::kHold, v); break;
    case params::kRmsReturn: setTime(Time::kReturn, v); break;
    case params::kRmsMidSideType: frontEnd_.setMidSideType(v); break;
    case params::kRmsOverTag: history_.setOverTag(v); break;
    case params::kRmsOverReference: overStep_.store(metertime::choice(v, 6)); break;
    case params::kRmsPrecise: frontEnd_.setPrecise(v); break;
    case params::kRmsLedReference: ledReference_.store(metertime::choice(v, 1)); break;
    default: break;
  }
  settings_.record(index, recorded);
}

void RMSMeter::getParameterDisplay(int32_t index, char* text) {
  if (text == nullptr || !settings_.owns(index)) return;
  switch (index) {
    case params::kRmsReference:
      formatMeterValue(referencelaw::gainToDb(frontEnd_.referenceGain()), 1, "dBFS", text);
      break;
    case params::kRmsAttack: formatTime(Time::kAttack, text); break;
    case params::kRmsIntegration: formatMeterValue(rmsMs_.load() * 0.001, 2, "s", text); break;
    case params::kRmsHoldTime: formatTime(Time::kHold, text); break;
    case params::kRmsReturn: formatTime(Time::kReturn, text); break;
    default: text[0] = '\0'; break;
  }
}

void RMSMeter::resetForSampleRate() {
  history_.resetForSampleRate(metertime::usableRate(sampleRate_.load()));
  clearReadouts();
  carry_.clear();
  recomputeTimes();
  rmsCoefficient_.store(
      rmsCoefficientFor(metertime::usableRate(sampleRate_.load()), rmsMs_.load()));
}

// The PPM's law with a running mean square beside it.
struct RMSMeter::Law : QuasiPeakLaw {
  static constexpr int kReadouts = 3;

  Law(RMSMeter& e, const MeterFrontEnd::Block& front)
      : QuasiPeakLaw(e.readout_[kLevel], e.readout_[kHold], e.holdCounter_, e.carry_, e.groupLaws_,
                     e.coefficients(), front.inverseReference) {
    // The old mean square's share is one multiply on the chain from sample to sample.
    addMeanSquare(e.rmsCoefficient_.load(), e.readout_[kMeanSquare][0].load(),
                  e.readout_[kMeanSquare][1].load());
    // Full scale (dBFS) or the meter's reference.
    overScale = e.ledReference_.load() == 1 ? 1.0 : front.inverseReference;
    overThreshold = overFactor(e.overStep_.load());
  }

  template <bool kStereo, bool kPrecise, bool kFma>
  inline void step(MeterFrontEnd::Block& front, float left, float right, Chunk& chunk) {
    stepMeanSquare<kFma>(stepLevel<kStereo, kPrecise, kFma>(front, left, right, chunk));
  }
  inline void passed(OverLagHistory::Block& overs, int32_t n, OverLagHistory::Block::Counter& over0,
                     OverLagHistory::Block::Counter& over1) {
    const Now r = now();
    const quasipeak::State q0 = r.q.channel(0), q1 = r.q.channel(1);
    overs.passed(n, over0, over1,
                 {q0.level, q1.level, q0.hold, q1.hold, quasipeak::Pair::lane0(r.meanSquare),
                  quasipeak::Pair::lane1(r.meanSquare)});
  }
  bool settle(RMSMeter&, int c, Settled& out) const {
    const Now r = now();
    const quasipeak::State s = settled(r, c);
    const double ms = metertime::denormalGuard(c == 0 ? quasipeak::Pair::lane0(r.meanSquare)
                                                      : quasipeak::Pair::lane1(r.meanSquare));
    out = Settled{{s.level, s.hold, ms}, s.counter};
    return std::isfinite(s.level) && std::isfinite(s.hold) && std::isfinite(ms);
  }
};

void RMSMeter::measureStereo(float** channels, int32_t frames) {
  runBlock<Law, true>(*this, channels, frames);
}

void RMSMeter::measureStereoCopying(float** channels, float** copies, int32_t frames) {
  runBlock<Law, true>(*this, channels, frames, copies);
}

void RMSMeter::measureMono(float** channels, int32_t frames) {
  runBlock<Law, false>(*this, channels, frames);
}
