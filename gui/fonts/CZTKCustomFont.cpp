#include "gui/fonts/CZTKCustomFont.h"

#include "gui/fonts/ZTKCoreTextFont.h"

namespace {

struct SharedFont {
  CZTKCustomFont* font = new CZTKCustomFont();
  ~SharedFont() { font->forget(); }
};

SharedFont gShared;

}  // namespace

CZTKCustomFont::CZTKCustomFont() : CFontDesc("doesn't matter", 38, 0) {
  auto* platformFont =
      new ZTKCoreTextFont(ZTKCoreTextFont::fontFilePathFromRegistry().c_str(), 38, 0);
  setPlatformFont(platformFont);
  platformFont->forget();
}

CZTKCustomFont::~CZTKCustomFont() = default;

CZTKCustomFont* CZTKCustomFont::shared() { return gShared.font; }
