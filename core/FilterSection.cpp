/*
 * Runs a stereo or mono filter unit of eight BiquadSections: for each channel, two high-pass
 * stages and then two low-pass stages. The setters keep the normalised parameter values and
 * re-derive the corner frequencies, Q, activity and a wet/dry blend from them. recomputeAll
 * replays the stored values after a sample-rate change, so the setters need no particular order.
 * filterStereo and filterMono copy audio into work buffers in chunks of at most kChunk frames,
 * pass each chunk through filterChannel, and write the result back. A low-pass corner pushed past
 * Nyquist is replaced by a blend of filtered and unfiltered signal.
 */
#include "core/FilterSection.h"

#include <algorithm>
#include <cmath>

#include "base/ParameterRanges.h"

namespace {

// NaN fails both comparisons and comes back unchanged.
double limit(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

// The starting values leave both filters on with single stages, high-pass at normalised 0 and
// low-pass at normalised 1.
FilterSection::FilterSection()
    : sampleRate(44100.0f),
      hpStateValue(1.0f),
      hpSlopeValue(0.0f),
      hpFreqValue(0.0f),
      lpStateValue(1.0f),
      lpSlopeValue(0.0f),
      lpFreqValue(1.0f),
      hpIn(1),
      hpSlope(0),
      hpFrequency(20.0f),
      lpIn(1),
      lpSlope(0),
      lpFrequency(30000.0f),
      wWet(1.0f),
      wDry(0.0f),
      sections(),
      workLeftA(),
      workRightA(),
      workLeftB(),
      workRightB() {
  // recomputeAll designs every section from these stored values, so the unit is configured before
  // the first process call.
  setHPSlope(0.0f);
  setLPSlope(0.0f);
  recomputeAll();
}

void FilterSection::setSampleRate(float rate) {
  // Written so that NaN lands on the lower limit.
  const float limited = rate > 192000.0f ? 192000.0f : (rate >= 44100.0f ? rate : 44100.0f);
  sampleRate.store(limited);
  // The low-pass clamp and the blend depend on the rate, so re-derive
  // everything rather than only redesigning with stale frequencies.
  recomputeAll();
}

void FilterSection::recomputeAll() {
  const double rate = sampleRate.load();
  // This redesigns each section at its old frequency; the setters below then reconfigure each
  // section for the new rate.
  for (BiquadSection& s : sections) s.setSampleRate(rate);
  setHPState(hpStateValue.load());
  setHPFreq(hpFreqValue.load());
  setLPState(lpStateValue.load());
  setLPFreq(lpFreqValue.load());
}

void FilterSection::clearState() {
  for (BiquadSection& s : sections) s.clearState();
  workLeftA.fill(0.0f);
  workRightA.fill(0.0f);
  workLeftB.fill(0.0f);
  workRightB.fill(0.0f);
}

void FilterSection::applyHPActivity() {
  const int32_t in = hpIn.load();
  // The second stage runs only when both the filter and the slope are on, because the product is
  // non-zero only then.
  const int32_t both = in * hpSlope.load();
  sections[kHP1Left].setActive(in != 0);
  sections[kHP1Right].setActive(in != 0);
  sections[kHP2Left].setActive(both != 0);
  sections[kHP2Right].setActive(both != 0);
}

void FilterSection::applyLPActivity() {
  const int32_t in = lpIn.load();
  const int32_t both = in * lpSlope.load();
  sections[kLP1Left].setActive(in != 0);
  sections[kLP1Right].setActive(in != 0);
  sections[kLP2Left].setActive(both != 0);
  sections[kLP2Right].setActive(both != 0);
}

void FilterSection::setHPState(float v) {
  hpStateValue.store(v);
  hpIn.store(ranges::onOff(v));
  applyHPActivity();
}

void FilterSection::setHPSlope(float v) {
  hpSlopeValue.store(v);
  hpSlope.store(ranges::onOff(v));
  applyHPActivity();
}

void FilterSection::setHPFreq(float v) {
  hpFreqValue.store(v);
  const float f = static_cast<float>(ranges::highPassHz(v));
  hpFrequency.store(f);
  // Two Q = 0.5 stages staggered below the nominal corner.
  const double stage1 = 0.7 * f;
  const double stage2 = 0.5 * f;
  sections[kHP1Left].configure(BiquadSection::kHighPass2, stage1, 0.5);
  sections[kHP1Right].configure(BiquadSection::kHighPass2, stage1, 0.5);
  sections[kHP2Left].configure(BiquadSection::kHighPass2, stage2, 0.5);
  sections[kHP2Right].configure(BiquadSection::kHighPass2, stage2, 0.5);
}

void FilterSection::setLPState(float v) {
  lpStateValue.store(v);
  lpIn.store(ranges::onOff(v));
  applyLPActivity();
}

void FilterSection::setLPSlope(float v) {
  lpSlopeValue.store(v);
  lpSlope.store(ranges::onOff(v));
  applyLPActivity();
}

void FilterSection::setLPFreq(float v) {
  lpFreqValue.store(v);
  const float f = static_cast<float>(ranges::lowPassHz(v));
  lpFrequency.store(f);

  float wet = 1.0f;
  float dry = 0.0f;
  // The first-order corner sits at 1.2 times the nominal frequency.
  double h = 1.2 * f;
  const double half = 0.5 * sampleRate.load();
  if (h > half) {
    // A first-order corner cannot sit above Nyquist, so fade towards the
    // unfiltered signal instead; 36000 is 1.2 x the highest LP frequency.
    const double t = std::pow((h - half) / (36000.0 - half), 1.41);
    dry = static_cast<float>(t);
    wet = static_cast<float>(1.0 - t);
    // The corner is pinned at Nyquist while the blend supplies the rest of the fade.
    h = half;
  }
  wWet.store(wet);
  wDry.store(dry);

  const double stage2 = 1.4 * f;
  // For example, f = 20000 gives log10(30)·0.091 + 0.4 ≈ 0.534, and f = 1000 gives about 0.653.
  const double q = limit(std::log10(600000.0 / f) * 0.091 + 0.4, 0.0001, 1000.0);
  sections[kLP1Left].configure(BiquadSection::kLowPass1, h, 0.5);
  sections[kLP1Right].configure(BiquadSection::kLowPass1, h, 0.5);
  sections[kLP2Left].configure(BiquadSection::kLowPass2, stage2, q);
  sections[kLP2Right].configure(BiquadSection::kLowPass2, stage2, q);
}

void FilterSection::filterChannel(float* work, int32_t m, float* lowPassed, int32_t firstHP,
                                  int32_t firstLP, float wet, float dry) {
  // The second stage of each pair is taken at index first + 1, so each channel's two stages must
  // sit next to each other in sections.
  BiquadSection& hp1 = sections[static_cast<std::size_t>(firstHP)];
  BiquadSection& hp2 = sections[static_cast<std::size_t>(firstHP + 1)];
  BiquadSection& lp1 = sections[static_cast<std::size_t>(firstLP)];
  BiquadSection& lp2 = sections[static_cast<std::size_t>(firstLP + 1)];

  // An inactive high-pass stage clears its history and leaves the samples untouched.
  hp1.process(work, m);
  hp2.process(work, m);

  // Checking lp1 is enough, because lp2 is only ever active when lp1 is.
  if (!lp1.isActive()) {
    // Both LP stages are out: let them forget their history and skip the
    // blend, which would cost the pass-through its bit exactness.
    lp1.process(work, m);
    lp2.process(work, m);
    return;
  }

  // The low-pass runs on a copy, so work keeps the high-passed signal that serves as the dry part
  // of the blend.
  std::copy_n(work, m, lowPassed);
  lp1.process(lowPassed, m);
  lp2.process(lowPassed, m);
  // A dry weight of zero always comes with a wet weight of one, so a plain copy gives the same
  // result.
  if (dry == 0.0f) {
    std::copy_n(lowPassed, m, work);
    return;
  }
  // In double, so that denormal input passing a bypassed high-pass costs
  // nothing; the result is flushed like a section's output.
  const double w = wet;
  const double d = dry;
  // This computes work = wet · low-passed + dry · high-passed, per sample.
  for (int32_t i = 0; i < m; ++i) work[i] = BiquadSection::toSample(lowPassed[i] * w + work[i] * d);
}

void FilterSection::filterStereo(float* left, float* right, int32_t n) {
  if (left == nullptr || right == nullptr) return;
  // The weights are read once per call, so a new low-pass setting takes effect from the next call.
  const float wet = wWet.load();
  const float dry = wDry.load();
  for (int32_t done = 0; done < n;) {
    // The chunk size also bounds how long a NaN can last inside a section, as
    // BiquadSection::process requires.
    const int32_t m = std::min(n - done, kChunk);
    std::copy_n(left + done, m, workLeftA.data());
    std::copy_n(right + done, m, workRightA.data());
    filterChannel(workLeftA.data(), m, workLeftB.data(), kHP1Left, kLP1Left, wet, dry);
    filterChannel(workRightA.data(), m, workRightB.data(), kHP1Right, kLP1Right, wet, dry);
    // Right first, so that a shared buffer ends up holding the left result.
    std::copy_n(workRightA.data(), m, right + done);
    std::copy_n(workLeftA.data(), m, left + done);
    done += m;
  }
}

void FilterSection::filterMono(float* channel, int32_t n, float* other) {
  if (channel == nullptr) return;
  // With other equal to channel the copy would land on itself, so it is skipped; a null other also
  // means no copy.
  float* const copy = (other != channel) ? other : nullptr;
  const float wet = wWet.load();
  const float dry = wDry.load();
  for (int32_t done = 0; done < n;) {
    const int32_t m = std::min(n - done, kChunk);
    std::copy_n(channel + done, m, workLeftA.data());
    // Mono uses only the left sections and buffers; the right sections' history stays untouched.
    filterChannel(workLeftA.data(), m, workLeftB.data(), kHP1Left, kLP1Left, wet, dry);
    std::copy_n(workLeftA.data(), m, channel + done);
    if (copy != nullptr) std::copy_n(workLeftA.data(), m, copy + done);
    done += m;
  }
}
