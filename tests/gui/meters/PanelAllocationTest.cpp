// The panels' idle path allocates nothing: reading the engines, updating
// the needle views and the frame's collection of dirty views, with needles
// moving, overs latching and clearing, and the back panel open.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/gui/meters/PanelFixture.h"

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

TEST_F(PanelTest, IdleAllocatesNothing) {
  for (int m : {kVU, kRMS, kPPM}) {
    select(m);
    for (float hold : {0.0f, 0.5f, 1.0f}) {
      effect().setParameter(5, hold);
      for (double amplitude : {0.0, 0.3, 1.5}) {
        feedSine(amplitude, 4);
        const long before = gAllocations.load();
        for (double fraction : {0.0, 0.4, 1.0, 7.5}) {
          editor().shownPanel()->idle(fraction);
          frame()->idle();
        }
        editor().idle();  // the editor's own path: clock, fraction, panel, frame
        EXPECT_EQ(gAllocations.load(), before) << "meter " << m << " hold " << hold << " amplitude " << amplitude;
      }
    }
  }
  // With the lag history on, and the back panel open and following.
  effect().setParameter(16, 0.1f);
  CZTKMeterFULLPANEL* p = editor().shownPanel();
  toggleBack(p);
  feedSine(0.9, 8);
  const long before = gAllocations.load();
  for (int i = 0; i < 10; ++i) {
    p->idle(0.5);
    frame()->idle();
  }
  EXPECT_EQ(gAllocations.load(), before);
}

}  // namespace
