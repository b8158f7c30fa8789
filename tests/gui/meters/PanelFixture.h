// A real effect whose editor shows the three meter panels on a windowless
// frame; every setParameter the effect receives is recorded.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "gui/meters/BackPanel.h"
#include "gui/meters/CZTKBackPanelContainer.h"
#include "gui/meters/CZTKMeterFULLPANEL.h"
#include "gui/toolkit/CControl.h"
#include "gui/toolkit/CFrame.h"
#include "tests/core/EffectFixture.h"
#include "tests/gui/ImageCompare.h"
#include "tests/gui/meters/PanelTestEditor.h"

class RecordingTemplete : public Templete {
 public:
  using Templete::Templete;
  void setParameter(int32_t index, float value) override {
    calls.emplace_back(index, value);
    Templete::setParameter(index, value);
  }
  bool received(int32_t index, float value) const {
    for (const auto& c : calls)
      if (c.first == index && c.second == value) return true;
    return false;
  }
  bool received(int32_t index) const {
    for (const auto& c : calls)
      if (c.first == index) return true;
    return false;
  }
  std::vector<std::pair<int32_t, float>> calls;
};

// The control with `tag` among the children of `container` (not nested).
CControl* findTag(CViewContainer* container, int32_t tag, int32_t nth = 0);

class PanelTest : public ::testing::Test {
 protected:
  enum Meter { kVU = 0, kRMS = 1, kPPM = 2 };
  static constexpr float kMeterValue[3] = {0.0f, 0.5f, 1.0f};

  void SetUp() override;
  void TearDown() override;

  RecordingTemplete& effect() { return *effect_; }
  PanelTestEditor& editor() { return *editor_; }
  CFrame* frame() { return editor_->getFrame(); }
  CZTKMeterFULLPANEL* panel(int meter) { return editor_->panel(meter); }
  // Shows `meter` as a user would pick it.
  void select(int meter) { effect_->setParameter(3, kMeterValue[meter]); }
  // Feeds `blocks` blocks of a sine of peak `amplitude` (512 frames each).
  void feedSine(double amplitude, int blocks = 40, double hz = 1000.0);
  // A left click at (x, y) in frame coordinates, as the window would deliver it.
  void click(CCoord x, CCoord y, int32_t buttons = kLButton);
  Image render() { return Image::render(frame()); }
  // The back panel's open/close report (tag 65), as the meter selector's
  // middle or the back panel's bare background sends it.
  static void toggleBack(CZTKMeterFULLPANEL* p);

  ProcessWideReset reset_;
  std::unique_ptr<RecordingTemplete> effect_;
  PanelTestEditor* editor_ = nullptr;  // owned by the effect
};
