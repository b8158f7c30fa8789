// The Global, Session and Instance settings, the registry defaults, and how
// engines of different instances follow each other.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "EngineProbe.h"
#include "MeterTestSupport.h"
#include "meters/MeterSettingsStore.h"
#include "meters/PPMmeter.h"
#include "meters/RMSMeter.h"
#include "meters/VUmeter.h"
#include "platform/Registry.h"

using namespace metertest;
using Store = MeterSettingsStore;

namespace {

class SettingsTest : public MeterTest {
 protected:
  static void writeRaw(const char* name, uint32_t type, const void* data, uint32_t size) {
    ASSERT_TRUE(registry::writeValue(Store::kKeyPath, name, type, data, size));
  }
  static void writeFloat(const char* name, float v) {
    writeRaw(name, registry::kBinary, &v, sizeof(v));
  }
  static float readBack(const char* name, uint32_t* type = nullptr, uint32_t* size = nullptr) {
    float v = -99.0f;
    uint32_t t = 0, n = 0;
    registry::readValue(Store::kKeyPath, name, &v, sizeof(v), &t, &n);
    if (type != nullptr) *type = t;
    if (size != nullptr) *size = n;
    return v;
  }
};

// An engine wired to an owner that forwards its pushes back to it.
template <class Engine>
struct Instance {
  ForwardingOwner<Engine> owner;
  Engine engine{&owner};
  Instance() { owner.engine = &engine; }
};

}  // namespace

TEST_F(SettingsTest, EmptyRegistryGivesTheFactoryDefaults) {
  int count = 0;
  for (int32_t i = Store::kFirstIndex; i <= Store::kLastIndex; ++i) {
    if (!Store::hasSetting(i)) continue;
    ++count;
    EXPECT_EQ(Store::fetch(i, Store::kModeGlobal), Store::defaultValue(i)) << i;
    EXPECT_EQ(Store::fetch(i, Store::kModeSession), Store::defaultValue(i)) << i;
  }
  EXPECT_EQ(count, 27);
  EXPECT_FALSE(Store::hasSetting(82));
  EXPECT_FALSE(Store::hasSetting(92));
  EXPECT_STREQ(Store::valueName(74), "ARMSRmsIntegration");
  EXPECT_STREQ(Store::valueName(100), "Appmprecise");
  const uint32_t bits[] = {0x3f2ac083, 0x3f28f5c3, 0x3e6147ae};
  const int32_t at[] = {params::kRmsReference, params::kRmsReturn, params::kRmsOverTag};
  for (int k = 0; k < 3; ++k) {
    float f;
    std::memcpy(&f, &bits[k], 4);
    EXPECT_EQ(Store::defaultValue(at[k]), f);
  }
  RMSMeter rms(nullptr);
  VUmeter vu(nullptr);
  PPMmeter ppm(nullptr);
  for (int32_t i = 72; i <= 81; ++i) EXPECT_EQ(rms.getParameter(i), Store::defaultValue(i)) << i;
  for (int32_t i = 83; i <= 91; ++i) EXPECT_EQ(vu.getParameter(i), Store::defaultValue(i)) << i;
  for (int32_t i = 93; i <= 100; ++i) EXPECT_EQ(ppm.getParameter(i), Store::defaultValue(i)) << i;
}

