// A meter panel: the 586 x 169 front with two needle views and the
// controls all meters share, and the back panel of the meter's options.
// The editor is the listener of every control; the effect is the source of
// every value and owns the engine the needles follow. What differs between
// the meters is their face (MeterFace); the meters' classes only pick it.
#pragma once

#include <cstdint>

#include "base/ParameterIndex.h"
#include "gui/meters/BackPanel.h"
#include "gui/toolkit/CBaseObject.h"
#include "gui/toolkit/CRect.h"
#include "gui/toolkit/CViewContainer.h"
#include "gui/toolkit/SharedPointer.h"

class CBitmap;
class CControl;
class CControlListener;
class CFrame;
class CFrontReferenceControl;
class CHelpHintLabel;
class CZTKMeter2;
class EditorModel;
namespace meterface {
struct MeterFace;
}

class CZTKMeterFULLPANEL : public CBaseObject {
 public:
  static constexpr CCoord kWidth = 586;
  static constexpr CCoord kHeight = 169;
  // Tags of controls that are no parameters.
  static constexpr int32_t kStoreSettingsTag =
      params::kWriteGlobalDefaults;                          // back panel open/close
  static constexpr int32_t kMeterTag = params::kResetOvers;  // a click on a needle view
  static constexpr int32_t kTrimTextTag = params::kTrimText;
  static constexpr int32_t kManualTag = params::kManual;

  CZTKMeterFULLPANEL(const meterface::MeterFace& face, CControlListener* editor,
                     EditorModel* effect);
  ~CZTKMeterFULLPANEL() override;
  CZTKMeterFULLPANEL(const CZTKMeterFULLPANEL&) = delete;
  CZTKMeterFULLPANEL& operator=(const CZTKMeterFULLPANEL&) = delete;

  // Builds the front and opens the back panel; not attached to the frame yet.
  virtual bool open(CFrame* frame);
  virtual void close();
  virtual void show();
  virtual void hide();
  virtual void setParameter(int32_t index, float value);
  virtual void valueChanged(CControl* control);
  // fraction: how much of the last audio block's duration has passed since
  // the block was processed (not capped at 1).
  virtual void idle(double fraction);

  // The trim field's text as the Trim parameter: -20..+20 dB onto 0..1; a
  // text without a number reads as 0 dB. Locale-aware, as the user types.
  static float trimValueFromText(const char* text);

  bool isOpen() const { return isOpen_; }
  bool isShown() const;
  const meterface::MeterFace& getFace() const { return face_; }
  CViewContainer* getContainer() const { return container_.get(); }
  BackPanel* getBackPanel() const { return backPanel_.get(); }
  CZTKMeter2* getLeftMeter() const { return meter(0); }
  CZTKMeter2* getRightMeter() const { return meter(1); }
  CHelpHintLabel* getHintLabel() const;
  CFrontReferenceControl* getFrontReference() const;
  const CRect& getManualRect() const { return manualRect_; }
  CFrame* getFrame() const { return frame_; }

 private:
  bool buildFront(CBitmap* background);
  bool addMeterControls();
  bool addMeters();
  bool addFrontReference();
  // The front read-out follows the engine's reference parameter.
  void refreshFrontReference();
  void refreshTrimText();
  void holdVisible(float hold);
  void backlightFromEngine();
  void closeBackPanel();
  // The front's controls, found again by their tag among its views.
  CControl* control(int32_t tag, int n = 0) const;
  CZTKMeter2* meter(int n) const;

  const meterface::MeterFace& face_;
  bool isOpen_ = false;
  SharedPointer<CViewContainer> container_;
  // The two needle views, as found last.
  static constexpr int kMeters = 2;
  mutable SharedPointer<CZTKMeter2> meters_[kMeters];
  CControlListener* editor_;
  EditorModel* effect_;
  CFrame* frame_ = nullptr;
  SharedPointer<BackPanel> backPanel_;
  CRect manualRect_;
};
