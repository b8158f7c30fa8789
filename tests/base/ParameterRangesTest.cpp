#include "base/ParameterRanges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

std::string trimShown(float v) {
  char text[32];
  ranges::trimText(ranges::trimDb(v), text, sizeof text);
  return text;
}

TEST(ParameterRanges, TrimStepsOfATenthOfADecibel) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "-20.0dB"},
      {1.0f, "20.0dB"},
      {0.5f, "0.0dB"},
      {0.7525f, "10.1dB"},
      // A half step rounds up; just below it stays.
      {0.49875f, "0.0dB"},
      {0.49874f, "-0.1dB"},
      {0.50125f, "0.1dB"},
      {0.50124f, "0.0dB"},
      {0.00125f, "-19.9dB"},
      {0.0012499f, "-20.0dB"},
      {-1.0f, "-20.0dB"},
      {2.0f, "20.0dB"},
      {kNaN, "-20.0dB"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, trimShown(c.value)) << c.value;
}

TEST(ParameterRanges, TrimGainFollowsTheSinglePrecisionDecibels) {
  EXPECT_EQ(1.0f, ranges::trimGain(ranges::trimDb(0.5f)));
  EXPECT_NEAR(0.1f, ranges::trimGain(ranges::trimDb(0.0f)), 1e-7);
  EXPECT_NEAR(10.0f, ranges::trimGain(ranges::trimDb(1.0f)), 1e-5);
  // -19.8 dB held as a float; a double dB or a float power gives a neighbour.
  EXPECT_EQ(0x1.a3240ep-4f, ranges::trimGain(ranges::trimDb(0.005f)));
}

TEST(ParameterRanges, TypedTrimComesBackAsTheSameStep) {
  for (int k = 0; k <= ranges::kTrimSteps; ++k) {
    const float db = ranges::trimDb(static_cast<float>(k) / ranges::kTrimSteps);
    EXPECT_EQ(db, ranges::trimDb(ranges::trimValue(db))) << k;
  }
  const struct {
    double db;
    float value;
  } cases[] = {{-20.0, 0.0f}, {20.0, 1.0f}, {-35.0, 0.0f}, {99.0, 1.0f}, {std::nan(""), 0.5f}};
  for (const auto& c : cases) EXPECT_EQ(c.value, ranges::trimValue(c.db)) << c.db;
}

TEST(ParameterRanges, FilterFrequenciesSpanTwoDecades) {
  const struct {
    bool lowPass;
    float value;
    double hz;
    const char* text;
  } cases[] = {
      {false, 0.0f, 20.0, "20.0"},  {false, 1.0f, 2000.0, "2k"},
      {false, 0.5f, 200.0, "200"},  {true, 0.0f, 300.0, "300"},
      {true, 1.0f, 30000.0, "30k"}, {true, 0.5f, 3000.0, "3k"},
      {false, -1.0f, 20.0, "20.0"}, {true, 2.0f, 30000.0, "30k"},
      {true, kNaN, 300.0, "300"},   {true, 0.25f, 948.6832980505138, "949"},
  };
  for (const auto& c : cases) {
    const double hz = c.lowPass ? ranges::lowPassHz(c.value) : ranges::highPassHz(c.value);
    EXPECT_NEAR(c.hz, hz, c.hz * 1e-12) << c.lowPass << " " << c.value;
    char text[32];
    ranges::frequencyText(hz, text, sizeof text);
    EXPECT_STREQ(c.text, text) << c.lowPass << " " << c.value;
  }
}

TEST(ParameterRanges, FrequencyValuesInvertTheLawAndClamp) {
  for (int i = 0; i <= 100; ++i) {
    const float v = i / 100.0f;
    EXPECT_NEAR(v, ranges::highPassValue(ranges::highPassHz(v)), 1e-6f) << v;
    EXPECT_NEAR(v, ranges::lowPassValue(ranges::lowPassHz(v)), 1e-6f) << v;
  }
  const struct {
    double hz;
    float highPass, lowPass;
  } cases[] = {{0.0, 0.0f, 0.0f},
               {-5.0, 0.0f, 0.0f},
               {10.0, 0.0f, 0.0f},
               {100000.0, 1.0f, 1.0f},
               {std::nan(""), 0.0f, 0.0f}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.highPass, ranges::highPassValue(c.hz)) << c.hz;
    EXPECT_EQ(c.lowPass, ranges::lowPassValue(c.hz)) << c.hz;
  }
}

TEST(ParameterRanges, LagInWholeMilliseconds) {
  const struct {
    float value;
    int ms;
    const char* text;
  } cases[] = {
      {0.0f, 0, "0 ms"},       {1.0f, 999, "999 ms"},   {0.5f, 500, "500 ms"},
      {0.0004995f, 0, "0 ms"}, {0.0005006f, 1, "1 ms"}, {0.99949f, 998, "998 ms"},
      {-1.0f, 0, "0 ms"},      {2.0f, 999, "999 ms"},   {kNaN, 0, "0 ms"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.ms, ranges::lagMs(c.value)) << c.value;
    char text[32];
    ranges::lagText(ranges::lagMs(c.value), text, sizeof text);
    EXPECT_STREQ(c.text, text) << c.value;
  }
  for (int ms = 0; ms <= ranges::kMaxLagMs; ++ms)
    EXPECT_EQ(ms, ranges::lagMs(ranges::lagValue(ms)));
  EXPECT_EQ(0.0f, ranges::lagValue(-3.0));
  EXPECT_EQ(1.0f, ranges::lagValue(5000.0));
}

TEST(ParameterRanges, ChoicesRoundAtTheHalfWay) {
  const struct {
    float value;
    int onOff, threeWay;
  } cases[] = {{0.0f, 0, 0},  {0.2499f, 0, 0}, {0.25f, 0, 1}, {0.4999f, 0, 1},
               {0.5f, 1, 1},  {0.7499f, 1, 1}, {0.75f, 1, 2}, {1.0f, 1, 2},
               {-0.3f, 0, 0}, {1.8f, 1, 2},    {kNaN, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.onOff, ranges::onOff(c.value)) << c.value;
    EXPECT_EQ(c.threeWay, ranges::threeWay(c.value)) << c.value;
  }
}

}  // namespace
