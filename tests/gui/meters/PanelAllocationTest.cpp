// The panels' idle path allocates nothing: reading the engines, updating
// the needle views and the frame's collection of dirty views, with needles
// moving, overs latching and clearing, and the back panel open.
#include <gtest/gtest.h>

#include "tests/core/AllocationCounter.h"
#include "tests/gui/meters/PanelFixture.h"

namespace {

TEST_F(PanelTest, IdleAllocatesNothing) {
  for (int m : {kVU, kRMS, kPPM}) {
    select(m);
    for (float hold : {0.0f, 0.5f, 1.0f}) {
      effect().setParameter(5, hold);
      for (double amplitude : {0.0, 0.3, 1.5}) {
        feedSine(amplitude, 4);
        const long before = allocationCount();
        for (double fraction : {0.0, 0.4, 1.0, 7.5}) {
          editor().shownPanel()->idle(fraction);
          frame()->idle();
        }
        editor().idle();  // the editor's own path: clock, fraction, panel, frame
        EXPECT_EQ(allocationCount(), before)
            << "meter " << m << " hold " << hold << " amplitude " << amplitude;
      }
    }
  }
  // With the lag history on, and the back panel open and following.
  effect().setParameter(16, 0.1f);
  CZTKMeterFULLPANEL* p = editor().shownPanel();
  toggleBack(p);
  feedSine(0.9, 8);
  const long before = allocationCount();
  for (int i = 0; i < 10; ++i) {
    p->idle(0.5);
    frame()->idle();
  }
  EXPECT_EQ(allocationCount(), before);
}

}  // namespace
