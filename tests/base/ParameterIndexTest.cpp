#include "base/ParameterIndex.h"

#include <gtest/gtest.h>

#include "base/MeterType.h"

namespace {

TEST(ParameterIndex, EngineSettingsAreThreeRangesWithTwoGaps) {
  struct Case {
    int32_t index;
    bool engine;
  };
  const Case cases[] = {{params::kStripLabelChanged, false},
                        {71, false},
                        {params::kRmsReference, true},
                        {params::kRmsLedReference, true},
                        {82, false},
                        {params::kVuReference, true},
                        {params::kVuPrecise, true},
                        {92, false},
                        {params::kPpmReference, true},
                        {params::kPpmPrecise, true},
                        {101, false},
                        {-1, false}};
  for (const Case& c : cases) EXPECT_EQ(params::isEngineIndex(c.index), c.engine) << c.index;
  int count = 0;
  for (int32_t i = 0; i < 128; ++i) count += params::isEngineIndex(i) ? 1 : 0;
  EXPECT_EQ(count, params::kEngineCount);
}

TEST(MeterType, ParameterValuesPickTheThreeMeters) {
  struct Case {
    float value;
    MeterType type;
  };
  const Case cases[] = {{0.0f, MeterType::kVU},  {0.24f, MeterType::kVU},  {0.25f, MeterType::kRMS},
                        {0.5f, MeterType::kRMS}, {0.74f, MeterType::kRMS}, {0.75f, MeterType::kPPM},
                        {1.0f, MeterType::kPPM}};
  for (const Case& c : cases) EXPECT_EQ(meterTypeFromValue(c.value), c.type) << c.value;
  EXPECT_TRUE(isMeterType(2));
  EXPECT_FALSE(isMeterType(3));
  EXPECT_FALSE(isMeterType(-1));
}

}  // namespace
