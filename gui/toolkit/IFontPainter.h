#pragma once

#include "gui/toolkit/CRect.h"

class CDrawContext;

class IFontPainter {
 public:
  virtual ~IFontPainter() = default;
  // Draws UTF-8 text with its baseline starting at `baseline` (local
  // coordinates of the context) in the context's font colour.
  virtual void drawString(CDrawContext* context, const char* utf8, const CPoint& baseline,
                          bool antialias = true) = 0;
  virtual CCoord getStringWidth(CDrawContext* context, const char* utf8, bool antialias = true) = 0;
};