TEST_F(SettingsTest, RegistryValuesOfAnyTypeAreReadAndMadeSafe) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const uint32_t dword = 0x3F000000;
  const uint64_t eight = 0x3F0000003F000000ull;
  const uint16_t two = 0x3F00;
  const float third = 0.3f, big = 1.5f, negative = -0.5f;
  const struct {
    const char* name;
    uint32_t type;
    const void* data;
    uint32_t size;
    float expected;
  } cases[] = {
      {"binary float", registry::kBinary, &third, 4, 0.3f},
      {"REG_DWORD 0x3F000000", registry::kDword, &dword, 4, 0.5f},
      {"two bytes", registry::kBinary, &two, 2, 0.25f},
      {"eight bytes", registry::kBinary, &eight, 8, 0.25f},
      {"NaN", registry::kBinary, &nan, 4, 0.25f},
      {"infinity", registry::kBinary, &inf, 4, 0.25f},
      {"above 1", registry::kBinary, &big, 4, 1.0f},
      {"below 0", registry::kBinary, &negative, 4, 0.0f},
  };
  for (const auto& c : cases) {
    writeRaw("Avureference", c.type, c.data, c.size);
    Store::reloadFromRegistry();
    EXPECT_EQ(Store::fetch(83, Store::kModeGlobal), c.expected) << c.name;
    EXPECT_EQ(Store::fetch(83, Store::kModeSession), c.expected) << c.name;
    VUmeter vu(nullptr);
    EXPECT_EQ(vu.getParameter(params::kVuReference), c.expected) << c.name;
  }
}

TEST_F(SettingsTest, EachModeStoresInItsOwnPlace) {
  Instance<VUmeter> a;
  a.engine.setParameter(params::kVuReference, 0.4f);
  EXPECT_EQ(Store::fetch(83, Store::kModeSession), 0.4f);
  EXPECT_EQ(Store::fetch(83, Store::kModeGlobal), 0.25f);

  a.engine.applyCalibrationMode(0.0f);  // Global: its values come in through the owner
  EXPECT_EQ(a.engine.calibrationMode(), Store::kModeGlobal);
  EXPECT_EQ(a.engine.getParameter(params::kVuReference), 0.25f);
  ASSERT_EQ(a.owner.calls.size(), 9u);
  EXPECT_EQ(a.owner.calls.front().index, 83);
  EXPECT_EQ(a.owner.calls.back().index, 91);
  a.engine.setParameter(params::kVuIntegration, 0.7f);
  EXPECT_EQ(Store::fetch(84, Store::kModeGlobal), 0.7f);
  EXPECT_EQ(Store::fetch(84, Store::kModeSession), 0.5f);
}

TEST_F(SettingsTest, InstanceModeKeepsItsOwnCopy) {
  Instance<PPMmeter> a;
  a.engine.setParameter(params::kPpmReference, 0.3f);  // Session
  a.engine.applyCalibrationMode(1.0f);
  EXPECT_EQ(a.engine.getParameter(params::kPpmReference), 0.3f);  // first time: the Session values
  a.engine.setParameter(params::kPpmReference, 0.9f);
  EXPECT_EQ(Store::fetch(93, Store::kModeSession), 0.3f);
  a.engine.applyCalibrationMode(0.5f);
  EXPECT_EQ(a.engine.getParameter(params::kPpmReference), 0.3f);
  a.engine.applyCalibrationMode(1.0f);
  EXPECT_EQ(a.engine.getParameter(params::kPpmReference), 0.9f);  // its own earlier value
}

TEST_F(SettingsTest, NewInstanceStartsInTheLastChosenMode) {
  Store::store(95, 0.75f, Store::kModeSession);
  Store::setCurrentMode(Store::kModeInstance);
  Instance<PPMmeter> a;
  EXPECT_EQ(a.engine.calibrationMode(), Store::kModeInstance);
  EXPECT_EQ(a.engine.getParameter(params::kPpmHoldTime), 0.75f);
  a.engine.setParameter(params::kPpmHoldTime, 0.1f);
  EXPECT_EQ(Store::fetch(95, Store::kModeSession), 0.75f);
  // Its copy was ready from construction: switching to Instance again keeps it.
  a.engine.applyCalibrationMode(1.0f);
  EXPECT_EQ(a.engine.getParameter(params::kPpmHoldTime), 0.1f);
}

