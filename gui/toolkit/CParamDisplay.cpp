/*
 * Draws a text over a background. A bitmap, if set, is the whole background; otherwise an optional
 * fill colour and a one-pixel frame are drawn. The text comes from the virtual displayText, so
 * subclasses supply their own. Each setter marks the view dirty, and the font is reference-counted
 * with remember and forget.
 */
#include "gui/toolkit/CParamDisplay.h"

#include <cstdio>
#include <cstring>

#include "gui/toolkit/CBitmap.h"
#include "gui/toolkit/CFontDesc.h"

CParamDisplay::CParamDisplay(const CRect& size, CBitmap* background, int32_t style)
    : CControl(size, nullptr, -1, background), font_(kNormalFontSmall), style_(style) {
  font_->remember();
}

CParamDisplay::~CParamDisplay() { font_->forget(); }

void CParamDisplay::setFont(CFontDesc* font) {
  if (font == nullptr || font == font_) return;
  // The new font is remembered before the old one is forgotten; null and same-font calls return
  // earlier, so the held font is never released while still in use.
  font->remember();
  font_->forget();
  font_ = font;
  setDirty(true);
}

void CParamDisplay::setFontColor(const CColor& color) {
  fontColor_ = color;
  setDirty(true);
}

void CParamDisplay::setBackColor(const CColor& color) {
  backColor_ = color;
  setDirty(true);
}

void CParamDisplay::setFrameColor(const CColor& color) {
  frameColor_ = color;
  setDirty(true);
}

void CParamDisplay::setHoriAlign(int32_t align) {
  horiAlign_ = align;
  setDirty(true);
}

void CParamDisplay::setValueToString(std::function<std::string(float)> convert) {
  valueToString_ = std::move(convert);
  setDirty(true);
}

std::string CParamDisplay::displayText() const {
  // A set converter wins; otherwise two decimals, e.g. 0.5 prints "0.50", cut to 31 characters by
  // the buffer.
  if (valueToString_) return valueToString_(value_);
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value_));
  return text;
}

void CParamDisplay::drawBack(CDrawContext* context, const CRect& rect) {
  if (getBackground() != nullptr) {
    // A bitmap replaces both the fill and the frame.
    getBackground()->draw(context, rect);
    return;
  }
  // Fully transparent colours draw nothing at all.
  if (backColor_.alpha != 0) {
    context->setFillColor(backColor_);
    context->drawRect(rect, kDrawFilled);
  }
  if (frameColor_.alpha != 0) {
    context->setDrawMode(kAliasing);
    context->setLineWidth(1);
    context->setFrameColor(frameColor_);
    CRect inner(rect);
    // With a 1-pixel aliased stroke, insetting by half a pixel centres the line on the outermost
    // pixels inside the rectangle.
    inner.inset(0.5, 0.5);
    context->drawRect(inner, kDrawStroked);
  }
}

void CParamDisplay::drawText(CDrawContext* context, const char* text, const CRect& rect) {
  // Empty text skips setting the font and colour altogether.
  if (text == nullptr || *text == '\0') return;
  context->setFont(font_);
  context->setFontColor(fontColor_);
  context->drawString(text, rect, horiAlign_, antialias_);
}

void CParamDisplay::draw(CDrawContext* context) {
  drawBack(context, size_);
  // The temporary string lives until the call ends, so its c_str stays valid inside drawText.
  drawText(context, displayText().c_str(), size_);
  setDirty(false);
}

bool CParamDisplay::isTypeOf(const char* className) const {
  return (className != nullptr && std::strcmp(className, "CParamDisplay") == 0) ||
         CControl::isTypeOf(className);
}
