#include "meters/MeterDisplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "base/BoundedText.h"

namespace {

TEST(MeterDisplay, NumberThenUnitWithinTheParameterTextBound) {
  const std::string longUnit(3 * kParamTextBytes, 'u');
  const struct {
    double value;
    int decimals;
    const char* unit;
    std::string text;
  } cases[] = {
      {-18.0, 1, "dBFS", "-18.0dBFS"},
      {300.0, 0, "ms", "300ms"},
      {1.0, 2, "s", "1.00s"},
      {-9999999.0, 0, longUnit.c_str(), "-9999999" + std::string(kParamTextBytes - 1 - 8, 'u')},
      {std::nan(""), 1, "dB", "keep"},  // a number that cannot be shown leaves the text
  };
  for (const auto& c : cases) {
    char text[4 * kParamTextBytes];
    std::memset(text, 0x5a, sizeof text);
    std::memcpy(text, "keep", 5);
    formatMeterValue(c.value, c.decimals, c.unit, text);
    EXPECT_EQ(c.text, text) << c.value;
    for (size_t i = c.text.size() + 1; i < sizeof text; ++i)
      ASSERT_EQ(0x5a, text[i]) << c.value << " wrote byte " << i;
  }
}

}  // namespace
