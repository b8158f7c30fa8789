#include <gtest/gtest.h>

#include <cmath>

#include "EngineProbe.h"
#include "MeterTestSupport.h"
#include "meters/PPMmeter.h"

using namespace metertest;

namespace {

class PPMmeterTest : public MeterTest {};

}  // namespace

TEST_F(PPMmeterTest, DefaultsAndDisplays) {
  PPMmeter ppm(nullptr);
  EXPECT_NEAR(EngineProbe::attackMs(ppm), 10.02, 0.005);
  EXPECT_NEAR(EngineProbe::returnMs(ppm), 1995.3, 0.05);
  EXPECT_EQ(EngineProbe::holdTimeMs(ppm), 1000.0);
  char text[32];
  ppm.getParameterDisplay(params::kPpmReference, text);
  EXPECT_STREQ(text, "-12.0dBFS");
  ppm.getParameterDisplay(params::kPpmAttack, text);
  EXPECT_STREQ(text, "10ms");
  ppm.getParameterDisplay(params::kPpmHoldTime, text);
  EXPECT_STREQ(text, "1.00s");
  ppm.getParameterDisplay(params::kPpmReturn, text);
  EXPECT_STREQ(text, "2.00s");  // 1.9953 s, rounded
}

TEST_F(PPMmeterTest, StepReachesNinetyNinePercentInTheAttackTime) {
  for (float rate : kRates) {
    PPMmeter ppm(nullptr);
    ppm.setParameter(params::kPpmReference, 1.0f);  // reference 0 dBFS: x = |sample|
    prepare(ppm, rate);
    const double n = rate * EngineProbe::attackMs(ppm) * 0.001;
    const size_t before = static_cast<size_t>(std::floor(n));
    feed(ppm, constant(1.0, before), 64);
    EXPECT_LT(readout(ppm, MeterEngine::kLevel), 0.99) << rate;
    feed(ppm, constant(1.0, 1), 1);
    EXPECT_GE(readout(ppm, MeterEngine::kLevel), 0.99) << rate;
  }
}

TEST_F(PPMmeterTest, HoldWaitsThenFallsToASixteenthInTheReturnTime) {
  for (float rate : kRates) {
    PPMmeter ppm(nullptr);
    ppm.setParameter(params::kPpmReference, 1.0f);
    prepare(ppm, rate);
    feed(ppm, constant(1.0, samples(rate, 50.0)), 64);
    const double held = readout(ppm, MeterEngine::kHold);
    const size_t wait = static_cast<size_t>(EngineProbe::holdLength(ppm)) - 1;
    feed(ppm, constant(0.0, wait), 4096);
    EXPECT_EQ(readout(ppm, MeterEngine::kHold), held) << rate;
    // Meanwhile the level itself has been returning for the hold time.
    const double returnMs = EngineProbe::returnMs(ppm);
    EXPECT_NEAR(readout(ppm, MeterEngine::kLevel) / held,
                std::pow(1.0 / 16.0, EngineProbe::holdTimeMs(ppm) / returnMs), 0.001);
    feed(ppm, constant(0.0, samples(rate, returnMs) + 1), 4096);
    EXPECT_NEAR(readout(ppm, MeterEngine::kHold) / held, 1.0 / 16.0, 0.002) << rate;
  }
}

TEST_F(PPMmeterTest, ShortestAttackFollowsTheSignalExactly) {
  PPMmeter ppm(nullptr);
  ppm.setParameter(params::kPpmReference, 1.0f);
  ppm.setParameter(params::kPpmAttack, 0.01f);  // p 0: 0 ms
  EXPECT_EQ(EngineProbe::attackCoefficient(ppm), 1.0);
  for (int i = 1; i <= 50; ++i) {
    feed(ppm, constant(i * 0.01, 1), 1);
    EXPECT_NEAR(readout(ppm, MeterEngine::kLevel), i * 0.01, 1e-7);
  }
}

TEST_F(PPMmeterTest, LevelEqualToTheHoldDoesNotRestartIt) {
  PPMmeter ppm(nullptr);
  ppm.setParameter(params::kPpmReference, 1.0f);
  ppm.setParameter(params::kPpmAttack, 0.0f);    // level = x on the rising side
  ppm.setParameter(params::kPpmHoldTime, 0.0f);  // hold 100 ms
  const size_t length = static_cast<size_t>(EngineProbe::holdLength(ppm));
  feed(ppm, constant(0.5, 1), 1);
  // A steady level equals the hold every sample; the hold still runs out.
  bool dipped = false;
  for (size_t i = 0; i < length + 2; ++i) {
    feed(ppm, constant(0.5, 1), 1);
    dipped = dipped || readout(ppm, MeterEngine::kHold) < readout(ppm, MeterEngine::kLevel);
  }
  EXPECT_TRUE(dipped);
}
