/*
 * Handles the peak programme meter's parameters, their display, and its per-block measurement. A
 * parameter value is clamped, stored in settings_, applied to the front end, the timing base, the
 * over history or overReference_, and then recorded. The measure calls hand each block to runBlock
 * with the nested Law. Law builds a QuasiPeakLaw from the engine's readouts, hold counter, carry_
 * and cached group laws, and adds the over threshold. resetForSampleRate clears the per-rate state
 * and recomputes the coefficients from the stored times.
 */
#include "meters/PPMmeter.h"

#include <cmath>

#include "meters/MeterDisplay.h"
#include "meters/MeterTime.h"
#include "meters/QuasiPeakLaw.h"
#include "meters/ReferenceLaw.h"

PPMmeter::PPMmeter(MeterOwner* owner) : QuasiPeakEngine(owner, kFirstParam, kLastParam, 4) {
  start();
}

void PPMmeter::setParameter(int32_t index, float value) {
  // An index outside the PPM's range is dropped: nothing is stored, applied or recorded.
  if (!settings_.owns(index)) return;
  const float v = metertime::clampUnit(value);
  settings_.setValue(index, v);
  switch (index) {
    case params::kPpmReference: frontEnd_.setReferenceGain(referencelaw::vuPpmGain(v)); break;
    case params::kPpmAttack: setTime(Time::kAttack, v); break;
    case params::kPpmHoldTime: setTime(Time::kHold, v); break;
    case params::kPpmReturn: setTime(Time::kReturn, v); break;
    case params::kPpmMidSideType: frontEnd_.setMidSideType(v); break;
    case params::kPpmOverTag: history_.setOverTag(v); break;
    // A choice of 0 stores 0.0, which Law reads (below 0.25) as the reference-relative threshold.
    // Any higher choice is turned into a full-scale threshold.
    case params::kPpmOverReference: overReference_.store(metertime::choice(v, 3) / 3.0); break;
    case params::kPpmPrecise: frontEnd_.setPrecise(v); break;
    default: break;
  }
  // Recorded only after the switch has applied the value.
  settings_.record(index, v);
}

void PPMmeter::getParameterDisplay(int32_t index, char* text) {
  // For a null buffer or a foreign index the text is left untouched. PPM parameters without a case
  // get an empty string.
  if (text == nullptr || !settings_.owns(index)) return;
  switch (index) {
    case params::kPpmReference:
      // Shown from the front end's current gain, not from the stored parameter value.
      formatMeterValue(referencelaw::gainToDb(frontEnd_.referenceGain()), 1, "dBFS", text);
      break;
    case params::kPpmAttack: formatTime(Time::kAttack, text); break;
    case params::kPpmHoldTime: formatTime(Time::kHold, text); break;
    case params::kPpmReturn: formatTime(Time::kReturn, text); break;
    default: text[0] = '\0'; break;
  }
}

void PPMmeter::resetForSampleRate() {
  // carry_ holds a group in progress at the old rate, so it is cleared along with the readouts.
  // recomputeTimes then rebuilds the coefficients from the stored milliseconds.
  history_.resetForSampleRate(metertime::usableRate(sampleRate_.load()));
  clearReadouts();
  carry_.clear();
  recomputeTimes();
}

struct PPMmeter::Law : QuasiPeakLaw {
  static constexpr int kReadouts = 2;

  Law(PPMmeter& e, const MeterFrontEnd::Block& front)
      : QuasiPeakLaw(e.readout_[kLevel], e.readout_[kHold], e.holdCounter_, e.carry_, e.groupLaws_,
                     e.coefficients(), front.inverseReference) {
    // Over threshold: 8.15 dB above the reference, or -3, -1, 0 dBFS.
    const double reference = e.overReference_.load();
    // In reference mode the over detector's samples are scaled by the inverse reference, so its
    // constant is relative to the reference; otherwise the samples are compared at full scale.
    overScale = reference < 0.25 ? front.inverseReference : 1.0;
    overThreshold =
        reference < 0.25 ? 2.5556419010641385 : metertime::fullScaleOverThreshold(reference);
  }

  template <bool kStereo, bool kPrecise, bool kFma>
  inline void step(MeterFrontEnd::Block& front, float left, float right, Chunk& chunk) {
    stepLevel<kStereo, kPrecise, kFma>(front, left, right, chunk);
  }
  inline void passed(OverLagHistory::Block& overs, int32_t n, OverLagHistory::Block::Counter& over0,
                     OverLagHistory::Block::Counter& over1) {
    const Now r = now();
    const quasipeak::State q0 = r.q.channel(0), q1 = r.q.channel(1);
    overs.passed(n, over0, over1, {q0.level, q1.level, q0.hold, q1.hold});
  }
  // The third Settled value is 0 because the PPM has no mean square. False means the level or hold
  // went non-finite.
  bool settle(PPMmeter&, int c, Settled& out) const {
    const quasipeak::State s = settled(now(), c);
    out = Settled{{s.level, s.hold, 0.0}, s.counter};
    return std::isfinite(s.level) && std::isfinite(s.hold);
  }
};

void PPMmeter::measureStereo(float** channels, int32_t frames) {
  runBlock<Law, true>(*this, channels, frames);
}

void PPMmeter::measureStereoCopying(float** channels, float** copies, int32_t frames) {
  runBlock<Law, true>(*this, channels, frames, copies);
}

void PPMmeter::measureMono(float** channels, int32_t frames) {
  runBlock<Law, false>(*this, channels, frames);
}
