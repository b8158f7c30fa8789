// The RMS panel: two meters with a level and an RMS needle each, on the
// dB faces painted in the panel's background, and the RMS back panel.
#pragma once

#include "base/ParameterIndex.h"
#include "gui/meters/CZTKMeterFULLPANEL.h"

class CZTKRMSMeter2;

class CZTKRMSMeterFULLPANEL : public CZTKMeterFULLPANEL {
 public:
  static constexpr int32_t kReferenceTag = params::kRmsReference;
  // A sine's RMS reads 1/sqrt(2) of its peak: the RMS needle shows the
  // level of the sine with that RMS.
  static constexpr double kRmsScale = 1.4142;

  using CZTKMeterFULLPANEL::CZTKMeterFULLPANEL;
  using CZTKMeterFULLPANEL::open;
  bool open(CFrame* frame) override;
  void setParameter(int32_t index, float value) override;
  void valueChanged(CControl* control) override;
  void idle(double fraction) override;

  CZTKRMSMeter2* getLeftRMS() const;
  CZTKRMSMeter2* getRightRMS() const;
};
