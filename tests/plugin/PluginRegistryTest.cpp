// Meter defaults from the per-user store, as the built plug-in reads them
// when it is loaded: good values, wrong types, wrong sizes, NaN and values
// out of range. Runs under Wine against its real registry too.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#ifndef _WIN32
#include <stdlib.h>
#endif

#include "platform/Registry.h"
#include "tests/plugin/PluginPath.h"

namespace {

constexpr const char* kKey = "SOFTWARE\\Orbelune\\RARORAVAZ300";

float engineValue(const std::vector<uint8_t>& chunk, int index) {
  int offset = 0;
  if (index <= 81)
    offset = 300 + 4 * (index - 72);
  else if (index <= 91)
    offset = 340 + 4 * (index - 83);
  else
    offset = 376 + 4 * (index - 93);
  float f;
  std::memcpy(&f, &chunk[offset], 4);
  return f;
}

void writeFloat(const char* name, float v) {
  ASSERT_TRUE(registry::writeValue(kKey, name, registry::kBinary, &v, 4)) << name;
}

TEST(PluginRegistry, DefaultsComeFromTheStoreAndBadValuesAreRefused) {
#ifndef _WIN32
  char tmpl[] = "/tmp/morvane-plugreg-XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(tmpl));
  setenv("XDG_CONFIG_HOME", tmpl, 1);
#endif
  // Good values of both accepted types.
  writeFloat("Avureference", 0.75f);
  const uint32_t half = 0x3F000000u;
  ASSERT_TRUE(registry::writeValue(kKey, "Avutype", registry::kDword, &half, 4));
  // Bad ones: each must leave its default (in brackets) in place.
  writeFloat("Appmreference", std::numeric_limits<float>::quiet_NaN());   // [0.5]
  writeFloat("Appmintegration", std::numeric_limits<float>::infinity());  // [0.5]
  writeFloat("Armsreference", 1.7f);                                      // clamped to 1.0
  writeFloat("Armsreturn", -0.25f);                                       // clamped to 0.0
  const uint8_t twoBytes[2] = {0, 0};
  ASSERT_TRUE(registry::writeValue(kKey, "Avuholdtime", registry::kBinary, twoBytes, 2));  // [0.5]
  const char text[] = "hello world";
  ASSERT_TRUE(
      registry::writeValue(kKey, "Appmholdtime", registry::kString, text, sizeof text));  // [0.5]

  auto p = openInstance();
  ASSERT_NE(nullptr, p);
  const std::vector<uint8_t> chunk = p->getChunk();
  ASSERT_EQ(596u, chunk.size());
  EXPECT_EQ(0.75f, engineValue(chunk, 83));
  EXPECT_EQ(0.5f, engineValue(chunk, 86));
  EXPECT_EQ(0.5f, engineValue(chunk, 93));
  EXPECT_EQ(0.5f, engineValue(chunk, 94));
  EXPECT_EQ(1.0f, engineValue(chunk, 72));
  EXPECT_EQ(0.0f, engineValue(chunk, 76));
  EXPECT_EQ(0.5f, engineValue(chunk, 85));
  EXPECT_EQ(0.5f, engineValue(chunk, 95));
  // Untouched names keep the built-in defaults.
  EXPECT_EQ(0.66f, engineValue(chunk, 96));
  EXPECT_EQ(0.22f, engineValue(chunk, 89));
  for (const char* n : {"Avureference", "Avutype", "Appmreference", "Appmintegration",
                        "Armsreference", "Armsreturn", "Avuholdtime", "Appmholdtime"})
    registry::deleteValue(kKey, n);
}

}  // namespace
