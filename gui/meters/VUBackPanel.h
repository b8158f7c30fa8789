// The VU meter's options: reference, integration, hold, back light, over
// count, LED reference, mid attenuation, VU type and true-peak measuring.
#pragma once

#include "base/ParameterIndex.h"
#include "gui/meters/BackPanel.h"

class CVuBackLitKnob;
class CVuLedRefKnob;
class CVuOverLedKnob;

class VUBackPanel : public BackPanel {
 public:
  static constexpr int32_t kFirstTag = params::kVuFirst;
  static constexpr int32_t kLastTag = params::kVuLast;

  using BackPanel::BackPanel;
  bool open(CFrame* frame) override;
  void close() override;
  void show() override;
  void setParameter(int32_t index, float value) override;
  void valueChanged(CControl* control) override;

  // The control bound to an engine parameter, and its value label.
  CControl* controlFor(int32_t tag) const;
  CTextLabel* labelFor(int32_t tag) const;
  CTextLabel* getVersionLabel() const { return version_; }

 private:
  CAnimKnob4* reference_ = nullptr;
  CAnimKnob4* integration_ = nullptr;
  CAnimKnob4* hold_ = nullptr;
  CVuBackLitKnob* backlit_ = nullptr;
  CVuOverLedKnob* overs_ = nullptr;
  CVuLedRefKnob* ledRef_ = nullptr;
  CZTKHorizontalSwitch* midAtten_ = nullptr;
  CZTKOnOffButton* vuType_ = nullptr;
  CZTKOnOffButton* measure_ = nullptr;
  CTextLabel* referenceLabel_ = nullptr;
  CTextLabel* integrationLabel_ = nullptr;
  CTextLabel* holdLabel_ = nullptr;
  CTextLabel* version_ = nullptr;
};
