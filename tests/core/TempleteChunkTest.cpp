// The saved state: layout, round trips, the calibration-mode rules and
// chunks that are not ours.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "tests/core/EffectFixture.h"

namespace {

using namespace params;

float floatAt(const uint8_t* chunk, int offset) {
  float f;
  std::memcpy(&f, chunk + offset, 4);
  return f;
}

void putFloatAt(std::vector<uint8_t>& chunk, int offset, float f) {
  std::memcpy(&chunk[offset], &f, 4);
}

std::vector<uint8_t> save(Templete& t) {
  void* data = nullptr;
  const int32_t n = t.getChunk(&data, false);
  EXPECT_EQ(596, n);
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  return std::vector<uint8_t>(bytes, bytes + n);
}

std::vector<float> allValues(Templete& t) {
  std::vector<float> v;
  for (int32_t i = 0; i <= kPpmLast; ++i) v.push_back(t.getParameter(i));
  return v;
}

const int kEngineIndices[] = {72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 83, 84, 85, 86,
                              87, 88, 89, 90, 91, 93, 94, 95, 96, 97, 98, 99, 100};

int engineOffset(int index) {
  if (index <= kRmsLast) return 300 + 4 * (index - kRmsFirst);
  if (index <= kVuLast) return 340 + 4 * (index - kVuFirst);
  return 376 + 4 * (index - kPpmFirst);
}

TEST_F(EffectTest, ChunkRightAfterConstruction) {
  const std::vector<uint8_t> c = save(fx.effect());
  EXPECT_EQ(300.0f, floatAt(c.data(), 0));
  EXPECT_STREQ("Master Track", reinterpret_cast<const char*>(&c[4]));
  const float expected[] = {0, 0.5f, 0.5f, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0};
  for (int i = 0; i < kNamedCount; ++i) EXPECT_EQ(expected[i], floatAt(c.data(), 44 + 4 * i)) << i;
  for (int off = 112; off < 300; off += 4) EXPECT_EQ(0.5f, floatAt(c.data(), off)) << off;
  for (int index : kEngineIndices)
    EXPECT_EQ(fx.effect().getParameter(index), floatAt(c.data(), engineOffset(index))) << index;
  for (int off = 408; off < 596; ++off) EXPECT_EQ(0, c[off]) << off;
}

TEST_F(EffectTest, ChunkRoundTripRestoresEverything) {
  Templete& a = fx.effect();
  a.setParameter(kGSIcal, 1.0f);  // Instance: the engine values travel with the chunk
  const float settings[][2] = {
      {kProcess, 1},         {kTrim, 0.3f},         {kMeter, 1},           {kLRMS, 1},
      {kHold, 0.5f},         {kStrips, 0},          {kShowFlt, 1},         {kProcFlt, 1},
      {kHPStat, 0},          {kHPSlope, 1},         {kHPFreq, 0.4f},       {kLPStat, 0},
      {kLPSlope, 1},         {kLPFreq, 0.2f},       {kShowLbl, 1},         {kLagTime, 0.25f},
      {kVuReference, 0.75f}, {kPpmReference, 0.1f}, {kRmsReference, 0.3f}, {kPpmPrecise, 1.0f}};
  for (const auto& s : settings) a.setParameter(static_cast<int32_t>(s[0]), s[1]);
  a.setStripLabel("Drum bus");
  const std::vector<uint8_t> c = save(a);
  const std::vector<float> before = allValues(a);

  EffectFixture other;
  Templete& b = other.effect();
  std::vector<uint8_t> copy = c;
  EXPECT_EQ(0, b.setChunk(copy.data(), static_cast<int32_t>(copy.size()), false));
  EXPECT_EQ(before, allValues(b));
  EXPECT_STREQ("Drum bus", b.stripLabel());
  EXPECT_EQ(c, save(b));
}

TEST_F(EffectTest, ChunkLoadSignalsTheLabelFirst) {
  RecordingEditor* editor = fx.attachEditor();
  std::vector<uint8_t> c = save(fx.effect());
  fx.effect().setChunk(c.data(), 596, false);
  ASSERT_FALSE(editor->changes.empty());
  EXPECT_EQ(kStripLabelChanged, editor->changes.front().first);
}

TEST_F(EffectTest, SessionOrInstanceChunkAppliesAllEngineValues) {
  for (float mode : {0.5f, 1.0f}) {
    EffectFixture other;
    std::vector<uint8_t> c = save(other.effect());
    putFloatAt(c, 44 + 4 * kGSIcal, mode);
    for (int index : kEngineIndices) putFloatAt(c, engineOffset(index), 0.25f);
    fx.effect().setChunk(c.data(), 596, false);
    for (int index : kEngineIndices) EXPECT_EQ(0.25f, fx.effect().getParameter(index)) << index;
  }
}

TEST_F(EffectTest, GlobalChunkKeepsWhatTheGlobalModeLoads) {
  // What the switch to Global loads: the Global set as it stands now.
  std::vector<float> global(kPpmLast + 1, 0.0f);
  for (int index : kEngineIndices) global[index] = MeterSettingsStore::fetch(index, 0);
  std::vector<uint8_t> c = save(fx.effect());
  putFloatAt(c, 44 + 4 * kGSIcal, 0.0f);
  for (int index : kEngineIndices) putFloatAt(c, engineOffset(index), 0.123f);
  fx.effect().setChunk(c.data(), 596, false);
  for (int index : kEngineIndices)
    EXPECT_EQ(global[index], fx.effect().getParameter(index)) << index;
}

TEST_F(EffectTest, ChunksThatAreNotOursChangeNothing) {
  Templete& t = fx.effect();
  t.setParameter(kTrim, 0.8f);
  const std::vector<float> before = allValues(t);
  std::vector<uint8_t> junk(100000, 0);
  for (int32_t size : {0, 1, 595}) {
    EXPECT_EQ(0, t.setChunk(junk.data(), size, false));
    EXPECT_EQ(before, allValues(t)) << size;
  }
  EXPECT_EQ(0, t.dispatcher(vst::effSetChunk, 0, 596, nullptr, 0));
  EXPECT_EQ(0, t.dispatcher(vst::effSetChunk, 0, -5, junk.data(), 0));
  EXPECT_EQ(before, allValues(t));
  EXPECT_EQ(0, t.dispatcher(vst::effGetChunk, 0, 0, nullptr, 0));
}

TEST_F(EffectTest, OversizedChunkUsesItsFirst596Bytes) {
  EffectFixture source;
  source.effect().setParameter(kTrim, 0.9f);
  std::vector<uint8_t> big = save(source.effect());
  big.resize(100000, 0xff);
  fx.effect().setChunk(big.data(), static_cast<int32_t>(big.size()), false);
  EXPECT_EQ(0.9f, fx.effect().getParameter(kTrim));
}

TEST_F(EffectTest, DamagedChunkValuesStayInRange) {
  Templete& t = fx.effect();
  t.setParameter(kTrim, 0.8f);
  std::vector<uint8_t> c = save(t);
  putFloatAt(c, 44 + 4 * kTrim, std::numeric_limits<float>::quiet_NaN());
  putFloatAt(c, 44 + 4 * kLagTime, 7.0f);
  putFloatAt(c, 44 + 4 * kHPFreq, -std::numeric_limits<float>::infinity());
  std::memset(&c[4], 'A', 40);  // a label without its terminator
  t.setChunk(c.data(), 596, false);
  EXPECT_EQ(0.8f, t.getParameter(kTrim));
  EXPECT_EQ(1.0f, t.getParameter(kLagTime));
  EXPECT_EQ(0.0f, t.getParameter(kHPFreq));
  EXPECT_EQ(39u, std::strlen(t.stripLabel()));
}

TEST(EffectProcessWide, SecondInstanceStartsFromTheLastChoices) {
  resetProcessWideState();
  EffectFixture first;
  first.effect().setParameter(kMeter, 1.0f);
  first.effect().setParameter(kGSIcal, 1.0f);
  EffectFixture second;
  EXPECT_EQ(MeterType::kPPM, second.effect().meterType());
  EXPECT_EQ(1.0f, second.effect().getParameter(kMeter));
  EXPECT_EQ(2, second.effect().calibrationMode());
  EXPECT_EQ(1.0f, second.effect().getParameter(kGSIcal));
}

}  // namespace
