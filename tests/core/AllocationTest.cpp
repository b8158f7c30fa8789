// The audio path allocates nothing: every operator new in this binary is
// counted, and blocks run while the count must stay still.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "tests/core/EffectFixture.h"

namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n == 0 ? 1 : n);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace params;

TEST(AudioPathAllocations, NoneInAnyConfiguration) {
  resetProcessWideState();
  for (float meter : {0.0f, 0.5f, 1.0f}) {
    for (float precise : {0.0f, 1.0f}) {
      EffectFixture fx(48000.0f);
      Templete& t = fx.effect();
      t.setParameter(kProcess, 1.0f);
      t.setParameter(kProcFlt, 1.0f);
      t.setParameter(kMeter, meter);
      t.setParameter(kLagTime, 0.2f);
      for (int32_t i : {80, 91, 100}) t.setParameter(i, precise);
      std::vector<float> l(4096, 0.5f), r(4096, -0.25f), ol(4096), orr(4096);
      float* ins[2] = {l.data(), r.data()};
      float* outs[2] = {ol.data(), orr.data()};
      float* mono[2] = {l.data(), l.data()};
      const long before = gAllocations.load();
      for (int32_t n : {0, 1, 3, 64, 4096}) {
        t.processReplacing(ins, outs, n);
        t.processReplacing(mono, outs, n);
      }
      EXPECT_EQ(before, gAllocations.load()) << "meter " << meter << " precise " << precise;
    }
  }
}

}  // namespace
