/*
 * Finds system fonts through fontconfig, opens them with FreeType and wraps them as cairo faces,
 * synthesising bold or oblique where the chosen file lacks them. Each name and style is looked up
 * once and kept with its metrics at one pixel per em; a font at any size scales those metrics
 * linearly, which holds because text is laid out unhinted. Drawing and measuring go through static
 * helpers that also serve faces loaded from memory.
 */
#include "gui/toolkit/cairo/CairoFont.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>

#include "gui/toolkit/CFontDesc.h"
#include "gui/toolkit/cairo/CairoDrawContext.h"

namespace {

// Never done: faces of it stay in cairo's caches to the end of the process.
FT_Library freeType() {
  // A function-local static is initialised once even with several threads; a failed init leaves it
  // null, and every caller checks for that.
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    return lib;
  }();
  return library;
}

// Lets the FreeType face be freed automatically if wrapping fails before cairo takes it over.
struct DoneFace {
  void operator()(FT_FaceRec_* face) const { FT_Done_Face(face); }
};
using FreeTypeFace = std::unique_ptr<FT_FaceRec_, DoneFace>;

// Only the address of this key matters to cairo; its contents are never read.
cairo_user_data_key_t gFaceKey;

void doneFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

// The cairo face takes the FreeType face over and frees it when it goes.
CairoFontFace wrapFace(FreeTypeFace ftFace, bool bold, bool italic) {
  CairoFontFace face(cairo_ft_font_face_create_for_ft_face(ftFace.get(), 0));
  // On failure the FreeType face is still owned by ftFace and freed on return, and the cairo face
  // is destroyed by its owner.
  if (cairo_font_face_set_user_data(face.get(), &gFaceKey, ftFace.get(), doneFace) !=
      CAIRO_STATUS_SUCCESS)
    return nullptr;
  const FT_Face owned = ftFace.release();
  unsigned int synth = 0;
  // Synthesis only where the file lacks the style: asking for bold and getting a regular file
  // gives synthetic bold, a real bold file is drawn as it is.
  if (bold && !(owned->style_flags & FT_STYLE_FLAG_BOLD)) synth |= CAIRO_FT_SYNTHESIZE_BOLD;
  if (italic && !(owned->style_flags & FT_STYLE_FLAG_ITALIC)) synth |= CAIRO_FT_SYNTHESIZE_OBLIQUE;
  if (synth != 0) cairo_ft_font_face_set_synthesize(face.get(), synth);
  return face;
}

CairoFontOptions textOptions(bool antialias) {
  CairoFontOptions options(cairo_font_options_create());
  cairo_font_options_set_antialias(options.get(),
                                   antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
  // Unhinted outlines and metrics: widths then scale with the size exactly.
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  return options;
}

struct SystemFace {
  cairo_font_face_t* face = nullptr;  // the cache's reference, kept to the end
  CairoFont::Metrics unit;            // at one pixel per em
};

SystemFace findSystemFace(const std::string& name, bool bold, bool italic) {
  // UI thread only in practice; the lock keeps tests on worker threads safe.
  static std::mutex mutex;
  // Allocated and never freed, so the cached faces stay valid even while static objects are
  // destroyed at exit.
  static auto* cache = new std::map<std::tuple<std::string, bool, bool>, SystemFace>();
  std::lock_guard<std::mutex> lock(mutex);
  auto key = std::make_tuple(name, bold, italic);
  auto it = cache->find(key);
  // A failed lookup is cached too, with a null face, so a missing font is not searched for again.
  if (it != cache->end()) return it->second;

  SystemFace found;
  // The name is parsed as a fontconfig pattern; weight and slant are then added before the
  // defaults are filled in and the closest installed font chosen.
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
  if (pattern != nullptr && freeType() != nullptr) {
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* file = nullptr;
    int index = 0;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      // The index picks a face within a font collection file; it stays 0 when the pattern has
      // none.
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      FT_Face ftFace = nullptr;
      if (FT_New_Face(freeType(), reinterpret_cast<const char*>(file), index, &ftFace) == 0) {
        // Measured at one pixel per em so any size is a multiplication away.
        found.unit = CairoFont::measure(ftFace, 1.0);
        found.face = wrapFace(FreeTypeFace(ftFace), bold, italic).release();
      }
    }
    if (match != nullptr) FcPatternDestroy(match);
  }
  if (pattern != nullptr) FcPatternDestroy(pattern);
  (*cache)[key] = found;
  return found;
}

// Linear scaling: a unit ascent of 0.9 at size 12 gives 10.8.
CairoFont::Metrics scaled(const CairoFont::Metrics& unit, CCoord size) {
  CairoFont::Metrics m;
  m.ascent = unit.ascent * size;
  m.descent = unit.descent * size;
  m.leading = unit.leading * size;
  m.capHeight = unit.capHeight * size;
  m.layoutAscent = unit.layoutAscent * size;
  return m;
}

}  // namespace

