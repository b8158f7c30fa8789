// The audio path allocates nothing: every operator new of this test binary
// is counted while a measuring call runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "EngineTraits.h"
#include "MeterTestSupport.h"

namespace {

std::atomic<bool> gCounting{false};
std::atomic<int> gAllocations{0};

void* allocate(std::size_t size) {
  if (gCounting.load()) gAllocations.fetch_add(1);
  void* p = std::malloc(size != 0 ? size : 1);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (gCounting.load()) gAllocations.fetch_add(1);
  return std::malloc(size != 0 ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (gCounting.load()) gAllocations.fetch_add(1);
  return std::malloc(size != 0 ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace metertest;

namespace {

template <class Engine>
class AllocationFree : public MeterTest {};

using Engines = ::testing::Types<VUmeter, PPMmeter, RMSMeter>;
TYPED_TEST_SUITE(AllocationFree, Engines);

}  // namespace

TYPED_TEST(AllocationFree, MeasuringAndAutomationDoNotAllocate) {
  using Engine = TypeParam;
  using T = EngineTraits<Engine>;
  Engine e(nullptr);
  e.setLag(0.3f);
  prepare(e, 44100.0f);
  const std::vector<float> tone = sine(44100.0, 997.0, 1.2, 0.5);
  std::vector<float> spoilt = tone;
  spoilt[100] = std::numeric_limits<float>::quiet_NaN();
  float* ch[2] = {const_cast<float*>(tone.data()), const_cast<float*>(tone.data())};
  float* bad[2] = {spoilt.data(), spoilt.data()};

  // The counter itself sees allocations.
  gAllocations.store(0);
  gCounting.store(true);
  std::vector<float>* probe = new std::vector<float>(tone);
  gCounting.store(false);
  EXPECT_GE(gAllocations.load(), 2);
  delete probe;

  gAllocations.store(0);
  gCounting.store(true);
  for (float precise : {0.0f, 1.0f}) {
    e.setParameter(T::kPrecise, precise);  // automation may arrive on the audio thread
    e.setParameter(T::kReference, 0.4f);
    e.setMidSide(precise);
    e.measureStereo(ch, 4096);
    e.measureMono(ch, 1000);
    e.measureStereo(ch, 0);
    e.measureStereo(bad, 512);
    e.queryOver(0);
  }
  gCounting.store(false);
  EXPECT_EQ(gAllocations.load(), 0);
}
