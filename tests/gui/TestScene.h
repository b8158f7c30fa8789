#pragma once

#include "gui/toolkit/CFrame.h"

class CControlListener;

// A frame's worth of views that uses every drawing feature of the toolkit
// and offers a control for each kind of input. Bitmaps: tests/gui/data.
class TestScene {
 public:
  static constexpr int kWidth = 240;
  static constexpr int kHeight = 160;
  static constexpr int kTallHeight = 200;

  enum Tag {
    kSwitchTag = 1,  // CHorizontalSwitch, 3 positions
    kButtonTag = 2,  // COnOffButton inside a nested container
    kKnobTag = 3,    // CAnimKnob, linear drag
    kSliderTag = 4,  // CSlider, vertical (value 1 at the top), wheel
    kDoubleTag = 5,  // reports 1 on a double click only
    kResizeTag = 6,  // CKickButton: the editor toggles its height
    kNumTags = 7,
  };

  // Adds the views to `frame`; every control reports to `listener`.
  static void build(CFrame* frame, CControlListener* listener);
  // Where to click, drag or scroll each control (frame coordinates).
  static CPoint centreOf(int tag);
};
