/*
 * Builds and drives a meter panel's front: open fills one container with the shared controls, the
 * stereo and hold switches, the channel legends, the two needle views made by the face and the
 * front reference read-out, then makes and opens the back panel. Controls are not kept but found
 * again by tag among the container's views; only the needle views are cached in meters_.
 * setParameter and valueChanged update the front and hand every change on to the back panel. idle
 * reads the face's engine and passes level, hold, optional RMS and over state to both needle
 * views. show attaches the container to the frame and reloads the values; hide detaches it and
 * closes an open back panel.
 */
#include "gui/meters/CZTKMeterFULLPANEL.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "base/ParameterRanges.h"
#include "core/EditorModel.h"
#include "gui/controls/CFrontReferenceControl.h"
#include "gui/controls/CHelpHintLabel.h"
#include "gui/controls/CMyTextEditAH.h"
#include "gui/controls/CZTKCalibrationControl.h"
#include "gui/controls/CZTKHorizontalSwitch.h"
#include "gui/controls/CZTKKickButtonH.h"
#include "gui/controls/CZTKMeterSelectorControl.h"
#include "gui/controls/CZTKOnOffButton.h"
#include "gui/controls/CZTKOnOffButtonH.h"
#include "gui/controls/CZTKSliderAH.h"
#include "gui/meters/CZTKMeter2.h"
#include "gui/meters/CZTKVUMeter2.h"
#include "gui/meters/MeterFace.h"
#include "gui/toolkit/CBitmap.h"
#include "gui/toolkit/CFontDesc.h"
#include "gui/toolkit/CFrame.h"
#include "gui/toolkit/CMovieBitmap.h"
#include "gui/toolkit/CTextLabel.h"
#include "gui/toolkit/ViewLookup.h"
#include "meters/MeterEngine.h"

namespace {

using params::kGSIcal;
using params::kHold;
using params::kLRMS;
using params::kMeter;
using params::kProcess;
using params::kStrips;
using params::kTrim;

// The channel legends' tag: they follow the stereo mode but are no control.
constexpr int32_t kLegendTag = 66;

// Resource ids of the bitmaps every front uses; the bitmaps that differ between meters come from
// face_.bitmaps.
enum : int32_t {
  kTrimHandleBitmap = 10001,
  kProcessBitmap = 10002,
  kGSIcalBitmap = 10010,
  kReferenceCaptionBitmap = 10013,
  kSelectorBitmap = 10015,
  kStripsBitmap = 10025,
  kManualBitmap = 989,
};

constexpr CColor kTrimTextColor(170, 170, 170, 255);
constexpr CColor kHintColor(220, 213, 213, 255);

// Adds `view` to `container`, which takes over the creator's reference.
template <typename View>
View* added(CViewContainer* container, View* view) {
  container->addView(view);
  return view;
}

// A bitmap for the time a view is built with it: the view remembers it.
SharedPointer<CBitmap> bitmap(int32_t id) { return makeOwned<CBitmap>(id); }

// A control that a tag lookup did not find is skipped, so a lookup's result can be passed straight
// in.
void setValue(CControl* control, float value) {
  if (control != nullptr) control->setValue(value);
}

// Only active-capable controls take the state: for null or any other control the cast yields null
// and nothing happens.
void setActive(CControl* control, float onOff) {
  if (auto* c = dynamic_cast<CZTKActiveControl*>(control)) c->setActive(ranges::onOff(onOff));
}

}  // namespace

// Only remembers its inputs; nothing is built until open. face_ is a reference, so the face must
// outlive the panel.
CZTKMeterFULLPANEL::CZTKMeterFULLPANEL(const meterface::MeterFace& face, CControlListener* editor,
                                       EditorModel* effect)
    : face_(face), editor_(editor), effect_(effect) {}

// close drops the back panel and the cached meters and takes the container off the frame if it is
// shown.
CZTKMeterFULLPANEL::~CZTKMeterFULLPANEL() { close(); }

float CZTKMeterFULLPANEL::trimValueFromText(const char* text) {
  // A null text reads as 0.0, like a text in which strtod finds no number; the dB value then goes
  // through ranges::trimValue.
  return ranges::trimValue(text != nullptr ? std::strtod(text, nullptr) : 0.0);
}

bool CZTKMeterFULLPANEL::isShown() const {
  // Open but not shown is possible: after open and before show, or after hide.
  return container_ && frame_ != nullptr && frame_->isChild(container_.get());
}

