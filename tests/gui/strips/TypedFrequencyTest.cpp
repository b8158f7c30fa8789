// What a frequency typed into a filter readout sets the filter to.
#include <gtest/gtest.h>

#include <cmath>

#include "gui/strips/TypedFrequency.h"

namespace {

const float kFiftyOfHundred = static_cast<float>(std::log(50.0) / std::log(100.0));  // ~0.849

TEST(TypedFrequency, LeadingDecimalTakesTheLongestNumberPrefix) {
  const struct {
    const char* text;
    double expected;
  } cases[] = {
      {"1500", 1500.0}, {"1.5", 1.5},  {"  42Hz", 42.0}, {".5", 0.5},    {"7.", 7.0},
      {"-12", -12.0},   {"+3", 3.0},   {"1.2.3", 1.2},   {"12,5", 12.0}, {"", 0.0},
      {"Hz", 0.0},      {"-", 0.0},    {".", 0.0},       {"1e3", 1.0},   {"inf", 0.0},
      {"nan", 0.0},     {"0x10", 0.0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(leadingDecimal(c.text), c.expected) << c.text;
  EXPECT_EQ(leadingDecimal(nullptr), 0.0);
}

TEST(TypedFrequency, TheFirstLowerCaseKIsAKilohertzPoint) {
  const struct {
    const char* text;
    double hz;
  } cases[] = {
      {"1k", 1000.0},  {"1k5", 1500.0},  {"15k5", 15500.0},
      {"k5", 500.0},   {"2k2k", 2200.0},  // only the first k
      {"1K", 1.0},                        // upper case is no k
      {"1 k", 1000.0},                    // a k anywhere makes kilohertz of the number before it
      {"abc", 0.0},
  };
  for (const auto& c : cases) EXPECT_NEAR(typedHertz(c.text), c.hz, 1e-9) << c.text;
}

TEST(TypedFrequency, HighPassValues) {
  const struct {
    const char* text;
    float value;
  } cases[] = {
      {"1k", kFiftyOfHundred},
      {"1000", kFiftyOfHundred},
      {"20", 0.0f},
      {"200", 0.5f},
      {"2k", 1.0f},  // the two decades
      {"5", 0.0f},
      {"5000", 1.0f},  // outside clamp
      {"0", 0.0f},
      {"-50", 0.0f},
      {"none", 0.0f},
      {"", 0.0f},
  };
  for (const auto& c : cases) EXPECT_NEAR(typedHighPassValue(c.text), c.value, 1e-6f) << c.text;
  EXPECT_EQ(typedHighPassValue(nullptr), 0.0f);
}

TEST(TypedFrequency, LowPassValuesTakeSmallNumbersAsKilohertz) {
  const struct {
    const char* text;
    float value;
  } cases[] = {
      {"15", kFiftyOfHundred},
      {"15000", kFiftyOfHundred},
      {"15k", kFiftyOfHundred},
      {"0.3", 0.0f},
      {"30", 1.0f},  // ends of the kilohertz reading
      {"3", 0.5f},
      {"3000", 0.5f},
      {"0.29", 0.0f},
      {"31", 0.0f},  // 0.29 Hz and 31 Hz: below 300 Hz
      {"300", 0.0f},
      {"30k", 1.0f},
      {"99k", 1.0f},
      {"none", 0.0f},
      {"-15", 0.0f},
  };
  for (const auto& c : cases) EXPECT_NEAR(typedLowPassValue(c.text), c.value, 1e-6f) << c.text;
}

}  // namespace
