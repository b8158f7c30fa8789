// The audio path: routing, trim glide, pass-through, timing and the lock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "core/FilterSection.h"
#include "tests/core/EffectFixture.h"
#include "tests/meters/EngineProbe.h"

namespace {

using namespace params;

// Uniform in [-1, 1) and the same for the same seed, so two runs can be compared exactly.
std::vector<float> noise(size_t n, unsigned seed = 1) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> d(-1.0f, 1.0f);
  std::vector<float> v(n);
  for (float& x : v) x = d(rng);
  return v;
}

// Runs a whole signal through in blocks of `block` samples.
void run(Templete& t, const std::vector<float>& inL, const std::vector<float>& inR,
         std::vector<float>& outL, std::vector<float>& outR, int32_t block) {
  outL.assign(inL.size(), 0.0f);
  outR.assign(inR.size(), 0.0f);
  for (size_t at = 0; at < inL.size();) {
    const int32_t n = static_cast<int32_t>(std::min<size_t>(block, inL.size() - at));
    float* in[2] = {const_cast<float*>(&inL[at]), const_cast<float*>(&inR[at])};
    float* out[2] = {&outL[at], &outR[at]};
    t.processReplacing(in, out, n);
    // The step of at least one keeps the loop finite for a zero or negative block size; such calls
    // get n ≤ 0.
    at += static_cast<size_t>(n > 0 ? n : 1);
  }
}

// Parameterised by block size; EffectTest supplies the fx fixture.
class AudioPathTest : public EffectTest, public ::testing::WithParamInterface<int32_t> {};

// Whichever meter reads the block (the PPM and the RMS meter copy it to the
// outputs as they read it).
TEST_P(AudioPathTest, ProcessOffIsBitExactWhateverTheFilterSays) {
  // Process stays at its default, off. With the filter requested and a trim set, the output must
  // still equal the input bit for bit for each meter setting and block size.
  for (float meter : {0.0f, 0.5f, 1.0f}) {
    SCOPED_TRACE(meter);
    EffectFixture f;
    Templete& t = f.effect();
    t.setParameter(kMeter, meter);
    t.setParameter(kProcFlt, 1.0f);
    t.setParameter(kTrim, 0.1f);
    const auto l = noise(5000, 1), r = noise(5000, 2);
    std::vector<float> ol, orr;
    run(t, l, r, ol, orr, GetParam());
    EXPECT_EQ(0, std::memcmp(l.data(), ol.data(), l.size() * 4));
    EXPECT_EQ(0, std::memcmp(r.data(), orr.data(), r.size() * 4));
  }
}

// The reference handles all 5000 samples in one call. Every block size must match it exactly, with
// the filter and the trim glide running.
TEST_P(AudioPathTest, BlockSizeDoesNotChangeTheResult) {
  const auto l = noise(5000, 3), r = noise(5000, 4);
  std::vector<float> refL, refR;
  {
    EffectFixture ref;
    ref.effect().setParameter(kProcess, 1.0f);
    ref.effect().setParameter(kProcFlt, 1.0f);
    ref.effect().setParameter(kHPFreq, 0.6f);
    ref.effect().setParameter(kTrim, 0.2f);
    run(ref.effect(), l, r, refL, refR, 5000);
  }
  Templete& t = fx.effect();
  t.setParameter(kProcess, 1.0f);
  t.setParameter(kProcFlt, 1.0f);
  t.setParameter(kHPFreq, 0.6f);
  t.setParameter(kTrim, 0.2f);
  std::vector<float> ol, orr;
  run(t, l, r, ol, orr, GetParam());
  EXPECT_EQ(refL, ol);
  EXPECT_EQ(refR, orr);
}

INSTANTIATE_TEST_SUITE_P(Blocks, AudioPathTest, ::testing::Values(1, 3, 64, 4096));

// Counts of zero and below must leave the outputs alone and report a last block duration of 0.
TEST_F(EffectTest, ZeroFramesOnlyPublishesTiming) {
  Templete& t = fx.effect();
  float l = 0.25f, r = -0.5f, ol = 9, orr = 9;
  float* in[2] = {&l, &r};
  float* out[2] = {&ol, &orr};
  t.processReplacing(in, out, 0);
  t.processReplacing(in, out, -7);
  EXPECT_EQ(9.0f, ol);
  EXPECT_EQ(9.0f, orr);
  EXPECT_EQ(0.0, t.lastBlockDuration());
}

