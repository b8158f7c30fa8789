#include <gtest/gtest.h>

#include <cmath>

#include "EngineProbe.h"
#include "MeterTestSupport.h"
#include "meters/RMSMeter.h"

using namespace metertest;

namespace {

class RMSMeterTest : public MeterTest {};

}  // namespace

TEST_F(RMSMeterTest, ReferenceRunsInTenthsOfADecibel) {
  RMSMeter rms(nullptr);
  const struct {
    float v;
    double db;
    const char* text;
  } cases[] = {{0.667f, 0.0, "0.0dBFS"},
               {0.0f, -20.0, "-20.0dBFS"},
               {1.0f, 10.0, "10.0dBFS"},
               {0.5f, -5.0, "-5.0dBFS"}};
  char text[32];
  for (const auto& c : cases) {
    rms.setParameter(params::kRmsReference, c.v);
    EXPECT_NEAR(20.0 * std::log10(EngineProbe::referenceGain(rms)), c.db, 1e-5) << c.v;
    rms.getParameterDisplay(params::kRmsReference, text);
    EXPECT_STREQ(text, c.text);
  }
  rms.setParameter(params::kRmsReference, 0.667f);
  EXPECT_EQ(EngineProbe::referenceGain(rms), 1.0);
}

TEST_F(RMSMeterTest, DisplaysShowTheTimes) {
  RMSMeter rms(nullptr);
  char text[32];
  rms.getParameterDisplay(params::kRmsAttack, text);
  EXPECT_STREQ(text, "10ms");
  rms.getParameterDisplay(params::kRmsIntegration, text);
  EXPECT_STREQ(text, "1.00s");
  rms.getParameterDisplay(params::kRmsHoldTime, text);
  EXPECT_STREQ(text, "1.00s");
  rms.getParameterDisplay(params::kRmsReturn, text);
  EXPECT_STREQ(text, "2.00s");  // 1.9953 s, rounded
}

TEST_F(RMSMeterTest, FullScaleSineHasMeanSquareOneHalf) {
  for (float rate : kRates) {
    RMSMeter rms(nullptr);
    prepare(rms, rate);
    feed(rms, sine(rate, 997.0, 1.0, 4.0), 4096);
    for (int c = 0; c < 2; ++c) {
      const double meanSquare = readout(rms, MeterEngine::kMeanSquare, c);
      EXPECT_NEAR(meanSquare, 0.5, 0.002) << rate;
      EXPECT_NEAR(std::sqrt(meanSquare) * 1.4142, 1.0, 0.003) << rate;
      EXPECT_NEAR(readout(rms, MeterEngine::kLevel, c), 1.0, 0.02)
          << rate;  // sags between the crests
    }
  }
}

TEST_F(RMSMeterTest, MeanSquareStepFollowsTheIntegrationTime) {
  for (float rate : kRates) {
    RMSMeter rms(nullptr);
    prepare(rms, rate);
    const double n = static_cast<float>(EngineProbe::rmsMs(rms) * 0.001) * rate;
    feed(rms, constant(1.0, static_cast<size_t>(n / 2)), 64);
    EXPECT_NEAR(readout(rms, MeterEngine::kMeanSquare), 0.891, 0.001) << rate;
    feed(rms, constant(1.0, static_cast<size_t>(n / 2)), 64);
    EXPECT_NEAR(readout(rms, MeterEngine::kMeanSquare), 0.988, 0.001) << rate;
  }
}

TEST_F(RMSMeterTest, ShortestIntegrationTime) {
  RMSMeter rms(nullptr);
  rms.setParameter(params::kRmsIntegration, 0.0f);
  EXPECT_EQ(EngineProbe::rmsMs(rms), 100.0);
  EXPECT_EQ(EngineProbe::rmsCoefficient(rms),
            static_cast<float>(1.0 - std::pow(0.109, 2.0 / 4410.0)));
}

TEST_F(RMSMeterTest, StoredGridValuesGiveTheSameTimes) {
  // What one engine stores, the next engine built from the sets runs on.
  RMSMeter first(nullptr);
  for (int q = 0; q <= 80; ++q) {
    const float v = static_cast<float>(q * 0.0125);
    first.setParameter(params::kRmsReturn, v + 0.004f);
    RMSMeter second(nullptr);
    EXPECT_EQ(second.getParameter(params::kRmsReturn), v) << q;
    EXPECT_EQ(EngineProbe::returnMs(second), EngineProbe::returnMs(first)) << q;
  }
  first.setParameter(params::kRmsAttack, 0.5137f);  // int(41.096) = 41: p 10.25 -> 10.45
  EXPECT_NEAR(EngineProbe::attackMs(first),
              std::pow(101.0, static_cast<double>(static_cast<float>(10.45f * 0.05))) - 1.0, 1e-9);
  EXPECT_EQ(first.getParameter(params::kRmsAttack), 0.5137f);
}
