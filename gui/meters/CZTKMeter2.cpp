#include "gui/meters/CZTKMeter2.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gui/meters/MeterFace.h"
#include "gui/toolkit/CBitmap.h"
#include "gui/toolkit/CControlListener.h"
#include "gui/toolkit/CDrawContext.h"

CZTKMeter2::CZTKMeter2(const CRect& size, CControlListener* listener, int32_t tag)
    : CControl(size, listener, tag, nullptr) {}

CZTKMeter2::CZTKMeter2(const meterface::NeedleFace& face, const CPoint& origin,
                       CControlListener* listener, int32_t tag, CBitmap* faceBitmap, CBitmap* led)
    : CControl(
          CRect(origin, NeedleLaw::geometry(face.law).width, NeedleLaw::geometry(face.law).height),
          listener, tag, nullptr),
      face_(&face),
      ledBitmap_(led),
      faceBitmap_(face.faceStrip > 0 ? faceBitmap : nullptr),
      needleValue_(face.range.initial),
      holdValue_(face.range.initial),
      rmsValue_(face.range.initial) {
  const NeedleLaw::Geometry& g = NeedleLaw::geometry(face.law);
  pivot_ = CPoint(origin.x + g.pivotX, origin.y + g.pivotY);
  needleInner_ = static_cast<float>(g.needleInner);
  needleOuter_ = static_cast<float>(g.needleOuter);
  holdInner_ = static_cast<float>(g.holdInner);
  holdOuter_ = static_cast<float>(g.holdOuter);
  // The LED is as wide as one of its frames is high.
  ledRect_ =
      CRect(origin.x + face.led.x, origin.y + face.led.y, origin.x + face.led.x + kLedFrameHeight,
            origin.y + face.led.y + kLedFrameHeight);
  bottomStrip_ = CRect(origin.x, origin.y + g.height - face.faceStrip, origin.x + g.width,
                       origin.y + g.height);
}

CZTKMeter2::~CZTKMeter2() = default;

double CZTKMeter2::angleOf(float value) const {
  return face_ != nullptr ? NeedleLaw::angle(face_->law, value) : 0.0;
}

float CZTKMeter2::clampReading(const meterface::NeedleFace& face, double reading, float shown) {
  if (std::isnan(reading)) return face.range.nanKeepsShown ? shown : face.range.floor;
  if (reading >= face.range.ceiling) return face.range.ceiling;
  if (reading <= face.range.floor) return face.range.floor;
  return static_cast<float>(reading);
}

float CZTKMeter2::clampReading(double reading, float shown) const {
  return face_ != nullptr ? clampReading(*face_, reading, shown) : shown;
}

void CZTKMeter2::copyMeterFields(const CZTKMeter2& from) {
  needleInner_ = from.needleInner_;
  needleOuter_ = from.needleOuter_;
  holdInner_ = from.holdInner_;
  holdOuter_ = from.holdOuter_;
  pivot_ = from.pivot_;
  ledState_ = from.ledState_;
  holdVisible_ = from.holdVisible_;
  ledBitmap_ = from.ledBitmap_;
  ledRect_ = from.ledRect_;
  faceBitmap_ = from.faceBitmap_;
  bottomStrip_ = from.bottomStrip_;
  needleValue_ = from.needleValue_;
  holdValue_ = from.holdValue_;
  rmsValue_ = from.rmsValue_;
  backlightIndex_ = from.backlightIndex_;
  setValue(from.getValue());
}

void CZTKMeter2::setReading(float* slot, float v, double drawnAngle, double radius, bool shown) {
  const bool changed = v != *slot;
  *slot = v;
  if (!shown) return;
  if (!drawn_) {
    if (changed) setDirty(true);
    return;
  }
  const double step = std::fabs(angleOf(v) - drawnAngle);
  // A reading that has come to rest is drawn exactly, once.
  if (changed ? step * radius * drawScale_ >= kVisibleStep : step > 0) markMoved();
}

void CZTKMeter2::markMoved() {
  if (isDirty()) return;  // already repainted in part or whole
  CControl::setDirty(true);
  partial_ = true;
}