// Before any block the duration reads 256.0. Afterwards it is frames over the host rate, even for
// 8 kHz, which the effect does not compute at.
TEST_F(EffectTest, BlockDurationUsesTheHostRate) {
  EXPECT_EQ(256.0, fx.effect().lastBlockDuration());
  for (float rate : {44100.0f, 96000.0f, 8000.0f}) {
    fx.setRate(rate);
    std::vector<float> l(480), r(480), ol, orr;
    run(fx.effect(), l, r, ol, orr, 480);
    EXPECT_DOUBLE_EQ(480.0 / rate, fx.effect().lastBlockDuration()) << rate;
  }
}

// Gain seen by a constant 1.0 input after the trim moved from 0 dB to -20 dB.
double glideTimeConstant(float rate) {
  // The rate passed to the fixture is the host rate. The trim starts at 0 dB and the value 0.0
  // sets -20 dB, a gain of 0.1.
  EffectFixture f(rate);
  Templete& t = f.effect();
  t.setParameter(kProcess, 1.0f);
  t.setParameter(kTrim, 0.0f);
  const size_t n = static_cast<size_t>(rate);  // one second
  std::vector<float> in(n, 1.0f), ol, orr;
  run(t, in, in, ol, orr, 512);
  // The gain falls from 1.0 towards 0.1; find where it is 1/e of the way there.
  const double mark = 0.1 + 0.9 * std::exp(-1.0);
  for (size_t i = 0; i < n; ++i)
    if (ol[i] <= mark) return static_cast<double>(i) / rate;
  return -1;
}

TEST(EffectTrim, GlidesWithTheSameTimeConstantAtEveryRate) {
  resetProcessWideState();
  for (float rate : {44100.0f, 48000.0f, 96000.0f}) {
    // 1/22.05 s ≈ 45.4 ms, which is 2000 samples at 44.1 kHz and about 4354 at 96 kHz, so the
    // glide step must scale with the rate.
    EXPECT_NEAR(1.0 / 22.05, glideTimeConstant(rate), 0.0005) << rate;
  }
  // A rate the effect does not accept computes as 44.1 kHz.
  EXPECT_NEAR(glideTimeConstant(44100.0f) * 44100.0 / 8000.0, glideTimeConstant(8000.0f), 1e-9);
}

TEST_F(EffectTest, TrimSettlesOnItsTarget) {
  Templete& t = fx.effect();
  t.setParameter(kProcess, 1.0f);
  // On the trim's scale 0 is -20 dB, 0.5 is unity and 1 is +20 dB, a factor of 10, so 0.01 must
  // settle at 0.1.
  t.setParameter(kTrim, 1.0f);  // +20 dB
  std::vector<float> in(44100, 0.01f), ol, orr;
  run(t, in, in, ol, orr, 1024);
  // The single-precision glide stops within a few thousandths of a dB.
  EXPECT_NEAR(0.1f, ol.back(), 1e-4);
  EXPECT_EQ(ol.back(), orr.back());
}

TEST_F(EffectTest, SameInputBufferTwiceRunsTheMonoRoutine) {
  Templete& t = fx.effect();
  t.setParameter(kProcess, 1.0f);
  // Trim 0.25 is -10 dB on the same scale, so an unprocessed pass-through would fail the last
  // check.
  t.setParameter(kTrim, 0.25f);
  auto in = noise(256, 5);
  std::vector<float> ol(256), orr(256);
  float* ins[2] = {in.data(), in.data()};
  float* outs[2] = {ol.data(), orr.data()};
  t.processReplacing(ins, outs, 256);
  EXPECT_EQ(ol, orr);
  EXPECT_NE(in, ol);
}