IPlatformFont* IPlatformFont::create(const char* name, CCoord size, int32_t style) {
  // Null for a missing name, a size of zero or less, or a font that could not be found.
  if (name == nullptr || size <= 0) return nullptr;
  const SystemFace face =
      findSystemFace(name, (style & kBoldFace) != 0, (style & kItalicFace) != 0);
  if (face.face == nullptr) return nullptr;
  // The cache keeps its own reference; the new font takes one more.
  return new CairoFont(CairoFontFace(cairo_font_face_reference(face.face)), size,
                       scaled(face.unit, size));
}

CairoFont::CairoFont(CairoFontFace face, CCoord size, const Metrics& metrics)
    : face_(std::move(face)), size_(size), metrics_(metrics) {}

CairoFont::Metrics CairoFont::measure(FT_Face face, CCoord size) {
  Metrics m;
  // A face with no units per em cannot be scaled, so all metrics stay 0.
  if (face == nullptr || face->units_per_EM == 0) return m;
  const double scale = size / face->units_per_EM;
  m.ascent = face->ascender * scale;
  // FreeType's descender is negative, so it is negated to give a positive descent.
  m.descent = -face->descender * scale;
  // Line gap in font units: height minus the ascender-to-descender span, never below 0. With 1000
  // units per em, ascender 800, descender -200 and height 1150, the leading at size 1 is 0.15.
  const double leading = face->height - (face->ascender - face->descender);
  m.leading = leading > 0 ? leading * scale : 0;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // The OS/2 cap height exists only from table version 2; otherwise the top of the unscaled 'H'
  // glyph stands in, scaled the same way.
  if (os2 != nullptr && os2->version >= 2 && os2->sCapHeight > 0) {
    m.capHeight = os2->sCapHeight * scale;
  } else if (FT_Load_Char(face, 'H', FT_LOAD_NO_SCALE) == 0) {
    m.capHeight = face->glyph->metrics.horiBearingY * scale;
  }
  if (os2 == nullptr) {
    m.layoutAscent = m.ascent;
  } else if (os2->fsSelection & (1 << 7)) {
    m.layoutAscent = os2->sTypoAscender * scale;
  } else {
    m.layoutAscent = os2->usWinAscent * scale;
  }
  return m;
}

CairoFontFace CairoFont::faceFromMemory(const uint8_t* data, size_t size, bool bold, bool italic,
                                        Metrics* unitMetrics) {
  if (data == nullptr || size == 0 || freeType() == nullptr) return nullptr;
  FT_Face ftFace = nullptr;
  if (FT_New_Memory_Face(freeType(), data, static_cast<FT_Long>(size), 0, &ftFace) != 0)
    return nullptr;
  // Unit metrics are measured before the face is handed to cairo.
  if (unitMetrics != nullptr) *unitMetrics = measure(ftFace, 1.0);
  return wrapFace(FreeTypeFace(ftFace), bold, italic);
}

void CairoFont::show(CairoDrawContext* context, cairo_font_face_t* face, CCoord size,
                     const char* utf8, const CPoint& deviceOrigin, bool antialias) {
  cairo_t* cr = context->getCairo();
  // Save and restore keep the font, its options and the colour from leaking into later drawing on
  // the same context.
  cairo_save(cr);
  cairo_set_font_options(cr, textOptions(antialias).get());
  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, size);
  context->setSourceColor(context->getFontColor());
  cairo_new_path(cr);
  // The origin is in the context's user coordinates, so the context's scale applies to the text as
  // it does to lines.
  cairo_move_to(cr, deviceOrigin.x, deviceOrigin.y);
  cairo_show_text(cr, utf8);
  cairo_restore(cr);
}

CCoord CairoFont::width(cairo_font_face_t* face, CCoord size, const char* utf8) {
  if (utf8 == nullptr || *utf8 == '\0') return 0;
  cairo_matrix_t matrix, identity;
  // An identity device transform gives the advance in the same units as the size, independent of
  // any context.
  cairo_matrix_init_scale(&matrix, size, size);
  cairo_matrix_init_identity(&identity);
  const CairoScaledFont font(
      cairo_scaled_font_create(face, &matrix, &identity, textOptions(true).get()));
  cairo_text_extents_t extents{};
  cairo_scaled_font_text_extents(font.get(), utf8, &extents);
  // The advance, not the ink width: where the next string would start.
  return extents.x_advance;
}

void CairoFont::drawString(CDrawContext* context, const char* utf8, const CPoint& baseline,
                           bool antialias) {
  auto* cairo = dynamic_cast<CairoDrawContext*>(context);
  if (cairo == nullptr || utf8 == nullptr || *utf8 == '\0') return;
  CPoint origin(baseline);
  // The baseline is relative to the context's offset, which show does not apply itself.
  origin.offset(context->getOffset().x, context->getOffset().y);
  show(cairo, face_.get(), size_, utf8, origin, antialias);
}

CCoord CairoFont::getStringWidth(CDrawContext*, const char* utf8, bool) {
  return width(face_.get(), size_, utf8);
}
