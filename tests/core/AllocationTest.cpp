// The audio path allocates nothing: every operator new in this binary is
// counted, and blocks run while the count must stay still.
#include <gtest/gtest.h>

#include <vector>

#include "tests/core/AllocationCounter.h"
#include "tests/core/EffectFixture.h"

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
      t.setParameter(kRmsPrecise, precise);
      t.setParameter(kVuPrecise, precise);
      t.setParameter(kPpmPrecise, precise);
      std::vector<float> l(4096, 0.5f), r(4096, -0.25f), ol(4096), orr(4096);
      float* ins[2] = {l.data(), r.data()};
      float* outs[2] = {ol.data(), orr.data()};
      float* mono[2] = {l.data(), l.data()};
      const long before = allocationCount();
      for (int32_t n : {0, 1, 3, 64, 4096}) {
        t.processReplacing(ins, outs, n);
        t.processReplacing(mono, outs, n);
      }
      EXPECT_EQ(before, allocationCount()) << "meter " << meter << " precise " << precise;
    }
  }
}

}  // namespace