TEST_F(EffectTest, UnconnectedPinsAndArrangements) {
  Templete& t = fx.effect();
  t.setParameter(kProcess, 1.0f);
  const auto l = noise(128, 6), r = noise(128, 7);
  auto runOnce = [&](std::vector<float>& ol, std::vector<float>& orr) {
    ol.assign(128, 42.0f);
    orr.assign(128, 42.0f);
    float* ins[2] = {const_cast<float*>(l.data()), const_cast<float*>(r.data())};
    float* outs[2] = {ol.data(), orr.data()};
    t.processReplacing(ins, outs, 128);
  };
  std::vector<float> ol, orr;

  // With the right input pin reported unconnected, the left input feeds both outputs.
  scriptedHost().inputPin1Connected = false;  // the right input is not there: mono
  runOnce(ol, orr);
  EXPECT_EQ(l, ol);
  EXPECT_EQ(l, orr);
  scriptedHost().inputPin1Connected = true;

  vst::VstSpeakerArrangement one{}, two{};
  one.numChannels = 1;
  two.numChannels = 2;
  // The value argument carries the input arrangement and ptr the output one. One in and one out
  // must leave the right output at its 42.0 fill.
  EXPECT_EQ(
      1, t.dispatcher(vst::effSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&one), &one, 0));
  runOnce(ol, orr);
  EXPECT_EQ(l, ol);
  EXPECT_EQ(std::vector<float>(128, 42.0f), orr);  // the right output is left alone

  // One input and two outputs: the left input feeds both.
  EXPECT_EQ(
      1, t.dispatcher(vst::effSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&one), &two, 0));
  runOnce(ol, orr);
  EXPECT_EQ(l, ol);
  EXPECT_EQ(l, orr);

  EXPECT_EQ(
      1, t.dispatcher(vst::effSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&two), &two, 0));
  runOnce(ol, orr);
  EXPECT_EQ(l, ol);
  EXPECT_EQ(r, orr);
}

TEST_F(EffectTest, MissingBuffersAreSilenceNotACrash) {
  Templete& t = fx.effect();
  std::vector<float> ol(64, 1.0f), orr(64, 1.0f);
  float* outs[2] = {ol.data(), orr.data()};
  // A null input array must give silence on both outputs.
  t.processReplacing(nullptr, outs, 64);
  EXPECT_EQ(std::vector<float>(64, 0.0f), ol);
  EXPECT_EQ(std::vector<float>(64, 0.0f), orr);
  float* nullIns[2] = {nullptr, nullptr};
  t.processReplacing(nullIns, outs, 64);
  auto in = noise(64, 8);
  float* ins[2] = {in.data(), nullptr};
  // Null output arrays or entries must not crash. With process off by default, a left-only output
  // gets the left input unchanged even when the right input is null.
  t.processReplacing(ins, nullptr, 64);
  float* nullOuts[2] = {nullptr, nullptr};
  t.processReplacing(ins, nullOuts, 64);
  float* leftOnly[2] = {ol.data(), nullptr};
  t.processReplacing(ins, leftOnly, 64);
  EXPECT_EQ(in, ol);
}

TEST_F(EffectTest, ABlockThatCannotGetTheLockPassesAudioThrough) {
  Templete& t = fx.effect();
  t.setParameter(kProcess, 1.0f);
  t.setParameter(kProcFlt, 1.0f);
  t.setParameter(kTrim, 0.0f);
  std::atomic<bool> held{false}, release{false};
  // Holds the instance lock until release is set, so the block below runs while the lock is taken.
  std::thread other([&] {
    t.instanceLock().lock();
    held = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    t.instanceLock().unlock();
  });
  while (!held) std::this_thread::yield();
  const float hpBefore = t.filterSection()->getHPFreqValue();
  // setParameter waits a bounded time, keeps the new value and leaves the filter unchanged.
  t.setParameter(kHPFreq, 0.8f);  // waits out the bound, leaves the filter alone
  EXPECT_EQ(hpBefore, t.filterSection()->getHPFreqValue());
  EXPECT_EQ(0.8f, t.getParameter(kHPFreq));
  const auto l = noise(256, 9), r = noise(256, 10);
  std::vector<float> ol(256), orr(256);
  float* ins[2] = {const_cast<float*>(l.data()), const_cast<float*>(r.data())};
  float* outs[2] = {ol.data(), orr.data()};
  // Process is on with trim at -20 dB, so an exact copy of the input shows that the block bypassed
  // everything when it could not lock.
  t.processReplacing(ins, outs, 256);
  EXPECT_EQ(l, ol);
  EXPECT_EQ(r, orr);
  release = true;
  other.join();
  t.processReplacing(ins, outs, 256);  // the next block catches up
  EXPECT_EQ(0.8f, t.filterSection()->getHPFreqValue());
}

}  // namespace

