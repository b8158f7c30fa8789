#include "tests/gui/controls/ControlsScene.h"

#include "gui/controls/CAnimKnob4.h"
#include "gui/controls/CHelpHintLabel.h"
#include "gui/controls/CZTKKickButtonH.h"
#include "gui/controls/CZTKMeterSelectorControl.h"
#include "gui/controls/CZTKOnOffButtonH.h"
#include "gui/controls/CZTKSliderAH.h"
#include "gui/toolkit/CBitmap.h"
#include "gui/toolkit/CFontDesc.h"
#include "gui/toolkit/CFrame.h"

CHelpHintLabel* ControlsScene::build(CFrame* frame, CControlListener* listener) {
  CBitmap* discs = new CBitmap(9002);  // 20 x 60: red, green, blue discs
  CBitmap* onOff = new CBitmap(9004);  // 16 x 32: off over on

  auto* hint = new CHelpHintLabel(kHint);
  hint->setFont(kNormalFontVerySmall);
  hint->setBackColor(CColor(0, 0, 0, 0));
  hint->setFrameColor(CColor(0, 0, 0, 0));
  frame->addView(hint);

  auto* knob = new CAnimKnob4(kKnob, listener, kKnobTag, 3, 20, 20, discs);
  knob->setDefaultValue(0.25f);
  knob->setValue(0.0f);
  frame->addView(knob);

  auto* strips = new CZTKOnOffButtonH(kStrips, listener, kStripsTag, onOff);
  strips->setWheelDirectional(true);
  strips->setWheelNotInverted(true);
  strips->setHintLabel(hint);
  frame->addView(strips);

  auto* selector = new CZTKMeterSelectorControl(kSelector, listener, kSelectorTag, discs);
  selector->setHintLabel(hint);
  frame->addView(selector);

  auto* manual = new CZTKKickButtonH(kManual, listener, kManualTag, 20, discs);
  manual->setHintLabel(hint);
  frame->addView(manual);

  auto* gated = new CZTKSliderAH(kGated, listener, kGatedTag, CPoint(0, 0), 84, onOff, nullptr);
  gated->setHintLabel(hint);
  gated->setActive(0);
  frame->addView(gated);

  discs->forget();
  onOff->forget();
  return hint;
}
