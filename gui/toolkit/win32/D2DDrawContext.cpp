/*
 * Holds its own reference to a Direct2D render target and draws the CDrawContext device primitives
 * on it. beginDraw opens a BeginDraw/EndDraw pair, sets the scale transform and pushes the current
 * clip. clipChanged and scaleChanged re-apply these only while a draw is open, and endDraw pops
 * the clip before EndDraw and keeps its HRESULT. Each primitive makes its brush per call and draws
 * nothing if that fails. The serial names the target when WicBitmap is asked for a device bitmap.
 */
#include "gui/toolkit/win32/D2DDrawContext.h"

#include <d2d1.h>
#include <dwrite.h>

#include <algorithm>
#include <atomic>

#include "gui/toolkit/win32/D2DFactories.h"
#include "gui/toolkit/win32/WicBitmap.h"

namespace {

// Starts at 1 because a serial of 0 passed to the constructor means that a new one is wanted.
std::atomic<uint64_t> gSerial{1};

D2D1_COLOR_F colorOf(const CColor& c) {
  return D2D1::ColorF(c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f, c.alpha / 255.0f);
}

D2D1_RECT_F rectOf(const CRect& r) {
  return D2D1::RectF(static_cast<FLOAT>(r.left), static_cast<FLOAT>(r.top),
                     static_cast<FLOAT>(r.right), static_cast<FLOAT>(r.bottom));
}

}  // namespace

D2DDrawContext::D2DDrawContext(ID2D1RenderTarget* target, const CRect& surfaceRect,
                               uint64_t targetSerial)
    : CDrawContext(surfaceRect),
      target_(ComPtr<ID2D1RenderTarget>::share(target)),
      serial_(targetSerial != 0 ? targetSerial : newSerial()) {}

uint64_t D2DDrawContext::newSerial() { return gSerial++; }

D2DDrawContext::~D2DDrawContext() {
  // Destroying the context mid-draw still closes the BeginDraw/EndDraw pair.
  if (drawing_) endDraw();
}

void D2DDrawContext::beginDraw() {
  // A second beginDraw is ignored, so a single endDraw closes the pair.
  if (drawing_) return;
  target_->BeginDraw();
  drawing_ = true;
  // The transform and clip are set after BeginDraw, inside the pair.
  applyScale();
  clipChanged();
}

void D2DDrawContext::scaleChanged() {
  if (drawing_) applyScale();
}

void D2DDrawContext::applyScale() {
  // Vectors, text and the clip all go through the target's transform, so
  // they are drawn at the device's resolution.
  const auto s = static_cast<FLOAT>(getScale());
  target_->SetTransform(D2D1::Matrix3x2F::Scale(s, s));
}

bool D2DDrawContext::endDraw() {
  if (!drawing_) return false;
  // Direct2D needs clips popped before EndDraw, so the one pushed clip goes first.
  if (clipPushed_) target_->PopAxisAlignedClip();
  clipPushed_ = false;
  drawing_ = false;
  endResult_ = target_->EndDraw();
  return SUCCEEDED(endResult_);
}

void D2DDrawContext::clipChanged() {
  if (!drawing_) return;
  // At most one clip is on the stack: the old one is popped before the new one is pushed.
  if (clipPushed_) target_->PopAxisAlignedClip();
  target_->PushAxisAlignedClip(rectOf(getDeviceClip()), D2D1_ANTIALIAS_MODE_ALIASED);
  clipPushed_ = true;
}

void D2DDrawContext::applyAntialias() {
  target_->SetAntialiasMode(getDrawMode() == kAntiAliasing ? D2D1_ANTIALIAS_MODE_PER_PRIMITIVE
                                                           : D2D1_ANTIALIAS_MODE_ALIASED);
}