namespace {

// With RMS selected, only the RMS engine accumulates; the left VU needle and PPM level keep their
// readings.
TEST_F(EffectTest, OnlyTheSelectedMeterIsFed) {
  Templete& t = fx.effect();
  t.setParameter(kMeter, 0.5f);  // RMS
  std::vector<float> l(4800, 0.5f), r(4800, 0.5f), ol, orr;
  const double vuBefore = EngineProbe::needle(*fx.vu(), 0),
               ppmBefore = EngineProbe::level(*fx.ppm(), 0);
  run(t, l, r, ol, orr, 480);
  EXPECT_GT(EngineProbe::meanSquare(*fx.rms(), 0), 0.0);
  EXPECT_EQ(vuBefore, EngineProbe::needle(*fx.vu(), 0));
  EXPECT_EQ(ppmBefore, EngineProbe::level(*fx.ppm(), 0));
}

TEST(EffectRobustness, AnyHostRateAndBlockSizeGiveFiniteAudioAndReadings) {
  resetProcessWideState();
  const float rates[] = {0.0f,
                         8000.0f,
                         44100.0f,
                         1e6f,
                         std::numeric_limits<float>::quiet_NaN(),
                         -48000.0f,
                         std::numeric_limits<float>::infinity()};
  for (float rate : rates) {
    for (float meter : {0.0f, 0.5f, 1.0f}) {
      EffectFixture fx(rate);
      Templete& t = fx.effect();
      t.setParameter(kProcess, 1.0f);
      t.setParameter(kProcFlt, 1.0f);
      t.setParameter(kMeter, meter);
      t.setParameter(kLagTime, 0.1f);
      // A finite host rate from 20 kHz to 200 kHz is used as given. Anything else computes at 44.1
      // kHz, including 0, 1 MHz, NaN, negative and infinite rates.
      EXPECT_EQ(std::isfinite(rate) && rate >= 20000 && rate <= 200000 ? rate : 44100.0f,
                t.internalSampleRate());
      const auto l = noise(1 << 16, 11), r = noise(1 << 16, 12);
      std::vector<float> ol, orr;
      // 65536 frames in one call; every 101st output sample is checked.
      run(t, l, r, ol, orr, 1 << 16);
      for (size_t i = 0; i < ol.size(); i += 101)
        ASSERT_TRUE(std::isfinite(ol[i]) && std::isfinite(orr[i]));
      EXPECT_TRUE(std::isfinite(t.lastBlockDuration())) << rate;
      for (int ch = 0; ch < 2; ++ch) {
        EXPECT_TRUE(std::isfinite(EngineProbe::needle(*fx.vu(), ch)) &&
                    std::isfinite(EngineProbe::level(*fx.rms(), ch)) &&
                    std::isfinite(EngineProbe::level(*fx.ppm(), ch)))
            << rate;
      }
    }
  }
}

// One block has NaN or infinity on each side and the next block is calm; the calm block's audio
// and every reading must be finite. The same effect carries over from case to case.
TEST_F(EffectTest, NonFiniteInputDoesNotPoisonWhatFollows) {
  Templete& t = fx.effect();
  t.setParameter(kProcess, 1.0f);
  t.setParameter(kProcFlt, 1.0f);
  for (float meter : {0.0f, 0.5f, 1.0f}) {
    t.setParameter(kMeter, meter);
    for (float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
      std::vector<float> l(512, 0.25f), r(512, 0.25f), ol, orr;
      l[100] = bad;
      r[200] = -bad;
      run(t, l, r, ol, orr, 512);
      // The next whole block is finite again, audio and readings.
      std::vector<float> calm(512, 0.25f);
      run(t, calm, calm, ol, orr, 512);
      for (size_t i = 0; i < ol.size(); ++i)
        ASSERT_TRUE(std::isfinite(ol[i]) && std::isfinite(orr[i])) << i;
      for (int ch = 0; ch < 2; ++ch) {
        EXPECT_TRUE(std::isfinite(EngineProbe::needle(*fx.vu(), ch)));
        EXPECT_TRUE(std::isfinite(EngineProbe::level(*fx.rms(), ch)) &&
                    std::isfinite(EngineProbe::meanSquare(*fx.rms(), ch)));
        EXPECT_TRUE(std::isfinite(EngineProbe::level(*fx.ppm(), ch)));
      }
    }
  }
}

}  // namespace

