// The sprite's walk over the tape label while it is being edited.
#include <gtest/gtest.h>

#include "gui/strips/TapeSpriteMotion.h"

namespace {

TEST(TapeSpriteMotion, StepsAtMostEveryThirtyMilliseconds) {
  TapeSpriteMotion m(CRect(456, 1, 503, 34));
  EXPECT_TRUE(m.tick(1000));
  EXPECT_EQ(m.getStep(), 1);
  EXPECT_FALSE(m.tick(1029));
  EXPECT_TRUE(m.tick(1030));
  EXPECT_FALSE(m.tick(1031));
  EXPECT_EQ(m.getStep(), 2);
  // The tick count wraps around 2^32 without stalling the walk.
  TapeSpriteMotion w;
  w.tick(0xFFFFFFF0u);
  EXPECT_TRUE(w.tick(0x0000000Eu));
}

TEST(TapeSpriteMotion, TheWalkFollowsItsPathAndComesHomeAtStepZero) {
  const CRect home(456, 1, 503, 34);
  TapeSpriteMotion m(home);
  uint32_t now = 0;
  // Where the sprite stands after entering some steps, from the moves by step.
  const struct {
    int step;
    CCoord dx, dy;
  } marks[] = {{3, 0, 0},   {4, 0, 1},   {5, 1, 2},   {12, 5, 8},  {22, 8, -1},
               {44, 18, 5}, {50, 20, 7}, {60, 10, 6}, {72, -1, 0}, {94, -1, 0}};
  size_t next = 0;
  for (int step = 1; step < TapeSpriteMotion::kSteps; ++step) {
    ASSERT_TRUE(m.tick(now += 30));
    ASSERT_EQ(m.getStep(), step);
    if (next < sizeof marks / sizeof marks[0] && marks[next].step == step) {
      EXPECT_EQ(m.getRect().left, home.left + marks[next].dx) << step;
      EXPECT_EQ(m.getRect().top, home.top + marks[next].dy) << step;
      EXPECT_EQ(m.getRect().getWidth(), 47);
      ++next;
    }
  }
  EXPECT_EQ(next, sizeof marks / sizeof marks[0]);
  m.tick(now += 30);
  EXPECT_EQ(m.getStep(), 0);
  EXPECT_EQ(m.getRect().left, home.left);
  EXPECT_EQ(m.getRect().top, home.top);
}

TEST(TapeSpriteMotion, OffsetsOutsideThePathAreRest) {
  for (int step : {-1, 0, 1, 2, 3, 22, 72, 94, 95}) {
    EXPECT_EQ(TapeSpriteMotion::offsetOf(step).x, 0) << step;
    EXPECT_EQ(TapeSpriteMotion::offsetOf(step).y, 0) << step;
  }
  EXPECT_EQ(TapeSpriteMotion::offsetOf(69).y, -2);
  EXPECT_EQ(TapeSpriteMotion::offsetOf(49).y, 2);
}

}  // namespace
