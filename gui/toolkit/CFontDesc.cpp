/*
 * Describes a font by name, size and style and creates a matching platform font lazily on first
 * request. A platform font set from outside is kept across changes to the description, while one
 * created here is forgotten whenever name, size or style changes, so the next getPlatformFont
 * creates a fresh one. Shared predefined descriptions are created at load and forgotten by a
 * static object's destructor at unload.
 */
#include "gui/toolkit/CFontDesc.h"

#include <cstring>

#include "gui/toolkit/IPlatformFont.h"

CFontDesc::CFontDesc(const char* name, CCoord size, int32_t style)
    : name_(name != nullptr ? name : ""), size_(size), style_(style) {}

CFontDesc::CFontDesc(const CFontDesc& other)
    : CBaseObject(other), name_(other.name_), size_(other.size_), style_(other.style_) {
  // A copy shares only a platform font that was set from outside; a created one is left for the
  // copy to create anew.
  if (other.platformFontGiven_) setPlatformFont(other.platformFont_);
}

CFontDesc::~CFontDesc() {
  if (platformFont_ != nullptr) platformFont_->forget();
}

void CFontDesc::dropOwnFont() {
  if (platformFont_ != nullptr && !platformFontGiven_) {
    platformFont_->forget();
    platformFont_ = nullptr;
  }
}

void CFontDesc::setName(const char* name) {
  name_ = name != nullptr ? name : "";
  dropOwnFont();
}

void CFontDesc::setSize(CCoord size) {
  // Setting the same size keeps the created platform font.
  if (size_ == size) return;
  size_ = size;
  dropOwnFont();
}

void CFontDesc::setStyle(int32_t style) {
  if (style_ == style) return;
  style_ = style;
  dropOwnFont();
}

void CFontDesc::setPlatformFont(IPlatformFont* font) {
  // Remember comes before forget, so setting the font already held does not release it in between.
  if (font != nullptr) font->remember();
  if (platformFont_ != nullptr) platformFont_->forget();
  platformFont_ = font;
  platformFontGiven_ = font != nullptr;
}

IPlatformFont* CFontDesc::getPlatformFont() {
  // Created from the current description; a null result is tried again on the next call.
  if (platformFont_ == nullptr) platformFont_ = IPlatformFont::create(name_.c_str(), size_, style_);
  return platformFont_;
}

bool CFontDesc::isTypeOf(const char* className) const {
  return (className != nullptr && std::strcmp(className, "CFontDesc") == 0) ||
         CBaseObject::isTypeOf(className);
}

// Shared by every editor of the library, and forgotten when the library is
// unloaded: hosts load and unload plug-ins many times (scans, sessions).
CFontDesc* const kSystemFont = new CFontDesc("Arial", 12);
CFontDesc* const kNormalFontVeryBig = new CFontDesc("Arial", 18);
CFontDesc* const kNormalFontBig = new CFontDesc("Arial", 14);
CFontDesc* const kNormalFont = new CFontDesc("Arial", 12);
CFontDesc* const kNormalFontSmall = new CFontDesc("Arial", 11);
CFontDesc* const kNormalFontSmaller = new CFontDesc("Arial", 10);
CFontDesc* const kNormalFontVerySmall = new CFontDesc("Arial", 9);

namespace {

struct PredefinedFontsRelease {
  ~PredefinedFontsRelease() {
    for (CFontDesc* font : {kSystemFont, kNormalFontVeryBig, kNormalFontBig, kNormalFont,
                            kNormalFontSmall, kNormalFontSmaller, kNormalFontVerySmall})
      font->forget();
  }
} gPredefinedFontsRelease;

}  // namespace
