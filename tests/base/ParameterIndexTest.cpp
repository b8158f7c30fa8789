#include "base/ParameterIndex.h"

#include <gtest/gtest.h>

#include "base/MeterType.h"

namespace {

TEST(ParameterIndex, EngineSettingsAreThreeRangesWithTwoGaps) {
  struct Case {
    int32_t index;
    bool engine;
  };
  const Case cases[] = {
      {params::kStripLabelChanged, false}, {71, false},  {params::kRmsReference, true},
      {params::kRmsLedReference, true},    {82, false},  {params::kVuReference, true},
      {params::kVuPrecise, true},          {92, false},  {params::kPpmReference, true},
      {params::kPpmPrecise, true},         {101, false}, {-1, false}};
  for (const Case& c : cases) EXPECT_EQ(params::isEngineIndex(c.index), c.engine) << c.index;
  int count = 0;
  for (int32_t i = 0; i < 128; ++i) count += params::isEngineIndex(i) ? 1 : 0;
  EXPECT_EQ(count, params::kEngineCount);
}

// A control tag that is no parameter must reach neither the host's
// parameters, nor the commands, nor an engine setting.
TEST(ParameterIndex, EditorTagsCollideWithNoParameterOrCommand) {
  const int32_t tags[] = {params::kTrimText, params::kHighPassReadout, params::kLowPassReadout,
                          params::kFirstPresetTag, params::kManual};
  const int32_t commands[] = {params::kWriteGlobalDefaults, params::kResetOvers,
                              params::kStripLabelChanged};
  for (int32_t tag : tags) {
    EXPECT_GE(tag, params::kHostCount) << tag;
    EXPECT_FALSE(params::isEngineIndex(tag)) << tag;
    for (int32_t command : commands) EXPECT_NE(tag, command);
  }
  EXPECT_LE(params::kFirstPresetTag, params::kManual);
  EXPECT_LE(params::kManual, params::kLastPresetTag);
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
