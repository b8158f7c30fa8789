// The two strip switchers in an offscreen frame with a real effect behind
// them, for in-process tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/ParameterTable.h"
#include "core/Templete.h"
#include "gui/toolkit/CFrame.h"
#include "tests/core/EffectFixture.h"
#include "tests/gui/strips/StripsHostEditor.h"

class StripTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  Templete& effect() { return fx->effect(); }
  // Host automation of `index` since the last clear; NaN when none.
  float automated(int32_t index) const;
  size_t automations(int32_t index) const;
  void clearAutomation() { scriptedHost().automated.clear(); }
  // Mouse input through the frame, in frame coordinates.
  CMouseEventResult press(CCoord x, CCoord y, int32_t buttons = kLButton);
  void drag(CCoord x, CCoord y, CCoord toX, CCoord toY, int32_t buttons = kLButton);
  void wheel(CCoord x, CCoord y, float distance, int32_t buttons = 0);

  ProcessWideReset reset_;
  std::unique_ptr<EffectFixture> fx;
  StripsHostEditor* editor = nullptr;  // owned by the effect
};