TEST_F(SettingsTest, InstancesInTheSameModeFollowEachOther) {
  Instance<VUmeter> a;
  Instance<VUmeter> b;
  a.owner.setParameter(params::kVuReference, 0.6f);
  b.engine.syncSettings();
  ASSERT_EQ(b.owner.calls.size(), 1u);
  EXPECT_EQ(b.owner.calls[0].index, 83);
  EXPECT_EQ(b.engine.getParameter(params::kVuReference), 0.6f);
  b.engine.syncSettings();
  EXPECT_EQ(b.owner.calls.size(), 1u);

  // An instance in Instance mode goes its own way.
  b.engine.applyCalibrationMode(1.0f);
  b.owner.calls.clear();
  a.owner.setParameter(params::kVuReference, 0.1f);
  b.engine.syncSettings();
  EXPECT_TRUE(b.owner.calls.empty());
  EXPECT_EQ(b.engine.getParameter(params::kVuReference), 0.6f);
}

TEST_F(SettingsTest, RmsTimeSettlesOnItsGridAfterOneSynchronisation) {
  Instance<RMSMeter> a;
  a.engine.applyCalibrationMode(0.0f);
  a.engine.syncSettings();  // the default return 0.66 lies off the grid too
  EXPECT_EQ(a.engine.getParameter(params::kRmsReturn), 0.65f);
  a.owner.setParameter(params::kRmsAttack, 0.5137f);
  EXPECT_EQ(Store::fetch(73, Store::kModeGlobal), 0.5125f);
  const double attack = EngineProbe::attackMs(a.engine);
  a.owner.calls.clear();
  a.engine.syncSettings();
  ASSERT_EQ(a.owner.calls.size(), 1u);
  EXPECT_EQ(a.engine.getParameter(params::kRmsAttack), 0.5125f);
  EXPECT_EQ(EngineProbe::attackMs(a.engine), attack);
  // Every value settles after at most one push, on the time it had.
  auto timeOf = [&](int32_t index) {
    const double times[] = {EngineProbe::attackMs(a.engine), EngineProbe::rmsMs(a.engine),
                            EngineProbe::holdTimeMs(a.engine), EngineProbe::returnMs(a.engine)};
    return times[index - 73];
  };
  for (int32_t index = 73; index <= 76; ++index) {
    for (int i = 0; i <= 400; ++i) {
      a.owner.setParameter(index, i / 400.0f);
      const double before = timeOf(index);
      a.engine.syncSettings();
      a.owner.calls.clear();
      a.engine.syncSettings();
      EXPECT_TRUE(a.owner.calls.empty()) << index << " " << i;
      EXPECT_EQ(timeOf(index), before) << index << " " << i;
    }
  }
}

TEST_F(SettingsTest, WritingDefaultsWritesTheGlobalSetOnly) {
  Instance<VUmeter> a;
  Store::store(83, 0.3f, Store::kModeGlobal);
  a.engine.setParameter(params::kVuReference, 0.6f);  // in use, Session
  a.engine.writeGlobalDefaults();
  uint32_t type = 0, size = 0;
  EXPECT_EQ(readBack("Avureference", &type, &size), 0.3f);
  EXPECT_EQ(type, static_cast<uint32_t>(registry::kBinary));
  EXPECT_EQ(size, 4u);
  for (int32_t i = 84; i <= 91; ++i)
    EXPECT_EQ(readBack(Store::valueName(i)), Store::defaultValue(i)) << i;
  EXPECT_EQ(readBack("Avumstype"), 0.5f);
  EXPECT_EQ(readBack("Appmreference"), -99.0f);  // other engines untouched
  // The next process starts from what was written.
  Store::reloadFromRegistry();
  EXPECT_EQ(Store::fetch(83, Store::kModeSession), 0.3f);
}

TEST_F(SettingsTest, OutOfRangeValuesNeverReachTheEngines) {
  VUmeter vu(nullptr);
  vu.setParameter(params::kVuIntegration, std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(vu.getParameter(params::kVuIntegration), 0.0f);
  vu.setParameter(params::kVuReference, 3.0f);
  EXPECT_EQ(vu.getParameter(params::kVuReference), 1.0f);
  EXPECT_EQ(Store::fetch(83, Store::kModeSession), 1.0f);
  vu.setParameter(82, 0.5f);
  vu.setParameter(92, 0.5f);
  EXPECT_EQ(vu.getParameter(82), 0.0f);
  EXPECT_EQ(Store::fetch(82, Store::kModeSession), 0.0f);
}
