#include "tools/artgen/FontSet.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

namespace {

const char* const kFiles[FontSet::kFaceCount] = {
    "LiberationSans-Regular.ttf",
    "LiberationSans-Bold.ttf",
    "LiberationSansNarrow-Regular.ttf",
    "LiberationSansNarrow-Bold.ttf",
};

FT_Library library = nullptr;
cairo_font_face_t* faces[FontSet::kFaceCount] = {};

}  // namespace

bool FontSet::load(const std::string& dir) {
  if (!library && FT_Init_FreeType(&library) != 0) return false;
  for (int i = 0; i < kFaceCount; ++i) {
    if (faces[i]) continue;
    const std::string path = dir + "/" + kFiles[i];
    FT_Face ft = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &ft) != 0) {
      std::fprintf(stderr, "artgen: cannot load font %s\n", path.c_str());
      return false;
    }
    // The FreeType face lives as long as the process: the cairo face keeps using it.
    faces[i] = cairo_ft_font_face_create_for_ft_face(ft, 0);
  }
  return true;
}

cairo_font_face_t* FontSet::face(Face f) { return faces[f]; }