CControl* CZTKMeterFULLPANEL::control(int32_t tag, int n) const {
  // n picks among views sharing a tag, as the two channel legends share kLegendTag.
  return findTagged(container_.get(), tag, n);
}

CZTKMeter2* CZTKMeterFULLPANEL::meter(int n) const {
  // An index outside 0..kMeters-1 skips the cache and searches directly, so meters_ is never
  // indexed out of range.
  if (n < 0 || n >= kMeters) return findChild<CZTKMeter2>(container_.get(), n);
  // Every idle asks for both: a search with a cast of each control cost
  // more than the rest of the idle. The handle keeps the view alive, so one
  // that is still our child is still the same meter.
  SharedPointer<CZTKMeter2>& kept = meters_[n];
  // The cache is refilled when it is empty, when there is no container, or when the kept view is
  // no longer this container's child.
  if (!kept || !container_ || kept->getParentView() != container_.get())
    kept = SharedPointer<CZTKMeter2>(findChild<CZTKMeter2>(container_.get(), n));
  return kept.get();
}

CHelpHintLabel* CZTKMeterFULLPANEL::getHintLabel() const {
  return findChild<CHelpHintLabel>(container_.get());
}

CFrontReferenceControl* CZTKMeterFULLPANEL::getFrontReference() const {
  return findChild<CFrontReferenceControl>(container_.get());
}

// Each step returns false on failure and leaves what was built so far; close, also run by the
// destructor, releases it. Backlight and hold visibility are set only after addMeters, because
// both act on the needle views.
bool CZTKMeterFULLPANEL::open(CFrame* frame) {
  frame_ = frame;
  if (frame == nullptr) return false;
  if (!buildFront(bitmap(face_.bitmaps.background).get())) return false;
  if (!addMeterControls() || !addMeters()) return false;
  backlightFromEngine();
  holdVisible(effect_ != nullptr ? effect_->getParameter(kHold) : 0.0f);
  if (!addFrontReference()) return false;
  backPanel_ = SharedPointer<BackPanel>(face_.back.make(effect_, editor_), false);
  return backPanel_ && backPanel_->open(frame_);
}

bool CZTKMeterFULLPANEL::buildFront(CBitmap* background) {
  // Without an effect every control starts at 0.
  const auto param = [this](int32_t i) {
    return effect_ != nullptr ? effect_->getParameter(i) : 0.0f;
  };
  container_ = makeOwned<CViewContainer>(CRect(0, 0, kWidth, kHeight), frame_, background);
  CViewContainer* c = container_.get();

  auto* meterSelector =
      added(c, new CZTKMeterSelectorControl(CRect(195, 144, 344, 167), editor_, kMeter,
                                            bitmap(kSelectorBitmap).get()));
  meterSelector->setDefaultValue(0.0f);
  meterSelector->setValue(param(kMeter));

  const auto handle = bitmap(kTrimHandleBitmap);
  // The toolkit's handle range is the handle's travel: the 126-pixel slider
  // holds the 19-pixel handle, so it travels 107, as the painted scale has it.
  const CRect trimRect(538, 17, 570, 143);
  const auto trimTravel = static_cast<int32_t>(trimRect.getHeight() - handle->getHeight());
  auto* trimSlider = added(c, new CZTKSliderAH(trimRect, editor_, kTrim, CPoint(0, 0), trimTravel,
                                               handle.get(), nullptr, CPoint(0, 0), CSlider::kTop));
  trimSlider->setDefaultValue(0.5f);
  trimSlider->setValue(param(kTrim));
  trimSlider->setFineFactor(0.1f);
  // The trim slider and its text field are active only while Process is on; setParameter(kProcess)
  // switches both later.
  trimSlider->setActive(ranges::onOff(param(kProcess)));

  auto* trimText = added(
      c, new CMyTextEditAH(CRect(530, 146, 578, 161), editor_, kTrimTextTag, nullptr, background));
  trimText->setFont(kNormalFontVerySmall);
  trimText->setFontColor(kTrimTextColor);
  // Must come after the field is added: refreshTrimText finds it by tag in the container.
  refreshTrimText();
  trimText->setActive(ranges::onOff(param(kProcess)));

  auto* processButton = added(c, new CZTKOnOffButtonH(CRect(531, 1, 574, 15), editor_, kProcess,
                                                      bitmap(kProcessBitmap).get()));
  processButton->setValue(param(kProcess));

  auto* calibration = added(c, new CZTKCalibrationControl(CRect(0, 1, 86, 12), editor_, kGSIcal,
                                                          bitmap(kGSIcalBitmap).get()));
  calibration->setDefaultValue(0.0f);
  calibration->setValue(param(kGSIcal));

  auto* stripsButton = added(c, new CZTKOnOffButtonH(CRect(574, 1, 585, 12), editor_, kStrips,
                                                     bitmap(kStripsBitmap).get()));
  stripsButton->setValue(param(kStrips));

  manualRect_ = CRect(505, 0, 515, 14);
  auto* manualButton = added(c, new CZTKKickButtonH(manualRect_, editor_, kManualTag, 14,
                                                    bitmap(kManualBitmap).get(), CPoint(0, 0)));

  auto* hintLabel = added(c, new CHelpHintLabel(CRect(304, 0, 496, 14), ""));
  hintLabel->setFont(kNormalFontVerySmall);
  hintLabel->setFontColor(kHintColor);
  hintLabel->setBackColor(kTransparentCColor);
  hintLabel->setFrameColor(kTransparentCColor);
  hintLabel->setHoriAlign(kCenterText);

  // All front controls write to one hint label; addFrontReference later finds it through
  // getHintLabel.
  processButton->setHintLabel(hintLabel);
  manualButton->setHintLabel(hintLabel);
  trimSlider->setHintLabel(hintLabel);
  trimText->setHintLabel(hintLabel);
  stripsButton->setHintLabel(hintLabel);
  meterSelector->setHintLabel(hintLabel);

  // From here on setParameter, valueChanged and idle act, although the needle views are added only
  // later in open.
  isOpen_ = true;
  return true;
}

