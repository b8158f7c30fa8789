#include "gui/meters/CZTKMeter2.h"

#include <cmath>
#include <cstring>

#include "gui/toolkit/CBitmap.h"
#include "gui/toolkit/CControlListener.h"
#include "gui/toolkit/CDrawContext.h"

CZTKMeter2::CZTKMeter2(const CRect& size, CControlListener* listener, int32_t tag)
    : CControl(size, listener, tag, nullptr) {}

CZTKMeter2::~CZTKMeter2() { hold(&ledBitmap_, nullptr); }

void CZTKMeter2::hold(CBitmap** slot, CBitmap* bitmap) {
  if (*slot == bitmap) return;
  if (bitmap != nullptr) bitmap->remember();
  if (*slot != nullptr) (*slot)->forget();
  *slot = bitmap;
}

void CZTKMeter2::copyMeterFields(const CZTKMeter2& from) {
  needleInner_ = from.needleInner_;
  needleOuter_ = from.needleOuter_;
  holdInner_ = from.holdInner_;
  holdOuter_ = from.holdOuter_;
  pivot_ = from.pivot_;
  ledState_ = from.ledState_;
  holdVisible_ = from.holdVisible_;
  hold(&ledBitmap_, from.ledBitmap_);
  ledRect_ = from.ledRect_;
  setValue(from.getValue());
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

void CZTKMeter2::draw(CDrawContext*) { setDirty(false); }

CMouseEventResult CZTKMeter2::onMouseDown(CPoint&, const CButtonState& buttons) {
  if (!buttons.isLeftButton()) return kMouseEventNotHandled;
  valueChanged();
  return kMouseEventHandled;
}

CView* CZTKMeter2::newCopy() const {
  auto* copy = new CZTKMeter2(getViewSize(), getListener(), getTag());
  copy->copyMeterFields(*this);
  return copy;
}

bool CZTKMeter2::isTypeOf(const char* className) const {
  return (className != nullptr && std::strcmp(className, "CZTKMeter2") == 0) ||
         CControl::isTypeOf(className);
}

void CZTKMeter2::beginNeedles(CDrawContext* context) {
  context->setDrawMode(kAntiAliasing);
  context->setLineStyle(kLineSolid);
  context->setLineWidth(2.4);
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
  context->setFrameColor(color);
  context->moveTo(CPoint(pivot_.x + 0.5 + r1 * c, pivot_.y + 0.5 - r1 * s));
  context->lineTo(CPoint(pivot_.x + 0.5 + r2 * c, pivot_.y + 0.5 - r2 * s));
}
