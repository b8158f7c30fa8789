#include "gui/fonts/ZTKCoreTextFont.h"

#include <cstring>
#include <vector>

#include "gui/toolkit/CDrawContext.h"
#include "gui/toolkit/CResourceStore.h"
#include "platform/Registry.h"

#ifdef _WIN32
#include <d2d1.h>
#include <dwrite.h>

#include "gui/fonts/ResourceFontCollectionLoader.h"
#include "gui/fonts/ResourceFontFileLoader.h"
#include "gui/toolkit/win32/D2DDrawContext.h"
#include "gui/toolkit/win32/D2DFactories.h"
#else
#include <cairo.h>

#include "gui/toolkit/cairo/CairoDrawContext.h"
#include "gui/toolkit/cairo/CairoFont.h"
#endif

namespace {

constexpr size_t kManualNameLength = 36;
constexpr uint32_t kMaxPathChars = 1024;

std::wstring widen(const char* text) {
  std::wstring out;
  if (text == nullptr) return out;
#ifdef _WIN32
  const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (n > 1) {
    out.resize(static_cast<size_t>(n - 1));
    MultiByteToWideChar(CP_ACP, 0, text, -1, &out[0], n);
  }
#else
  for (const char* p = text; *p != '\0'; ++p) out.push_back(static_cast<unsigned char>(*p));
#endif
  if (out.size() > kMaxPathChars) out.resize(kMaxPathChars);
  return out;
}

#ifdef _WIN32
std::wstring utf16(const char* utf8) {
  std::wstring out;
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  if (n > 1) {
    out.resize(static_cast<size_t>(n - 1));
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, &out[0], n);
  }
  return out;
}

// The layout box given to DirectWrite: far larger than any label.
constexpr float kLayoutWidth = 8192.0f;
constexpr float kLayoutHeight = 1024.0f;
#endif

}  // namespace

std::string ZTKCoreTextFont::fontFilePath(const std::string& manualPath) {
  if (manualPath.size() < kManualNameLength) return kFileName;
  return manualPath.substr(0, manualPath.size() - kManualNameLength) + kFileName;
}