bool CZTKMeterFULLPANEL::addMeterControls() {
  CViewContainer* c = container_.get();
  // One stereo value sets both the stereo switch and the two legends.
  const float stereo = effect_ != nullptr ? effect_->getParameter(kLRMS) : 0.0f;
  const float hold = effect_ != nullptr ? effect_->getParameter(kHold) : 0.0f;

  auto* stereoButton = added(c, new CZTKOnOffButton(CRect(8, 144, 95, 168), editor_, kLRMS,
                                                    bitmap(face_.bitmaps.stereoSwitch).get()));
  stereoButton->setValue(stereo);
  stereoButton->setWheelDirectional(true);
  stereoButton->setWheelNotInverted(true);

  // Both legends share kLegendTag, so setParameter(kLRMS) reaches them as control(kLegendTag, 0)
  // and 1.
  for (const auto& legend :
       {std::make_pair(CRect(104, 146, 170, 165), face_.bitmaps.leftLegend),
        std::make_pair(CRect(369, 146, 435, 165), face_.bitmaps.rightLegend)}) {
    added(c, new CMovieBitmap(legend.first, editor_, kLegendTag, bitmap(legend.second).get(),
                              CPoint(0, 0)))
        ->setValue(stereo);
  }

  const auto holdBitmap = bitmap(face_.bitmaps.holdSwitch);
  // Each switch frame is 24 high, the switch's own height (168 - 144); a bitmap 72 high would give
  // 3 frames.
  const CCoord holdFrame = 24;
  const auto holdFrames = static_cast<int32_t>(holdBitmap->getHeight() / holdFrame);
  auto* holdSwitch =
      added(c, new CZTKHorizontalSwitch(CRect(442, 144, 528, 168), editor_, kHold, holdFrames,
                                        holdFrame, holdFrames, holdBitmap.get(), CPoint(0, 0)));
  holdSwitch->setMin(0.0f);
  holdSwitch->setMax(1.0f);
  holdSwitch->setValue(hold);
  return true;
}

bool CZTKMeterFULLPANEL::addMeters() {
  // Id 0 means the face has no bitmap of its own, and null is passed. One face bitmap and one LED
  // bitmap serve both views.
  const auto face = face_.bitmaps.needleFace != 0 ? bitmap(face_.bitmaps.needleFace) : nullptr;
  const auto led = bitmap(face_.bitmaps.led);
  for (CCoord left : {12, 277}) {
    CZTKMeter2* m = face_.needle.make(CPoint(left, 18), editor_, kMeterTag, face.get(), led.get());
    // A null view aborts open; a view added before stays in the container.
    if (m == nullptr) return false;
    container_->addView(m);
  }
  return true;
}

void CZTKMeterFULLPANEL::holdVisible(float hold) {
  // The marker shows for any nonzero threeWay result.
  const bool visible = ranges::threeWay(hold) != 0;
  for (int n : {0, 1})
    if (CZTKMeter2* m = meter(n)) m->setHoldVisible(visible);
}

