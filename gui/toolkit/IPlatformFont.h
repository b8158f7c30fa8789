#pragma once

#include <cstdint>

#include "gui/toolkit/CBaseObject.h"
#include "gui/toolkit/CPoint.h"

class IFontPainter;

// A font made ready for drawing by the back end; metrics in pixels.
class IPlatformFont : public CBaseObject {
 public:
  virtual double getAscent() const = 0;
  virtual double getDescent() const = 0;
  virtual double getLeading() const = 0;
  virtual double getCapHeight() const = 0;
  virtual IFontPainter* getPainter() = 0;

  // A system font by family name (fontconfig on Linux, DirectWrite on
  // Windows); null when nothing can be loaded.
  static IPlatformFont* create(const char* name, CCoord size, int32_t style);
};
