/*
 * Tests SignalGenerator: parse() takes a spec such as "sine:1000:-6:0.5" (kind, its parameters,
 * then seconds) and render(rate, channels) produces an AudioBuffer from it. Checks cover length,
 * level in dBFS, frequency, repeatability, the decaying bursts and the rejection of malformed
 * specs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "tools/host/SignalGenerator.h"

namespace {

using vsthost::SignalGenerator;

// Largest absolute sample value; 0 for an empty vector.
float peak(const std::vector<float>& x) {
  float p = 0.0f;
  for (float v : x) p = std::fmax(p, std::fabs(v));
  return p;
}

TEST(SignalGenerator, SineHasItsLevelFrequencyAndLength) {
  SignalGenerator g;
  ASSERT_TRUE(g.parse("sine:1000:-6:0.5", nullptr));
  vsthost::AudioBuffer a = g.render(48000.0, 2);
  ASSERT_EQ(a.channels.size(), 2u);
  // 0.5 s at 48000 Hz is 24000 frames; -6 dB is 10^(-6/20), about 0.501.
  ASSERT_EQ(a.frames(), 24000u);
  EXPECT_EQ(a.sampleRate, 48000.0);
  EXPECT_NEAR(peak(a.channels[0]), std::pow(10.0, -6.0 / 20.0), 1e-4);
  int upward = 0;
  for (size_t n = 1; n < a.frames(); ++n)
    if (a.channels[0][n - 1] < 0.0f && a.channels[0][n] >= 0.0f) ++upward;
  // 1000 Hz over 0.5 s gives 500 upward zero crossings, within one.
  EXPECT_NEAR(upward, 500, 1);
  EXPECT_EQ(a.channels[0], a.channels[1]);
}

TEST(SignalGenerator, NoiseIsBoundedRepeatableAndDiffersPerChannel) {
  SignalGenerator g;
  ASSERT_TRUE(g.parse("noise:-20:1", nullptr));
  vsthost::AudioBuffer a = g.render(44100.0, 2);
  // Two renders from one parsed spec must be identical, so the noise is deterministic rather than
  // reseeded.
  vsthost::AudioBuffer b = g.render(44100.0, 2);
  ASSERT_EQ(a.frames(), 44100u);
  EXPECT_EQ(a.channels, b.channels);
  EXPECT_NE(a.channels[0], a.channels[1]);
  // -20 dB is 10^(-1) = 0.1: the peak lies just under that and above 0.099.
  EXPECT_LE(peak(a.channels[0]), 0.1f + 1e-6f);
  EXPECT_GT(peak(a.channels[0]), 0.099f);
  double mean = 0.0;
  for (float v : a.channels[0]) mean += v;
  EXPECT_NEAR(mean / 44100.0, 0.0, 0.002);
}

TEST(SignalGenerator, SilenceIsSilent) {
  SignalGenerator g;
  ASSERT_TRUE(g.parse("silence:0.01", nullptr));
  vsthost::AudioBuffer a = g.render(44100.0, 1);
  // 0.01 s at 44100 Hz is 441 frames.
  ASSERT_EQ(a.frames(), 441u);
  EXPECT_EQ(peak(a.channels[0]), 0.0f);
}

TEST(SignalGenerator, BurstsAreNotesOfTheToneAtChangingLevelsThatDieAway) {
  SignalGenerator g;
  ASSERT_TRUE(g.parse("bursts:1000:-6:2", nullptr));
  EXPECT_EQ(g.kind(), SignalGenerator::Kind::Bursts);
  vsthost::AudioBuffer a = g.render(48000.0, 2);
  ASSERT_EQ(a.frames(), 96000u);
  EXPECT_EQ(a.channels[0], a.channels[1]);
  EXPECT_NEAR(peak(a.channels[0]), std::pow(10.0, -6.0 / 20.0), 1e-3);
  // Each note lasts kBurstSeconds; the level is the peak of a 10 ms (480-frame) window.
  const size_t note = static_cast<size_t>(SignalGenerator::kBurstSeconds * 48000.0);
  const size_t tenMs = 480;
  auto level = [&](size_t from) {
    return peak(
        std::vector<float>(a.channels[0].begin() + static_cast<std::ptrdiff_t>(from),
                           a.channels[0].begin() + static_cast<std::ptrdiff_t>(from + tenMs)));
  };
  float lowest = 1.0f;
  float highest = 0.0f;
  // The last note is skipped; each other note must end below 80% of its starting level.
  for (size_t n = 0; n + 1 < a.frames() / note; ++n) {
    const float start = level(n * note);
    const float end = level((n + 1) * note - tenMs);
    EXPECT_LT(end, start * 0.8f) << "note " << n << " dies away";
    lowest = std::fmin(lowest, start);
    highest = std::fmax(highest, start);
  }
  // Loud and quiet notes: the needles have somewhere to go.
  EXPECT_GT(highest / lowest, 4.0f);
}

TEST(SignalGenerator, RejectsMalformedSignals) {
  for (const char* bad :
       {"", "sine", "sine:1000:-6", "sine:1000:-6:1:2", "sine:0:-6:1", "sine:x:-6:1",
        "sine:1000:-6:0", "sine:1000:-6:-1", "noise:-6", "noise:-6:1x", "silence:", "silence:7200",
        "square:100:0:1", "sine:1000:inf:1"}) {
    SCOPED_TRACE(bad);
    SignalGenerator g;
    std::string error;
    EXPECT_FALSE(g.parse(bad, &error));
    // The error message quotes the rejected text.
    EXPECT_NE(error.find(bad), std::string::npos) << error;
  }
}

}  // namespace