void CZTKMeterFULLPANEL::backlightFromEngine() {
  // A negative backlightTag means the face has no back light parameter; the views keep their
  // index.
  if (effect_ == nullptr || face_.backlightTag < 0) return;
  const int32_t index =
      CZTKVUMeter2::backlightFor(BackPanel::engineParameter(effect_, face_.backlightTag));
  for (int n : {0, 1})
    if (CZTKMeter2* m = meter(n)) m->setBacklightIndex(index);
}

bool CZTKMeterFULLPANEL::addFrontReference() {
  const meterface::KnobFeel& s = face_.reference;
  // The caption's width and height set the control's size.
  const auto caption = bitmap(kReferenceCaptionBitmap);
  auto* reference = added(container_.get(), new CFrontReferenceControl(
                                                CRect(96, 1, 229, 12), editor_, face_.referenceTag,
                                                1, caption->getWidth(), caption->getHeight(),
                                                caption.get(), CPoint(0, 0)));
  reference->setDefaultValue(s.defaultValue);
  // Without an effect the reference starts at its default; refreshFrontReference then returns
  // early and sets no text.
  reference->setValue(effect_ != nullptr ? BackPanel::engineParameter(effect_, face_.referenceTag)
                                         : s.defaultValue);
  reference->setDragRange(s.dragRange);
  reference->setFineFactor(s.fineFactor);
  reference->setWheelStep(s.wheelStep);
  reference->setFineWheelFactor(s.fineWheelFactor);
  refreshFrontReference();
  reference->setActive(ranges::onOff(effect_ != nullptr ? effect_->getParameter(kStrips) : 0.0f));
  reference->setHintLabel(getHintLabel());
  return true;
}

void CZTKMeterFULLPANEL::refreshFrontReference() {
  CFrontReferenceControl* reference = getFrontReference();
  if (reference == nullptr || effect_ == nullptr) return;
  reference->setValue(BackPanel::engineParameter(effect_, face_.referenceTag));
  // The buffer is zeroed so it is terminated even when engineDisplay writes nothing.
  char text[64] = {};
  BackPanel::engineDisplay(effect_, face_.referenceTag, text);
  reference->setText(text);
  reference->invalid();
}

void CZTKMeterFULLPANEL::refreshTrimText() {
  // The field is found by tag and cast, since setText needs a CTextLabel.
  auto* trimText = dynamic_cast<CTextLabel*>(control(kTrimTextTag));
  if (trimText == nullptr || effect_ == nullptr) return;
  char text[64] = {};
  effect_->getParameterDisplay(kTrim, text);
  trimText->setText(text);
}

void CZTKMeterFULLPANEL::close() {
  // isOpen_ goes first, so calls arriving during teardown are ignored; the cache's handles are
  // dropped before the container goes.
  isOpen_ = false;
  for (auto& m : meters_) m = nullptr;
  if (backPanel_) backPanel_->close();
  backPanel_ = nullptr;
  // The frame's reference goes with the view; the panel's own with the handle.
  if (isShown()) frame_->removeView(container_.get(), true);
  container_ = nullptr;
  frame_ = nullptr;
}

void CZTKMeterFULLPANEL::show() {
  if (!isOpen_ || frame_ == nullptr || !container_) return;
  if (!frame_->isChild(container_.get())) {
    // This reference is the one that removeView(..., true) in close or hide releases.
    container_->remember();  // the frame's
    frame_->addView(container_.get());
    // See BackPanel::show: a partial repaint must not leave the rest unpainted.
    container_->invalid();
  }
  if (effect_ == nullptr) return;
  // show reloads only these values; the stereo, hold and reference controls are kept current by
  // setParameter while open.
  for (int32_t tag : {kMeter, kTrim, kProcess, kGSIcal, kStrips})
    setValue(control(tag), effect_->getParameter(tag));
  refreshTrimText();
  setActive(control(kTrimTextTag), effect_->getParameter(kProcess));
}

void CZTKMeterFULLPANEL::closeBackPanel() {
  // Callers have checked backPanel_; closing sends kStoreSettingsTag with 0 to the effect.
  backPanel_->hide();
  if (effect_ != nullptr) effect_->setParameter(kStoreSettingsTag, 0.0f);
}

void CZTKMeterFULLPANEL::hide() {
  if (isShown()) frame_->removeView(container_.get(), true);
  // A back panel left open would lie under the next meter's front and show
  // below it; it closes as if clicked away, storing the settings.
  if (backPanel_ && backPanel_->isShown()) closeBackPanel();
}

