/*
 * Holds the drawing state shared by back ends and turns local coordinates into device ones by
 * adding the offset before calling the device hooks. The clip is stored in device coordinates,
 * bounded to the surface rectangle, and each change to it calls clipChanged so a back end can
 * follow. The current font is reference counted: setFont remembers or copies the new one and
 * forgets the old. Text goes through the font's platform painter and is skipped when deviceText
 * returns false.
 */
#include "gui/toolkit/CDrawContext.h"

#include <algorithm>
#include <cmath>

#include "gui/toolkit/CFontDesc.h"
#include "gui/toolkit/IFontPainter.h"
#include "gui/toolkit/IPlatformFont.h"

CDrawContext::CDrawContext(const CRect& surfaceRect)
    : surfaceRect_(surfaceRect), deviceSurface_(surfaceRect), clip_(surfaceRect) {
  // Takes a reference on the shared system font, which the destructor's forget balances.
  setFont(kSystemFont);
}

CDrawContext::~CDrawContext() {
  if (font_ != nullptr) font_->forget();
}

void CDrawContext::setFont(CFontDesc* font, CCoord size, int32_t style) {
  if (font == nullptr) return;
  CFontDesc* chosen = font;
  // Only a real change in size or style makes a copy; a request matching the font's own size and
  // style shares it through remember.
  if ((size > 0 && size != font->getSize()) || (style >= 0 && style != font->getStyle())) {
    chosen = new CFontDesc(*font);
    if (size > 0) chosen->setSize(size);
    if (style >= 0) chosen->setStyle(style);
  } else {
    chosen->remember();
  }
  // The new font is remembered before the old is forgotten, so passing the current font again does
  // not release it in between.
  if (font_ != nullptr) font_->forget();
  font_ = chosen;
}

void CDrawContext::setGlobalAlpha(float alpha) { globalAlpha_ = std::clamp(alpha, 0.0f, 1.0f); }

void CDrawContext::setClipRect(const CRect& clip) {
  clip_ = clip;
  // Local to device: the offset is added, then the result is cut to the surface; getClipRect
  // undoes only the offset.
  clip_.offset(offset_.x, offset_.y);
  clip_.bound(surfaceRect_);
  clipChanged();
}

CRect& CDrawContext::getClipRect(CRect& clip) const {
  clip = clip_;
  clip.offset(-offset_.x, -offset_.y);
  return clip;
}

void CDrawContext::setScale(double scale) {
  if (!(scale > 0)) return;
  scale_ = scale;
  // Example: a 400x300 device surface at scale 2 becomes a 200x150 surface in context units.
  surfaceRect_ = CRect(deviceSurface_.left / scale, deviceSurface_.top / scale,
                       deviceSurface_.right / scale, deviceSurface_.bottom / scale);
  scaleChanged();
  resetClipRect();
}

void CDrawContext::resetClipRect() {
  clip_ = surfaceRect_;
  clipChanged();
}

void CDrawContext::lineTo(const CPoint& point) {
  drawLine(pen_, point);
  pen_ = point;
}

void CDrawContext::drawLine(const CPoint& from, const CPoint& to) {
  CPoint a(from), b(to);
  deviceLine(a.offset(offset_.x, offset_.y), b.offset(offset_.x, offset_.y));
}

void CDrawContext::drawRect(const CRect& rect, int32_t style) {
  CRect r(rect);
  deviceRect(r.offset(offset_.x, offset_.y), style);
}

void CDrawContext::drawBitmap(IPlatformBitmap* bitmap, const CRect& rect, const CPoint& offset,
                              float alpha) {
  if (bitmap == nullptr) return;
  CRect r(rect);
  deviceBitmap(bitmap, r.offset(offset_.x, offset_.y), offset, alpha);
}

CColor CDrawContext::effectiveColor(const CColor& color) const {
  CColor c(color);
  // Example: a colour alpha of 200 at global alpha 0.5 becomes 100, rounded to nearest.
  c.alpha = static_cast<uint8_t>(std::lround(color.alpha * globalAlpha_));
  return c;
}

void CDrawContext::drawString(const char* utf8, const CRect& rect, int32_t align, bool antialias) {
  if (utf8 == nullptr || *utf8 == '\0' || font_ == nullptr || !deviceText()) return;
  IPlatformFont* platformFont = font_->getPlatformFont();
  if (platformFont == nullptr || platformFont->getPainter() == nullptr) return;
  IFontPainter* painter = platformFont->getPainter();

  CPoint baseline(rect.left,
                  rect.bottom - (rect.getHeight() / 2 - platformFont->getCapHeight() / 2));
  if (align != kLeftText) {
    const CCoord width = painter->getStringWidth(this, utf8, antialias);
    baseline.x =
        align == kRightText ? rect.right - width : rect.left + (rect.getWidth() - width) / 2;
  }
  // The device clip is saved and written back directly, bypassing the offset and bounding of
  // setClipRect, so the outer clip returns unchanged; the temporary clip is the current clip
  // intersected with rect.
  const CRect saved = clip_;
  CRect local;
  getClipRect(local);
  setClipRect(local.bound(rect));
  painter->drawString(this, utf8, baseline, antialias);
  clip_ = saved;
  clipChanged();
}

void CDrawContext::drawString(const char* utf8, const CPoint& baseline, bool antialias) {
  if (utf8 == nullptr || *utf8 == '\0' || font_ == nullptr || !deviceText()) return;
  IPlatformFont* platformFont = font_->getPlatformFont();
  if (platformFont != nullptr && platformFont->getPainter() != nullptr)
    platformFont->getPainter()->drawString(this, utf8, baseline, antialias);
}

CCoord CDrawContext::getStringWidth(const char* utf8) {
  if (utf8 == nullptr || *utf8 == '\0' || font_ == nullptr) return 0;
  IPlatformFont* platformFont = font_->getPlatformFont();
  if (platformFont == nullptr || platformFont->getPainter() == nullptr) return 0;
  return platformFont->getPainter()->getStringWidth(this, utf8);
}
