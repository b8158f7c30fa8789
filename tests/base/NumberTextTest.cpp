#include "base/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

struct NumberCase {
  double value;
  int decimals;
  const char* text;
};

TEST(NumberText, FormatsWithFixedDecimals) {
  const NumberCase cases[] = {
      {1.25, 1, "1.3"},
      {1.24, 1, "1.2"},
      {-20.0, 1, "-20.0"},
      {0.0, 1, "0.0"},
      {20.0, 1, "20.0"},
      {500.0, 0, "500"},
      {499.6, 0, "500"},
      {-0.04, 1, "0.0"},
      {-1.25, 1, "-1.3"},
      {3.14159, 3, "3.142"},
      {12345.678, 3, "12345.67"},
      {1234567.4, 1, "1234567"},
      {99999999.0, 0, "99999999"},
      {-9999999.0, 0, "-9999999"},
      {0.5, 0, "1"},
      {-18.0, 1, "-18.0"},
      {7.0, 2, "7.00"},
  };
  for (const auto& c : cases) {
    char text[32];
    std::memset(text, 'x', sizeof text);
    formatNumber(c.value, c.decimals, text);
    EXPECT_STREQ(c.text, text) << c.value << " with " << c.decimals;
    EXPECT_LE(std::strlen(text), 8u);
  }
}

TEST(NumberText, OutOfRangeLeavesTextUnchanged) {
  for (double v : {100000000.0, -10000000.0, std::numeric_limits<double>::quiet_NaN(),
                   std::numeric_limits<double>::infinity()}) {
    char text[16] = "keep";
    formatNumber(v, 1, text);
    EXPECT_STREQ("keep", text) << v;
  }
}

TEST(NumberText, FrequencyForms) {
  const struct {
    double hz;
    const char* text;
  } cases[] = {
      {1000, "1k"},   {1250, "1k25"},  {2000, "2k"},     {15500, "15k5"}, {30000, "30k"},
      {200, "200"},   {20, "20.0"},    {5.5, "5.50"},    {99.94, "99.9"}, {2999.9998, "3k"},
      {1050, "1k05"}, {15050, "15k0"}, {19999.7, "20k"}, {1999.96, "2k"},
  };
  for (const auto& c : cases) {
    char text[32] = {};
    formatFrequency(c.hz, text);
    EXPECT_STREQ(c.text, text) << c.hz;
  }
}

}  // namespace