// Hosts may process in place, swap the buffers or hand one buffer for both
// outputs. Whatever the arrangement, each output ends up as it would with
// buffers of its own: off, at unity, and while the trim glides and settles.
TEST(EffectBuffers, SharedBuffersGiveWhatSeparateOnesGive) {
  resetProcessWideState();
  // kOneOutput points both outputs at one buffer. kLeftOverRightInput writes the left output over
  // the right input buffer, and the right output must still match.
  enum Arrangement { kSeparate, kInPlace, kSwapped, kOneOutput, kLeftOverRightInput };
  const struct {
    const char* name;
    // Trim 0.5 is 0 dB and 0.2 is -12 dB; the off mode sets a trim too, which must have no effect.
    float process, trim;
  } modes[] = {{"off", 0.0f, 0.2f}, {"unity", 1.0f, 0.5f}, {"gliding to -12 dB", 1.0f, 0.2f}};
  constexpr int32_t n = 256;
  // The meters read the same whichever way the block reached them: copied
  // as they read it (separate or in-place buffers, PPM and RMS meter) or
  // from the outputs after the copy.
  for (const auto& [meter, reading] :
       {std::pair<float, double (*)(EffectFixture&)>{
            0.0f, [](EffectFixture& f) { return EngineProbe::needle(*f.vu(), 1); }},
        {0.5f, [](EffectFixture& f) { return EngineProbe::meanSquare(*f.rms(), 1); }},
        {1.0f, [](EffectFixture& f) { return EngineProbe::level(*f.ppm(), 1); }}})
    for (const auto& mode : modes) {
      for (Arrangement a : {kSeparate, kInPlace, kSwapped, kOneOutput, kLeftOverRightInput}) {
        // ref always gets separate buffers; fx gets the same samples through the arrangement under
        // test.
        EffectFixture ref, fx;
        for (Templete* t : {&ref.effect(), &fx.effect()}) {
          t->setParameter(kMeter, meter);
          t->setParameter(kProcess, mode.process);
          t->setParameter(kTrim, mode.trim);
        }
        // 1.2 s: the glide moves, then settles on its target.
        for (unsigned b = 0; b < 200; ++b) {
          const auto l = noise(n, 100 + b), r = noise(n, 400 + b);
          std::vector<float> refL(n), refR(n);
          float* refIns[2] = {const_cast<float*>(l.data()), const_cast<float*>(r.data())};
          float* refOuts[2] = {refL.data(), refR.data()};
          ref.effect().processReplacing(refIns, refOuts, n);

          // extra and extra2 start at 42.0 so that a missing write shows.
          std::vector<float> bufL = l, bufR = r, extra(n, 42.0f);
          float* ins[2] = {bufL.data(), bufR.data()};
          float* outs[2] = {extra.data(), extra.data()};
          std::vector<float> extra2(n, 42.0f);
          // gotL stays null for kOneOutput, where the right result overwrites the left one.
          const std::vector<float>*gotL = nullptr, *gotR = nullptr;
          switch (a) {
            case kSeparate:
              outs[1] = extra2.data();
              gotL = &extra;
              gotR = &extra2;
              break;
            case kInPlace:
              outs[0] = bufL.data();
              outs[1] = bufR.data();
              gotL = &bufL;
              gotR = &bufR;
              break;
            case kSwapped:
              outs[0] = bufR.data();
              outs[1] = bufL.data();
              gotL = &bufR;
              gotR = &bufL;
              break;
            case kOneOutput: gotR = &extra; break;  // the right output is written last
            case kLeftOverRightInput:
              outs[0] = bufR.data();
              gotL = &bufR;
              gotR = &extra;
              break;
          }
          fx.effect().processReplacing(ins, outs, n);
          if (gotL != nullptr) {
            ASSERT_EQ(refL, *gotL) << mode.name << " arrangement " << a << " block " << b;
          }
          ASSERT_EQ(refR, *gotR) << mode.name << " arrangement " << a << " block " << b;
        }
        // Right-channel readings are compared only for the three arrangements in which the two
        // outputs land in different buffers.
        if (a != kOneOutput && a != kLeftOverRightInput) {
          EXPECT_EQ(reading(ref), reading(fx)) << meter << " " << mode.name << " arrangement " << a;
        }
      }
    }
}