void D2DDrawContext::deviceLine(const CPoint& from, const CPoint& to) {
  ComPtr<ID2D1SolidColorBrush> brush;
  if (FAILED(target_->CreateSolidColorBrush(colorOf(effectiveColor(getFrameColor())), brush.put())))
    return;
  ComPtr<ID2D1StrokeStyle> style;
  // Dashes need the factory; if it or CreateStrokeStyle fails, style stays null and the line is
  // drawn solid.
  if (getLineStyle() == kLineOnOffDash && D2DFactories::d2d() != nullptr) {
    const D2D1_STROKE_STYLE_PROPERTIES props =
        D2D1::StrokeStyleProperties(D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_FLAT,
                                    D2D1_LINE_JOIN_MITER, 10.0f, D2D1_DASH_STYLE_DASH, 0.0f);
    D2DFactories::d2d()->CreateStrokeStyle(props, nullptr, 0, style.put());
  }
  applyAntialias();
  target_->DrawLine(D2D1::Point2F(static_cast<FLOAT>(from.x), static_cast<FLOAT>(from.y)),
                    D2D1::Point2F(static_cast<FLOAT>(to.x), static_cast<FLOAT>(to.y)), brush.get(),
                    static_cast<FLOAT>(getLineWidth()), style.get());
}

void D2DDrawContext::deviceRect(const CRect& rect, int32_t style) {
  applyAntialias();
  // Filled-and-stroked fills first and then strokes the same rectangle in the frame colour.
  if (style == kDrawFilled || style == kDrawFilledAndStroked) {
    ComPtr<ID2D1SolidColorBrush> brush;
    if (SUCCEEDED(
            target_->CreateSolidColorBrush(colorOf(effectiveColor(getFillColor())), brush.put())))
      target_->FillRectangle(rectOf(rect), brush.get());
  }
  if (style == kDrawStroked || style == kDrawFilledAndStroked) {
    ComPtr<ID2D1SolidColorBrush> brush;
    if (SUCCEEDED(
            target_->CreateSolidColorBrush(colorOf(effectiveColor(getFrameColor())), brush.put())))
      target_->DrawRectangle(rectOf(rect), brush.get(), static_cast<FLOAT>(getLineWidth()));
  }
}

void D2DDrawContext::deviceBitmap(IPlatformBitmap* bitmap, const CRect& rect, const CPoint& offset,
                                  float alpha) {
  auto* image = dynamic_cast<WicBitmap*>(bitmap);
  if (image == nullptr) return;
  // The finer version where the device is finer than the artwork.
  WicBitmap* source = image->versionFor(getScale());
  ID2D1Bitmap* d2d = source->bitmapFor(target_.get(), serial_);
  if (d2d == nullptr) return;
  // Source pixels per artwork pixel: a 200-wide version of 100-wide artwork gives 2.
  const double fineness = static_cast<double>(source->getWidth()) / image->getWidth();
  // Source pixel `offset` on the rectangle's top-left, cut to both.
  CRect dest(rect.left - offset.x, rect.top - offset.y, rect.left - offset.x + image->getWidth(),
             rect.top - offset.y + image->getHeight());
  dest.bound(rect);
  if (dest.isEmpty()) return;
  CRect from(dest);
  from.offset(offset.x - rect.left, offset.y - rect.top);
  from = CRect(from.left * fineness, from.top * fineness, from.right * fineness,
               from.bottom * fineness);
  const D2D1_RECT_F s = rectOf(from);
  // Pixel for pixel where the artwork is as fine as the device; filtered
  // where it must grow or shrink.
  const D2D1_BITMAP_INTERPOLATION_MODE mode = getScale() == fineness
                                                  ? D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR
                                                  : D2D1_BITMAP_INTERPOLATION_MODE_LINEAR;
  // The bitmap's alpha is multiplied by the context's global alpha.
  target_->DrawBitmap(d2d, rectOf(dest), alpha * getGlobalAlpha(), mode, &s);
}

void D2DDrawContext::drawTextLayout(IDWriteTextLayout* layout, const CPoint& origin,
                                    const CColor& color, bool antialias) {
  ComPtr<ID2D1SolidColorBrush> brush;
  if (FAILED(target_->CreateSolidColorBrush(colorOf(effectiveColor(color)), brush.put()))) return;
  // Text is drawn with grayscale antialiasing or none.
  target_->SetTextAntialiasMode(antialias ? D2D1_TEXT_ANTIALIAS_MODE_GRAYSCALE
                                          : D2D1_TEXT_ANTIALIAS_MODE_ALIASED);
  target_->DrawTextLayout(D2D1::Point2F(static_cast<FLOAT>(origin.x), static_cast<FLOAT>(origin.y)),
                          layout, brush.get(), D2D1_DRAW_TEXT_OPTIONS_NONE);
}