void CZTKMeter2::setDirty(bool dirty) {
  partial_ = false;
  CControl::setDirty(dirty);
}

bool CZTKMeter2::isDirty() const { return stale_ || CControl::isDirty(); }

void CZTKMeter2::invalid() {
  if (!partial_ || !drawn_ || stale_) {
    stale_ = false;
    CControl::invalid();
    return;
  }
  const CRect swept = sweptRect();
  setDirty(false);
  invalidRect(swept);
}

CRect CZTKMeter2::sweptRect() const {
  CRect swept;
  auto add = [&](double a, double r1, double r2) {
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double x1 = pivot_.x + 0.5 + r1 * c;
    const double y1 = pivot_.y + 0.5 - r1 * s;
    const double x2 = pivot_.x + 0.5 + r2 * c;
    const double y2 = pivot_.y + 0.5 - r2 * s;
    swept.unite(CRect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1e-9,
                      std::max(y1, y2) + 1e-9));
  };
  auto needle = [&](float value, double drawnAngle, double r1, double r2) {
    const double a = angleOf(value);
    if (a == drawnAngle) return;
    add(drawnAngle, r1, r2);
    add(a, r1, r2);
  };
  const bool rms = face_ != nullptr && face_->rmsNeedle;
  // The level needle with its red tip, where it has one (over its outer end).
  const double reach = rms ? std::max(needleOuter_, holdInner_) : needleOuter_;
  needle(needleValue_, drawnNeedle_, std::min<double>(needleInner_, needleOuter_), reach);
  if (rms) needle(rmsValue_, drawnRms_, needleInner_, needleOuter_);
  if (holdVisible_) needle(holdValue_, drawnHold_, holdInner_, holdOuter_);
  // Half the widest line and a pixel of anti-aliased edge around it.
  const CCoord margin = kNeedleWidth / 2 + 1;
  swept.extend(margin, margin);
  swept.bound(getViewSize());
  return swept;
}

void CZTKMeter2::setNeedleValue(float v) {
  // The level needle reaches out to its red tip where it has one.
  const double reach = face_ != nullptr && face_->rmsNeedle ? holdInner_ : needleOuter_;
  setReading(&needleValue_, v, drawnNeedle_,
             std::max<double>({std::fabs(reach), std::fabs(needleInner_), std::fabs(needleOuter_)}),
             true);
}

void CZTKMeter2::setHoldValue(float v) {
  setReading(&holdValue_, v, drawnHold_,
             std::max<double>(std::fabs(holdInner_), std::fabs(holdOuter_)), holdVisible_);
}

void CZTKMeter2::setRmsValue(float v) {
  setReading(&rmsValue_, v, drawnRms_,
             std::max<double>(std::fabs(needleInner_), std::fabs(needleOuter_)),
             face_ != nullptr && face_->rmsNeedle);
}

void CZTKMeter2::setDrawScale(double scale) {
  if (scale > 0.0) drawScale_ = scale;
}

void CZTKMeter2::setBacklightIndex(int32_t index) {
  if (index != backlightIndex_) setDirty(true);
  backlightIndex_ = index;
}

void CZTKMeter2::setLedState(int32_t state) {
  if (ledState_ == state) return;
  ledState_ = state;
  setDirty(true);
}

void CZTKMeter2::setHoldVisible(bool visible) {
  if (holdVisible_ == visible) return;
  holdVisible_ = visible;
  setDirty(true);
}