std::string ZTKCoreTextFont::fontFilePathFromRegistry() {
  // A wide string of up to 1,024 characters, whatever type it was stored as.
  std::vector<uint16_t> wide(kMaxPathChars + 1, 0);
  uint32_t type = 0;
  uint32_t size = 0;
  if (!registry::readValue("SOFTWARE\\Orbelune\\RARORAVAZ300", "ManualPath", wide.data(),
                           kMaxPathChars * 2, &type, &size))
    return fontFilePath(std::string());
  wide[kMaxPathChars] = 0;
  std::string narrow;
#ifdef _WIN32
  const auto* text = reinterpret_cast<const wchar_t*>(wide.data());
  const int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (n > 1) {
    narrow.resize(static_cast<size_t>(n - 1));
    WideCharToMultiByte(CP_ACP, 0, text, -1, &narrow[0], n, nullptr, nullptr);
  }
#else
  // The store keeps Windows' UTF-16; UTF-8 is Linux's code page.
  for (size_t i = 0; i < wide.size() && wide[i] != 0; ++i) {
    const uint32_t c = wide[i];
    if (c < 0x80) {
      narrow.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      narrow.push_back(static_cast<char>(0xC0 | (c >> 6)));
      narrow.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      narrow.push_back(static_cast<char>(0xE0 | (c >> 12)));
      narrow.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      narrow.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
#endif
  return fontFilePath(narrow);
}

ZTKCoreTextFont::ZTKCoreTextFont(const char* path, CCoord size, int32_t style)
    : path_(widen(path)), size_(size), weight_((style & 1) ? 700 : 400), italic_((style & 2) != 0) {
  const std::wstring fileName = widen(kFileName);
  faceName_ = fileName.substr(0, fileName.size() - 4);
  if (faceName_.size() > 255) faceName_.resize(255);
#ifdef _WIN32
  registeredFile_ = AddFontResourceExW(path_.c_str(), FR_PRIVATE, nullptr) > 0;
  LOGFONTW logFont{};
  logFont.lfHeight = -static_cast<LONG>(size);
  logFont.lfWeight = FW_NORMAL;
  logFont.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  logFont.lfQuality = ANTIALIASED_QUALITY;
  wcsncpy(logFont.lfFaceName, faceName_.c_str(), LF_FACESIZE - 1);
  gdiFont_.reset(CreateFontIndirectW(&logFont));
#endif
}

ZTKCoreTextFont::~ZTKCoreTextFont() {
#ifdef _WIN32
  // In this order: the loaders outlive what was made through them.
  gdiFont_.reset();
  if (registeredFile_) RemoveFontResourceExW(path_.c_str(), FR_PRIVATE, nullptr);
  format_.reset();
  collection_.reset();
  if (factory_ && initResult_ == 1) {
    factory_->UnregisterFontCollectionLoader(ResourceFontCollectionLoader::instance());
    factory_->UnregisterFontFileLoader(ResourceFontFileLoader::instance());
  }
#endif
}

void* ZTKCoreTextFont::getNativeFont() const {
#ifdef _WIN32
  return gdiFont_.get();
#else
  return nullptr;
#endif
}

#ifdef _WIN32

bool ZTKCoreTextFont::prepare(CDrawContext* context) {
  if (dynamic_cast<D2DDrawContext*>(context) == nullptr) return false;
  IDWriteFactory* factory = D2DFactories::dwrite();
  if (factory == nullptr) return false;
  if (initResult_ == -1) {
    factory_ = ComPtr<IDWriteFactory>::share(factory);
    initResult_ = 0;
    if (SUCCEEDED(factory->RegisterFontFileLoader(ResourceFontFileLoader::instance()))) {
      if (SUCCEEDED(factory->RegisterFontCollectionLoader(ResourceFontCollectionLoader::instance()))) {
        initResult_ = 1;
      } else {
        factory->UnregisterFontFileLoader(ResourceFontFileLoader::instance());
      }
    }
  }
  if (initResult_ != 1) return false;
  if (!collection_) {
    const uint32_t key = kResourceId;
    if (FAILED(factory_->CreateCustomFontCollection(ResourceFontCollectionLoader::instance(), &key,
                                                    sizeof key, collection_.put())))
      return false;
  }
  if (!format_) {
    if (FAILED(factory_->CreateTextFormat(
            L"ZTKMorvane", collection_.get(), static_cast<DWRITE_FONT_WEIGHT>(weight_),
            italic_ ? DWRITE_FONT_STYLE_ITALIC : DWRITE_FONT_STYLE_NORMAL,
            DWRITE_FONT_STRETCH_NORMAL, static_cast<FLOAT>(size_), L"en-us", format_.put())))
      return false;
  }
  return true;
}

void ZTKCoreTextFont::drawString(CDrawContext* context, const char* utf8, const CPoint& baseline,
                                 bool antialias) {
  if (utf8 == nullptr || *utf8 == '\0' || !prepare(context)) return;
  auto* d2d = static_cast<D2DDrawContext*>(context);
  const std::wstring text = utf16(utf8);
  ComPtr<IDWriteTextLayout> layout;
  if (FAILED(factory_->CreateTextLayout(text.c_str(), static_cast<UINT32>(text.size()),
                                        format_.get(), kLayoutWidth, kLayoutHeight, layout.put())))
    return;
  const CPoint& offset = context->getOffset();
  d2d->drawTextLayout(layout.get(),
                      CPoint(baseline.x + offset.x, baseline.y + 1 - size_ + offset.y),
                      context->getFontColor(), antialias);
}

CCoord ZTKCoreTextFont::getStringWidth(CDrawContext* context, const char* utf8, bool) {
  if (utf8 == nullptr || *utf8 == '\0' || !prepare(context)) return 0;
  const std::wstring text = utf16(utf8);
  ComPtr<IDWriteTextLayout> layout;
  if (FAILED(factory_->CreateTextLayout(text.c_str(), static_cast<UINT32>(text.size()),
                                        format_.get(), kLayoutWidth, kLayoutHeight, layout.put())))
    return 0;
  DWRITE_TEXT_METRICS metrics{};
  if (SUCCEEDED(layout->GetMetrics(&metrics))) lastWidth_ = metrics.widthIncludingTrailingWhitespace;
  return lastWidth_;
}

#else

bool ZTKCoreTextFont::prepare(CDrawContext* context) {
  if (dynamic_cast<CairoDrawContext*>(context) == nullptr) return false;
  if (!loadTried_) {
    loadTried_ = true;
    CResourceStore::Blob blob;
    if (CResourceStore::find(kResourceId, "FONT", &blob)) {
      CairoFont::Metrics unit;
      face_ = CairoFont::faceFromMemory(blob.data, blob.size, weight_ >= 700, italic_, &unit);
      layoutAscentPerEm_ = unit.layoutAscent;
    }
  }
  return face_ != nullptr;
}

void ZTKCoreTextFont::drawString(CDrawContext* context, const char* utf8, const CPoint& baseline,
                                 bool antialias) {
  if (utf8 == nullptr || *utf8 == '\0' || !prepare(context)) return;
  // Where DirectWrite puts the glyphs: its layout box starts at
  // baseline.y + 1 - size and its first line's baseline lies one ascent lower.
  const CPoint& offset = context->getOffset();
  const CPoint origin(baseline.x + offset.x, baseline.y + 1 - size_ + layoutAscentPerEm_ * size_ + offset.y);
  CairoFont::show(static_cast<CairoDrawContext*>(context), face_.get(), size_, utf8, origin,
                  antialias);
}

CCoord ZTKCoreTextFont::getStringWidth(CDrawContext* context, const char* utf8, bool) {
  if (utf8 == nullptr || *utf8 == '\0' || !prepare(context)) return 0;
  return CairoFont::width(face_.get(), size_, utf8);
}

#endif
