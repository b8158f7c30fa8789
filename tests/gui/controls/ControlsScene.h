// A scene of the plug-in's own controls for the end-to-end tests: built by
// the test plug-in, worked by the test through our host with real input.
#pragma once

#include "gui/toolkit/CRect.h"

class CControlListener;
class CFrame;
class CHelpHintLabel;

class ControlsScene {
 public:
  static constexpr int kWidth = 300;
  static constexpr int kHeight = 100;

  enum Tag {
    kKnobTag = 1,          // CAnimKnob4, 3 frames, default 0.25
    kSelectorTag = 3,      // CZTKMeterSelectorControl
    kStripsTag = 6,        // CZTKOnOffButtonH, directional wheel
    kGatedTag = 11,        // CZTKSliderAH, inactive
    kInnerButtonTag = 65,  // the selector's middle
    kManualTag = 121,      // CZTKKickButtonH
    kHintIndex = 129,      // the parameter whose display is the hint line's text
    kNumParams = 130,
  };

  inline static const CRect kKnob{10, 10, 30, 30};
  inline static const CRect kStrips{40, 10, 56, 26};
  inline static const CRect kSelector{70, 10, 170, 30};
  inline static const CRect kManual{180, 10, 200, 30};
  inline static const CRect kGated{10, 40, 110, 72};
  inline static const CRect kHint{0, 80, 300, 100};

  // Adds the views to `frame`, all reporting to `listener`; returns the hint line.
  static CHelpHintLabel* build(CFrame* frame, CControlListener* listener);
};
