/*
 * Draws one frame of a vertical filmstrip bitmap, picked by rounding the normalized value over the
 * frame count. The frame count comes from the bitmap height divided by the frame height. It is
 * recomputed whenever the frame height or the background changes, except in the second
 * constructor, which takes both numbers as given.
 */
#include "gui/toolkit/CMovieBitmap.h"

#include <cstring>

#include "gui/toolkit/CBitmap.h"

CMovieBitmap::CMovieBitmap(const CRect& size, CControlListener* listener, int32_t tag,
                           CBitmap* background, const CPoint& offset)
    : CControl(size, listener, tag, background), offset_(offset) {
  // Derives the frame count from the background height and the view height.
  setHeightOfOneImage(size.getHeight());
}

CMovieBitmap::CMovieBitmap(const CRect& size, CControlListener* listener, int32_t tag,
                           int32_t subPixmaps, CCoord heightOfOneImage, CBitmap* background,
                           const CPoint& offset)
    : CControl(size, listener, tag, background), offset_(offset) {
  // Count and height are taken as given, not derived from the bitmap.
  heightOfOneImage_ = heightOfOneImage;
  subPixmaps_ = subPixmaps;
}

void CMovieBitmap::setHeightOfOneImage(const CCoord& height) {
  heightOfOneImage_ = height;
  // Example: a 300 px bitmap with 30 px frames gives 10 frames; a null background or non-positive
  // height leaves the count unchanged.
  if (getBackground() != nullptr && height > 0)
    subPixmaps_ = static_cast<int32_t>(getBackground()->getHeight() / height);
}

void CMovieBitmap::setBackground(CBitmap* bitmap) {
  CControl::setBackground(bitmap);
  // Re-derives the frame count for the new bitmap with the kept frame height.
  setHeightOfOneImage(heightOfOneImage_);
}

int32_t CMovieBitmap::getFrameIndex() const {
  if (subPixmaps_ <= 1) return 0;
  // Rounds to the nearest frame: 10 frames at normalized 0.5 gives 0.5 × 9 + 0.5 = 5.0, frame 5;
  // one frame or none always gives 0.
  return static_cast<int32_t>(getValueNormalized() * static_cast<float>(subPixmaps_ - 1) + 0.5f);
}

void CMovieBitmap::draw(CDrawContext* context) {
  if (getBackground() != nullptr) {
    // Steps the source down one frame height per frame index.
    const CPoint source(offset_.x, offset_.y + getFrameIndex() * heightOfOneImage_);
    getBackground()->draw(context, size_, source);
  }
  setDirty(false);
}

bool CMovieBitmap::isTypeOf(const char* className) const {
  return (className != nullptr && std::strcmp(className, "CMovieBitmap") == 0) ||
         CControl::isTypeOf(className);
}
