// The VU panel: two back-lit VU meters following the VU engine, and the
// VU back panel.
#pragma once

#include "base/ParameterIndex.h"
#include "gui/meters/CZTKMeterFULLPANEL.h"

class CZTKVUMeter2;

class CZTKVUMeterFULLPANEL : public CZTKMeterFULLPANEL {
 public:
  static constexpr int32_t kReferenceTag = params::kVuReference;
  static constexpr int32_t kBacklightTag = params::kVuBacklight;

  using CZTKMeterFULLPANEL::CZTKMeterFULLPANEL;
  using CZTKMeterFULLPANEL::open;
  bool open(CFrame* frame) override;
  void setParameter(int32_t index, float value) override;
  void valueChanged(CControl* control) override;
  void idle(double fraction) override;

  CZTKVUMeter2* getLeftVU() const;
  CZTKVUMeter2* getRightVU() const;

 private:
  void backlightFromEngine();
};
