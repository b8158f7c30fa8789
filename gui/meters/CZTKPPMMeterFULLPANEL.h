// The PPM panel: two peak programme meters on the faces painted in the
// panel's background, following the PPM engine, and the PPM back panel.
#pragma once

#include "base/ParameterIndex.h"
#include "gui/meters/CZTKMeterFULLPANEL.h"

class CZTKPPMMeter2;

class CZTKPPMMeterFULLPANEL : public CZTKMeterFULLPANEL {
 public:
  static constexpr int32_t kReferenceTag = params::kPpmReference;

  using CZTKMeterFULLPANEL::CZTKMeterFULLPANEL;
  using CZTKMeterFULLPANEL::open;
  bool open(CFrame* frame) override;
  void setParameter(int32_t index, float value) override;
  void valueChanged(CControl* control) override;
  void idle(double fraction) override;

  CZTKPPMMeter2* getLeftPPM() const;
  CZTKPPMMeter2* getRightPPM() const;
};