void CZTKMeter2::draw(CDrawContext* context) {
  const bool drawable = face_ != nullptr && ledBitmap_ && (face_->faceStrip == 0 || faceBitmap_);
  if (drawable) {
    // Another view's repaint may cross this one: unless it takes in every
    // needle that moved, old and new, the rest of them stays on screen.
    CRect clip;
    context->getClipRect(clip);
    const CRect swept = sweptRect();
    if (drawn_ && !swept.isEmpty() &&
        (swept.left < clip.left || swept.top < clip.top || swept.right > clip.right ||
         swept.bottom > clip.bottom))
      stale_ = true;
    drawn_ = true;
    drawnNeedle_ = angleOf(needleValue_);
    drawnHold_ = angleOf(holdValue_);
    drawnRms_ = angleOf(rmsValue_);
    context->setDrawMode(kAntiAliasing);
    context->setLineStyle(kLineSolid);
    context->setLineWidth(kNeedleWidth);
    const CCoord height = getViewSize().getHeight();
    const CCoord faceTop = backlightIndex_ * height;
    if (faceBitmap_) faceBitmap_->draw(context, getViewSize(), CPoint(0, faceTop), 1.0f);
    drawLed(context);
    if (face_->rmsNeedle) {
      // Under the level needle: that one lies on top where they cross.
      const double a = angleOf(rmsValue_);
      drawRadial(context, a, needleInner_, needleOuter_, face_->colours.rms);
      context->setLineWidth(kCoreWidth);
      drawRadial(context, a, needleOuter_, needleInner_, face_->colours.rmsCore);
      context->setLineWidth(kNeedleWidth);
    }
    const double a = angleOf(needleValue_);
    drawRadial(context, a, needleInner_, needleOuter_, face_->colours.needle);
    if (face_->rmsNeedle) drawRadial(context, a, needleOuter_, holdInner_, face_->colours.tip);
    if (holdVisible_)
      drawRadial(context, angleOf(holdValue_), holdInner_, holdOuter_, face_->colours.hold);
    // The face's lowest strip again, so that the needles come out from under its edge.
    if (faceBitmap_)
      faceBitmap_->draw(context, bottomStrip_, CPoint(0, faceTop + height - face_->faceStrip),
                        1.0f);
  }
  setDirty(false);
}

bool CZTKMeter2::isOpaque(const CDrawContext& context) const {
  if (face_ == nullptr || !ledBitmap_ || !faceBitmap_) return false;
  const CCoord height = getViewSize().getHeight();
  return faceBitmap_->covers(context, CRect(0, backlightIndex_ * height, getViewSize().getWidth(),
                                            (backlightIndex_ + 1) * height));
}

CMouseEventResult CZTKMeter2::onMouseDown(CPoint&, const CButtonState& buttons) {
  if (!buttons.isLeftButton()) return kMouseEventNotHandled;
  valueChanged();
  return kMouseEventHandled;
}

CView* CZTKMeter2::newCopy() const {
  const CRect& r = getViewSize();
  CZTKMeter2* copy = face_ != nullptr ? face_->make(CPoint(r.left, r.top), getListener(), getTag(),
                                                    faceBitmap_.get(), ledBitmap_.get())
                                      : new CZTKMeter2(r, getListener(), getTag());
  copy->copyMeterFields(*this);
  return copy;
}

bool CZTKMeter2::isTypeOf(const char* className) const {
  if (className == nullptr) return false;
  return std::strcmp(className, "CZTKMeter2") == 0 ||
         (face_ != nullptr && std::strcmp(className, face_->className) == 0) ||
         CControl::isTypeOf(className);
}

void CZTKMeter2::drawLed(CDrawContext* context) {
  CCoord y = 0;
  if (ledState_ == kLedFresh)
    y = 2 * kLedFrameHeight;
  else if (ledState_ == kLedLatched)
    y = kLedFrameHeight;
  ledBitmap_->draw(context, ledRect_, CPoint(0, y), 1.0f);
}

void CZTKMeter2::drawRadial(CDrawContext* context, double a, double r1, double r2,
                            const CColor& color) {
  const double c = std::cos(a);
  const double s = std::sin(a);
  const CPoint from(pivot_.x + 0.5 + r1 * c, pivot_.y + 0.5 - r1 * s);
  const CPoint to(pivot_.x + 0.5 + r2 * c, pivot_.y + 0.5 - r2 * s);
  // A repaint that the line misses need not stroke it: a stroke costs in
  // proportion to its length, even where the clip hides it all.
  CRect clip;
  context->getClipRect(clip);
  const CCoord margin = kNeedleWidth / 2 + 1;
  if (std::max(from.x, to.x) + margin < clip.left || std::min(from.x, to.x) - margin > clip.right ||
      std::max(from.y, to.y) + margin < clip.top || std::min(from.y, to.y) - margin > clip.bottom)
    return;
  context->setFrameColor(color);
  context->moveTo(from);
  context->lineTo(to);
}
