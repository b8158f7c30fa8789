// The audio thread against a user-interface thread that changes everything
// it can while blocks run. Meant for ThreadSanitizer; also runs plainly.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "core/FilterSection.h"
#include "tests/core/EffectFixture.h"

namespace {

using namespace params;

TEST_F(EffectTest, AudioAndInterfaceThreadsShareNothingUnsafely) {
  Templete& t = fx.effect();
  t.setParameter(kProcess, 1.0f);
  t.setParameter(kProcFlt, 1.0f);
  std::atomic<bool> stop{false};
  std::atomic<long> blocks{0};

  std::thread audio([&] {
    std::vector<float> l(256), r(256), ol(256), orr(256);
    for (int i = 0; i < 256; ++i) {
      l[i] = 0.8f * std::sin(i * 0.05f);
      r[i] = -l[i];
    }
    float* ins[2] = {l.data(), r.data()};
    float* outs[2] = {ol.data(), orr.data()};
    while (!stop.load()) {
      t.processReplacing(ins, outs, 256);
      blocks.fetch_add(1);
    }
  });

  double sink = 0;
  for (int round = 0; round < 60; ++round) {
    const float v = static_cast<float>(round % 7) / 6.0f;
    for (int32_t i = 0; i < kNamedCount; ++i) {
      if (i == kGSIcal) continue;
      t.setParameter(i, v);
    }
    t.setParameter(kProcess, 1.0f);
    t.setParameter(kGSIcal, static_cast<float>(round % 3) * 0.5f);
    t.setParameter(kMeter, static_cast<float>(round % 3) * 0.5f);
    for (int32_t i = kRmsFirst; i <= kPpmLast; ++i) t.setParameter(i, v);
    t.setParameter(kResetOvers, 0.0f);
    // What the panels do on every refresh.
    for (int ch = 0; ch < 2; ++ch) {
      sink += fx.vu()->readValue(0.5, VUmeter::kNeedle, ch) + fx.vu()->queryOver(ch);
      sink += fx.ppm()->queryOver(ch) + fx.rms()->queryOver(ch);
    }
    fx.vu()->syncSettings();
    fx.ppm()->syncSettings();
    fx.rms()->syncSettings();
    sink += t.lastBlockTime() + t.lastBlockDuration();
  }
  while (blocks.load() < 50) std::this_thread::yield();
  stop = true;
  audio.join();
  EXPECT_TRUE(std::isfinite(sink));
}

}  // namespace
