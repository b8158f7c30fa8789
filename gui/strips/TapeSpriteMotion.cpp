#include "gui/strips/TapeSpriteMotion.h"

namespace {

struct Move {
  int8_t dx;
  int8_t dy;
};

// The moves by step; listed once here so drawing and tests share them.
constexpr Move kPath[TapeSpriteMotion::kSteps] = {
    {0, 0},  {0, 0},  {0, 0},  {0, 0},   {0, 1},   {1, 1},   {0, 1},   {1, 1},    // 0-7
    {0, 1},  {1, 1},  {0, 1},  {1, 1},   {1, 0},   {1, -1},  {0, -1},  {1, -1},   // 8-15
    {0, -1}, {0, -1}, {1, -1}, {0, -1},  {0, -1},  {0, -1},  {0, 0},   {0, 0},    // 16-23
    {0, 0},  {0, 1},  {0, 1},  {1, 1},   {0, 1},   {0, 1},   {1, 1},   {0, 1},    // 24-31
    {1, 1},  {1, 0},  {1, 1},  {0, 1},   {1, -1},  {0, -1},  {1, -1},  {0, -1},   // 32-39
    {0, -1}, {1, 1},  {0, 1},  {1, 1},   {1, -2},  {0, 1},   {0, 1},   {1, -2},   // 40-47
    {0, 1},  {0, 2},  {1, -1}, {-1, 0},  {-1, 0},  {-1, 0},  {-1, 0},  {-1, 0},   // 48-55
    {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0},  {-1, -1}, {-1, 0},  {-1, 0},  {-1, 0},   // 56-63
    {-1, 0}, {-1, 0}, {-1, 0}, {-1, -1}, {-1, -1}, {-1, -2}, {-1, -1}, {-1, -1},  // 64-71
};

}  // namespace

TapeSpriteMotion::TapeSpriteMotion(const CRect& home) : home_(home), rect_(home) {}

void TapeSpriteMotion::setHome(const CRect& home) {
  home_ = home;
  rect_ = home;
  step_ = 0;
}

CPoint TapeSpriteMotion::offsetOf(int step) {
  if (step < 0 || step >= kSteps) return CPoint(0, 0);
  return CPoint(kPath[step].dx, kPath[step].dy);
}

bool TapeSpriteMotion::tick(uint32_t nowMs) {
  // Unsigned difference: the tick count may wrap.
  if (started_ && nowMs - lastMs_ < kStepMs) return false;
  started_ = true;
  lastMs_ = nowMs;
  step_ = step_ + 1 >= kSteps ? 0 : step_ + 1;
  if (step_ == 0) {
    rect_ = home_;
  } else {
    const CPoint d = offsetOf(step_);
    rect_.offset(d.x, d.y);
  }
  return true;
}
