// The typefaces painted into the bitmaps, loaded once from Debian's font
// packages (fonts-liberation) by file path.
#pragma once

#include <cairo.h>

#include <string>

class FontSet {
 public:
  enum Face { kSans, kSansBold, kNarrow, kNarrowBold, kFaceCount };

  // Loads every face from directory `dir`; false (with a message on stderr)
  // when a file is missing.
  static bool load(const std::string& dir);
  static cairo_font_face_t* face(Face f);
};
