// The RMS meter's options: reference, peak and RMS integration, hold,
// fall-back, over count, LED reference and its mode, mid attenuation and
// true-peak measuring.
#pragma once

#include "base/ParameterIndex.h"
#include "gui/meters/BackPanel.h"

class CRmsLedRefKnob;
class CRmsOverLedKnob;

class RMSBackPanel : public BackPanel {
 public:
  static constexpr int32_t kFirstTag = params::kRmsFirst;
  static constexpr int32_t kLastTag = params::kRmsLast;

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
  CAnimKnob4* peakIntegration_ = nullptr;
  CAnimKnob4* hold_ = nullptr;
  CAnimKnob4* fallBack_ = nullptr;
  CAnimKnob4* rmsIntegration_ = nullptr;
  CRmsOverLedKnob* overs_ = nullptr;
  CRmsLedRefKnob* ledRef_ = nullptr;
  CZTKHorizontalSwitch* midAtten_ = nullptr;
  CZTKOnOffButton* ledMode_ = nullptr;
  CZTKOnOffButton* measure_ = nullptr;
  CTextLabel* referenceLabel_ = nullptr;
  CTextLabel* peakIntegrationLabel_ = nullptr;
  CTextLabel* holdLabel_ = nullptr;
  CTextLabel* fallBackLabel_ = nullptr;
  CTextLabel* rmsIntegrationLabel_ = nullptr;
  CTextLabel* version_ = nullptr;
};
