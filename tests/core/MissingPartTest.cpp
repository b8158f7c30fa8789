// An effect made while memory ran short: an engine it could not make must
// not take its settings or the other engines with it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "tests/core/EffectFixture.h"

namespace {

// The size of the one object the effect shall fail to make; 0 fails none.
std::atomic<std::size_t> gRefusedSize{0};

}  // namespace

// Refuses a nothrow allocation only when its size equals the armed size. A zero-byte request gets
// one byte, so it never returns null, and 0 in gRefusedSize disarms the refusal.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (n != 0 && n == gRefusedSize.load()) return nullptr;
  return std::malloc(n == 0 ? 1 : n);
}
// The throwing forms never consult gRefusedSize, so only allocations made with std::nothrow can be
// made to fail.
void* operator new(std::size_t n) {
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
// The array forms forward to the single-object ones, so a nothrow array of the refused size fails
// too.
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
// Every new above takes its memory from malloc, so every delete releases it with free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace params;

// size is the byte count of the engine's class. Any nothrow allocation of exactly that size is
// refused while the effect is being constructed.
struct Missing {
  const char* name;
  std::size_t size;
  MeterType type;
  int32_t setting;       // one of the missing engine's settings
  int32_t otherSetting;  // one of an engine that was made
};

// Each case pairs a setting of the missing engine with a setting of an engine that was made.
const Missing kCases[] = {
    {"RMS", sizeof(RMSMeter), MeterType::kRMS, kRmsIntegration, kVuReference},
    {"VU", sizeof(VUmeter), MeterType::kVU, kVuHoldTime, kPpmReturn},
    {"PPM", sizeof(PPMmeter), MeterType::kPPM, kPpmOverTag, kRmsReturn},
};

// Returns an empty vector when the effect reports no bytes or no data pointer.
std::vector<uint8_t> chunkOf(Templete& t) {
  void* data = nullptr;
  const int32_t n = t.getChunk(&data, false);
  const uint8_t* p = static_cast<const uint8_t*>(data);
  return n > 0 && p != nullptr ? std::vector<uint8_t>(p, p + n) : std::vector<uint8_t>();
}

// The refusal is armed only while the fixture is constructed, so the rest of each test allocates
// normally, including a second EffectFixture. TearDown disarms again in case construction threw
// before SetUp could.
class MissingEngine : public ::testing::TestWithParam<Missing> {
 protected:
  void SetUp() override {
    resetProcessWideState();
    gRefusedSize.store(GetParam().size);
    fx_.reset(new EffectFixture());
    gRefusedSize.store(0);
  }
  void TearDown() override { gRefusedSize.store(0); }
  Templete& effect() { return fx_->effect(); }
  std::unique_ptr<EffectFixture> fx_;
};

TEST_P(MissingEngine, OnlyThatEngineIsMissing) {
  const Missing& m = GetParam();
  for (MeterType t : {MeterType::kVU, MeterType::kRMS, MeterType::kPPM})
    EXPECT_EQ(effect().engine(t) == nullptr, t == m.type) << m.name;
  EXPECT_NE(nullptr, effect().filterSection());
}

TEST_P(MissingEngine, ItsSettingsStillRoundTripThroughTheChunk) {
  const Missing& m = GetParam();
  // The missing engine's setting starts at 0 and must still store and report values.
  ASSERT_EQ(0.0f, effect().getParameter(m.setting));
  effect().setParameter(m.setting, 0.375f);
  effect().setParameter(m.otherSetting, 0.625f);
  EXPECT_EQ(0.375f, effect().getParameter(m.setting));
  EXPECT_EQ(0.625f, effect().getParameter(m.otherSetting));
  // A NaN keeps the value the effect holds for the missing engine.
  effect().setParameter(m.setting, std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(0.375f, effect().getParameter(m.setting));

  effect().setParameter(kGSIcal, 1.0f);  // Instance: the chunk carries the engines
  const std::vector<uint8_t> saved = chunkOf(effect());
  ASSERT_EQ(static_cast<size_t>(Templete::kChunkBytes), saved.size());
  EffectFixture whole;
  whole.effect().setChunk(const_cast<uint8_t*>(saved.data()), static_cast<int32_t>(saved.size()),
                          false);
  EXPECT_EQ(0.375f, whole.effect().getParameter(m.setting));
  EXPECT_EQ(0.625f, whole.effect().getParameter(m.otherSetting));
}

TEST_P(MissingEngine, ItsMeterShowsNoEngineTextAndProcessesSafely) {
  const Missing& m = GetParam();
  // Selects the missing engine's meter. Its level display must be empty while the lag display
  // still formats, and a constant input still reaches the outputs.
  effect().setParameter(kMeter, static_cast<float>(static_cast<int>(m.type)) * 0.5f);
  effect().setParameter(kLagTime, 0.25f);
  char text[64] = "x";
  effect().getParameterDisplay(kLRMS, text);
  EXPECT_STREQ("", text);
  effect().getParameterDisplay(kLagTime, text);
  EXPECT_STREQ("250 ms", text);

  std::vector<float> l(256, 0.5f), r(256, -0.5f), ol(256), orr(256);
  float* in[2] = {l.data(), r.data()};
  float* out[2] = {ol.data(), orr.data()};
  effect().processReplacing(in, out, 256);
  EXPECT_EQ(0.5f, ol[255]);
  EXPECT_EQ(-0.5f, orr[255]);
}

INSTANTIATE_TEST_SUITE_P(Effect, MissingEngine, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Missing>& i) {
                           // Test names come from the case names.
                           return std::string(i.param.name);
                         });

}  // namespace