void CZTKMeterFULLPANEL::setParameter(int32_t index, float value) {
  // Before open and after close every change is ignored.
  if (!isOpen_) return;
  switch (index) {
    case kProcess:
      setValue(control(kProcess), value);
      if (CControl* trim = control(kTrim)) {
        setActive(trim, value);
        // Marked dirty and invalidated so the slider redraws in its new active state.
        trim->setDirty(true);
        trim->invalid();
      }
      setActive(control(kTrimTextTag), value);
      break;
    case kTrim:
      setValue(control(kTrim), value);
      refreshTrimText();
      break;
    case kLRMS:
      setValue(control(kLRMS), value);
      for (int n : {0, 1}) setValue(control(kLegendTag, n), value);
      break;
    case kHold:
      holdVisible(value);
      setValue(control(kHold), value);
      break;
    case kStrips:
      setValue(control(kStrips), value);
      setActive(getFrontReference(), value);
      break;
    case kGSIcal:
    case kMeter: setValue(control(index), value); break;
    default: break;
  }
  // The back panel is told of any index, but only while it is shown.
  if (backPanel_ && backPanel_->isShown()) backPanel_->setParameter(index, value);
  // A back light change recomputes both views' index; it and a reference change also refresh the
  // reference read-out.
  if (index == face_.backlightTag) backlightFromEngine();
  if (index == face_.backlightTag || index == face_.referenceTag) refreshFrontReference();
}

void CZTKMeterFULLPANEL::valueChanged(CControl* control) {
  if (!isOpen_ || control == nullptr) return;
  const int32_t tag = control->getTag();
  switch (tag) {
    // The store-settings control toggles the back panel: shown closes it and stores the settings,
    // hidden shows it.
    case kStoreSettingsTag:
      if (backPanel_) {
        if (backPanel_->isShown())
          closeBackPanel();
        else
          backPanel_->show();
      }
      break;
    case kMeterTag:
      // A click on either needle view sends kMeterTag to the effect with 0.
      if (effect_ != nullptr) effect_->setParameter(kMeterTag, 0.0f);
      break;
    case kTrimTextTag:
      if (auto* field = dynamic_cast<CTextLabel*>(control); field != nullptr && effect_ != nullptr)
        effect_->setParameter(kTrim, trimValueFromText(field->getText()));
      break;
    default: break;
  }
  // The back panel sees every control change, including those handled above.
  if (backPanel_) backPanel_->valueChanged(control);
  if (tag == face_.referenceTag) {
    // The reference control's value goes to the effect as its parameter.
    if (effect_ != nullptr) effect_->setParameter(tag, control->getValue());
    control->setDirty(true);
  } else if (tag == face_.backlightTag) {
    backlightFromEngine();
  }
}

void CZTKMeterFULLPANEL::idle(double fraction) {
  if (!isOpen_ || effect_ == nullptr) return;
  MeterEngine* e = effect_->engine(face_.type);
  if (e == nullptr) return;
  const bool rms = face_.needle.rmsNeedle;
  // meanSquare starts at zero because it is read only for an RMS needle.
  double level[2], hold[2], meanSquare[2] = {}, over[2];
  for (int ch = 0; ch < 2; ++ch) {
    level[ch] = e->readValue(fraction, MeterEngine::kLevel, ch);
    hold[ch] = e->readShownHold(fraction, ch);
    if (rms) meanSquare[ch] = e->readValue(fraction, MeterEngine::kMeanSquare, ch);
    over[ch] = e->queryOver(ch);
  }
  for (int ch = 0; ch < 2; ++ch) {
    CZTKMeter2* m = meter(ch);
    if (m == nullptr) continue;
    // clampReading keeps each needle's current value or drops it to the floor, as the face says,
    // when the reading is not a number.
    m->setNeedleValue(m->clampReading(level[ch], m->getNeedleValue()));
    m->setHoldValue(m->clampReading(hold[ch], m->getHoldValue()));
    // The RMS needle shows the root of the mean square times the face's rmsScale: a mean square of
    // 0.25 gives 0.5 × rmsScale. A not-a-number reading falls back to 0.
    if (rms) m->setRmsValue(m->clampReading(std::sqrt(meanSquare[ch]) * face_.rmsScale, 0.0f));
    // queryOver's value is cast to an int, which setLedState takes as a LedState: off -1, latched
    // 0, fresh 1.
    m->setLedState(static_cast<int32_t>(over[ch]));
  }
}
