// The PPM's options: reference, integration, hold, fall-back, over count,
// LED reference, mid attenuation and true-peak measuring.
#pragma once

#include "base/ParameterIndex.h"
#include "gui/meters/BackPanel.h"

class CPpmLedRefKnob;
class CPpmOverLedKnob;

class PPMBackPanel : public BackPanel {
 public:
  static constexpr int32_t kFirstTag = params::kPpmFirst;
  static constexpr int32_t kLastTag = params::kPpmLast;

  using BackPanel::BackPanel;
  bool open(CFrame* frame) override;
  void close() override;
  void show() override;
  void setParameter(int32_t index, float value) override;
  void valueChanged(CControl* control) override;

  CControl* controlFor(int32_t tag) const;
  CTextLabel* labelFor(int32_t tag) const;
  CTextLabel* getVersionLabel() const { return version_; }

 private:
  CAnimKnob4* reference_ = nullptr;
  CAnimKnob4* integration_ = nullptr;
  CAnimKnob4* hold_ = nullptr;
  CAnimKnob4* fallBack_ = nullptr;
  CPpmOverLedKnob* overs_ = nullptr;
  CPpmLedRefKnob* ledRef_ = nullptr;
  CZTKHorizontalSwitch* midAtten_ = nullptr;
  CZTKOnOffButton* measure_ = nullptr;
  CTextLabel* referenceLabel_ = nullptr;
  CTextLabel* integrationLabel_ = nullptr;
  CTextLabel* holdLabel_ = nullptr;
  CTextLabel* fallBackLabel_ = nullptr;
  CTextLabel* version_ = nullptr;
};
