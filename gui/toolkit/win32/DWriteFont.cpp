/*
 * create looks up a system font family by name, with two fallbacks, scales its design metrics to
 * the requested size and makes a DirectWrite text format for the family it found. drawString and
 * getStringWidth each lay the text out anew with that format. Drawing works only on a
 * D2DDrawContext and turns the baseline point into the layout box's top-left.
 */
#include "gui/toolkit/win32/DWriteFont.h"

#include <d2d1.h>
#include <dwrite.h>

#include <utility>

#include "gui/toolkit/CFontDesc.h"
#include "gui/toolkit/win32/D2DDrawContext.h"
#include "gui/toolkit/win32/D2DFactories.h"
#include "platform/Utf16.h"

namespace {

// A layout box large enough that ordinary single-line text stays on one line.
constexpr float kLayoutWidth = 8192.0f;
constexpr float kLayoutHeight = 1024.0f;

// The family by its name, else Arial's metric clone (what Linux finds too).
ComPtr<IDWriteFont> findFont(IDWriteFontCollection* fonts, const std::wstring& name,
                             DWRITE_FONT_WEIGHT weight, DWRITE_FONT_STYLE style,
                             std::wstring* family) {
  // Tries the requested name, then Liberation Sans, then Arial; the first family that exists and
  // yields a matching font wins, and its name is returned in `family`.
  for (const std::wstring& candidate :
       {name, std::wstring(L"Liberation Sans"), std::wstring(L"Arial")}) {
    UINT32 index = 0;
    BOOL exists = FALSE;
    if (FAILED(fonts->FindFamilyName(candidate.c_str(), &index, &exists)) || !exists) continue;
    ComPtr<IDWriteFontFamily> fam;
    ComPtr<IDWriteFont> font;
    if (SUCCEEDED(fonts->GetFontFamily(index, fam.put())))
      fam->GetFirstMatchingFont(weight, DWRITE_FONT_STRETCH_NORMAL, style, font.put());
    if (font) {
      *family = candidate;
      return font;
    }
  }
  return nullptr;
}

}  // namespace

IPlatformFont* IPlatformFont::create(const char* name, CCoord size, int32_t style) {
  IDWriteFactory* factory = D2DFactories::dwrite();
  if (factory == nullptr || name == nullptr || size <= 0) return nullptr;
  const DWRITE_FONT_WEIGHT weight =
      (style & kBoldFace) ? DWRITE_FONT_WEIGHT_BOLD : DWRITE_FONT_WEIGHT_NORMAL;
  const DWRITE_FONT_STYLE slant =
      (style & kItalicFace) ? DWRITE_FONT_STYLE_ITALIC : DWRITE_FONT_STYLE_NORMAL;
  ComPtr<IDWriteFontCollection> fonts;
  if (FAILED(factory->GetSystemFontCollection(fonts.put(), FALSE))) return nullptr;
  std::wstring family;
  ComPtr<IDWriteFont> font = findFont(fonts.get(), utf16::fromUtf8(name), weight, slant, &family);
  fonts.reset();
  if (!font) return nullptr;
  DWRITE_FONT_METRICS m{};
  font->GetMetrics(&m);
  font.reset();
  DWriteFont::Metrics metrics;
  // Design units are scaled to the requested size: size 12, 2048 units per em and ascent 1854 give
  // about 10.86. Zero units per em makes every metric 0.
  const double scale = m.designUnitsPerEm != 0 ? size / m.designUnitsPerEm : 0;
  metrics.ascent = m.ascent * scale;
  metrics.descent = m.descent * scale;
  metrics.leading = m.lineGap * scale;
  metrics.capHeight = m.capHeight * scale;
  ComPtr<IDWriteTextFormat> format;
  // The format uses the family actually found, so text is laid out in the same fallback font whose
  // metrics were read.
  if (FAILED(factory->CreateTextFormat(family.c_str(), nullptr, weight, slant,
                                       DWRITE_FONT_STRETCH_NORMAL, static_cast<FLOAT>(size),
                                       L"en-us", format.put())))
    return nullptr;
  return new DWriteFont(std::move(format), metrics);
}

DWriteFont::DWriteFont(ComPtr<IDWriteTextFormat> format, const Metrics& metrics)
    : format_(std::move(format)), metrics_(metrics) {}

DWriteFont::~DWriteFont() = default;

void DWriteFont::drawString(CDrawContext* context, const char* utf8, const CPoint& baseline,
                            bool antialias) {
  auto* d2d = dynamic_cast<D2DDrawContext*>(context);
  // Empty or null text draws nothing, and so does any context other than a D2DDrawContext.
  if (d2d == nullptr || utf8 == nullptr || *utf8 == '\0') return;
  const std::wstring text = utf16::fromUtf8(utf8);
  ComPtr<IDWriteTextLayout> layout;
  if (FAILED(D2DFactories::dwrite()->CreateTextLayout(
          text.c_str(), static_cast<UINT32>(text.size()), format_.get(), kLayoutWidth,
          kLayoutHeight, layout.put())))
    return;
  // The layout's first baseline lies one ascent below its top.
  const CPoint& offset = context->getOffset();
  // The context's offset is added, and the ascent taken off the baseline's y, to get the box's
  // top-left.
  d2d->drawTextLayout(layout.get(),
                      CPoint(baseline.x + offset.x, baseline.y - metrics_.ascent + offset.y),
                      context->getFontColor(), antialias);
}

CCoord DWriteFont::getStringWidth(CDrawContext*, const char* utf8, bool) {
  if (utf8 == nullptr || *utf8 == '\0' || D2DFactories::dwrite() == nullptr) return 0;
  const std::wstring text = utf16::fromUtf8(utf8);
  ComPtr<IDWriteTextLayout> layout;
  if (FAILED(D2DFactories::dwrite()->CreateTextLayout(
          text.c_str(), static_cast<UINT32>(text.size()), format_.get(), kLayoutWidth,
          kLayoutHeight, layout.put())))
    return 0;
  DWRITE_TEXT_METRICS m{};
  layout->GetMetrics(&m);
  // Trailing spaces count, so "a " measures wider than "a".
  return m.widthIncludingTrailingWhitespace;
}
