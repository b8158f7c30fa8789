#include "gui/toolkit/CAnimKnob.h"

#include <cstring>

#include "gui/toolkit/CBitmap.h"

CAnimKnob::CAnimKnob(const CRect& size, CControlListener* listener, int32_t tag,
                     CBitmap* background, const CPoint& offset)
    : CKnob(size, listener, tag, background, nullptr, offset) {
  setHeightOfOneImage(size.getHeight());
}

CAnimKnob::CAnimKnob(const CRect& size, CControlListener* listener, int32_t tag, int32_t subPixmaps,
                     CCoord heightOfOneImage, CBitmap* background, const CPoint& offset)
    : CKnob(size, listener, tag, background, nullptr, offset) {
  heightOfOneImage_ = heightOfOneImage;
  subPixmaps_ = subPixmaps;
}

void CAnimKnob::setHeightOfOneImage(const CCoord& height) {
  heightOfOneImage_ = height;
  if (getBackground() != nullptr && height > 0)
    subPixmaps_ = static_cast<int32_t>(getBackground()->getHeight() / height);
}

void CAnimKnob::setBackground(CBitmap* bitmap) {
  CKnob::setBackground(bitmap);
  setHeightOfOneImage(heightOfOneImage_);
}

void CAnimKnob::draw(CDrawContext* context) {
  if (getBackground() != nullptr) {
    int32_t frame = 0;
    if (subPixmaps_ > 1)
      frame =
          static_cast<int32_t>(getValueNormalized() * static_cast<float>(subPixmaps_ - 1) + 0.5f);
    getBackground()->draw(context, size_, CPoint(offset_.x, offset_.y + frame * heightOfOneImage_));
  }
  setDirty(false);
}

bool CAnimKnob::isTypeOf(const char* className) const {
  return (className != nullptr && std::strcmp(className, "CAnimKnob") == 0) ||
         CKnob::isTypeOf(className);
}
