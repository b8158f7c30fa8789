/*
 * Wraps a DirectWrite text format together with fixed font metrics, acting as both the platform
 * font and its own painter. The metric getters return the values given at construction, and
 * getPainter hands back this same object, whose drawString and getStringWidth do the text work
 * with the held format.
 */
#pragma once

#include <string>

#include "gui/toolkit/IFontPainter.h"
#include "gui/toolkit/IPlatformFont.h"
#include "gui/toolkit/win32/ComPtr.h"

struct IDWriteTextFormat;

// A system font drawn with DirectWrite.
class DWriteFont : public IPlatformFont, public IFontPainter {
 public:
  struct Metrics {
    double ascent = 0;
    double descent = 0;
    double leading = 0;
    double capHeight = 0;
  };
  DWriteFont(ComPtr<IDWriteTextFormat> format, const Metrics& metrics);
  ~DWriteFont() override;

  double getAscent() const override { return metrics_.ascent; }
  double getDescent() const override { return metrics_.descent; }
  double getLeading() const override { return metrics_.leading; }
  double getCapHeight() const override { return metrics_.capHeight; }
  IFontPainter* getPainter() override { return this; }

  void drawString(CDrawContext* context, const char* utf8, const CPoint& baseline,
                  bool antialias = true) override;
  CCoord getStringWidth(CDrawContext* context, const char* utf8, bool antialias = true) override;

 private:
  ComPtr<IDWriteTextFormat> format_;
  Metrics metrics_;
};
