#pragma once

#include <cairo.h>

#include "gui/toolkit/IFontPainter.h"
#include "gui/toolkit/IPlatformFont.h"
#include "gui/toolkit/cairo/CairoHandles.h"

class CairoDrawContext;
typedef struct FT_FaceRec_* FT_Face;

// A FreeType face drawn through cairo at one size.
class CairoFont : public IPlatformFont, public IFontPainter {
 public:
  struct Metrics {
    double ascent = 0;
    double descent = 0;
    double leading = 0;
    double capHeight = 0;
    // The ascent DirectWrite lays a line out with: the typographic one when
    // the face asks for it (OS/2 USE_TYPO_METRICS), else the Windows one.
    double layoutAscent = 0;
  };

  CairoFont(CairoFontFace face, CCoord size, const Metrics& metrics);

  double getAscent() const override { return metrics_.ascent; }
  double getDescent() const override { return metrics_.descent; }
  double getLeading() const override { return metrics_.leading; }
  double getCapHeight() const override { return metrics_.capHeight; }
  IFontPainter* getPainter() override { return this; }

  void drawString(CDrawContext* context, const char* utf8, const CPoint& baseline,
                  bool antialias = true) override;
  CCoord getStringWidth(CDrawContext* context, const char* utf8, bool antialias = true) override;

  // Metrics of a FreeType face at `size` pixels per em.
  static Metrics measure(FT_Face face, CCoord size);
  // A cairo face over a FreeType face made from memory that must outlive it;
  // bold and oblique are synthesised when asked. Null on failure.
  static CairoFontFace faceFromMemory(const uint8_t* data, size_t size, bool bold, bool italic,
                                      Metrics* unitMetrics);
  // Draws or measures with any cairo face.
  static void show(CairoDrawContext* context, cairo_font_face_t* face, CCoord size,
                   const char* utf8, const CPoint& deviceOrigin, bool antialias);
  static CCoord width(cairo_font_face_t* face, CCoord size, const char* utf8);

 private:
  CairoFontFace face_;
  CCoord size_;
  Metrics metrics_;
};
