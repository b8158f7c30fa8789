// artgen: paints every bitmap of the skin.
//   artgen --fonts DIR --out DIR          write <id>.png for every bitmap
//   artgen --fonts DIR --check DIR        repaint and compare with <id>.png files
//   artgen --fonts DIR --sheet DIR OUT    contact sheet of the bitmaps in DIR
#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/artgen/Canvas.h"
#include "tools/artgen/Catalogue.h"
#include "tools/artgen/ContactSheet.h"
#include "tools/artgen/FontSet.h"
#include "tools/artgen/ImageCompare.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: artgen [--fonts DIR] (--out DIR | --check DIR | --sheet DIR OUT.png)\n");
  return 2;
}

void paint(const Catalogue::Entry& e, Canvas& c) {
  e.paint(c);
  cairo_surface_flush(c.surface());
}

// Every bitmap at 1x in DIR and at 2x in DIR/2x, for screens drawn at a scale.
constexpr int kScales[] = {1, 2};

std::string pathOf(const std::string& dir, int id, int scale) {
  return dir + (scale == 1 ? "" : "/" + std::to_string(scale) + "x") + "/" + std::to_string(id) +
         ".png";
}

int writeAll(const std::string& dir) {
  int failures = 0;
  std::error_code error;
  std::filesystem::create_directories(dir + "/2x", error);
  for (const int scale : kScales) {
    for (const Catalogue::Entry* e = Catalogue::begin(); e != Catalogue::end(); ++e) {
      Canvas c(e->width, e->height, scale);
      paint(*e, c);
      const std::string path = pathOf(dir, e->id, scale);
      if (!c.writePng(path)) {
        std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
        ++failures;
      }
    }
  }
  std::printf("artgen: %zu bitmaps at 1x and 2x written to %s\n", Catalogue::size(), dir.c_str());
  return failures ? 1 : 0;
}

int checkAll(const std::string& dir) {
  int failures = 0;
  for (const int scale : kScales)
    for (const Catalogue::Entry* e = Catalogue::begin(); e != Catalogue::end(); ++e) {
      Canvas c(e->width, e->height, scale);
      paint(*e, c);
      const std::string path = pathOf(dir, e->id, scale);
      cairo_surface_t* committed = cairo_image_surface_create_from_png(path.c_str());
      if (cairo_surface_status(committed) != CAIRO_STATUS_SUCCESS) {
        std::printf("%d: cannot read %s\n", e->id, path.c_str());
        ++failures;
      } else {
        const ImageCompare::Result r = ImageCompare::compare(c.surface(), committed);
        if (!ImageCompare::acceptable(r)) {
          std::printf("%d: repainted bitmap differs from %s: %s\n", e->id, path.c_str(),
                      ImageCompare::describe(r).c_str());
          ++failures;
        }
      }
      cairo_surface_destroy(committed);
    }
  std::printf("%zu passed, %d failed\n", 2 * Catalogue::size() - failures, failures);
  return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string fonts = MORVANE_ARTGEN_FONT_DIR;
  int i = 1;
  if (i + 1 < argc && std::strcmp(argv[i], "--fonts") == 0) {
    fonts = argv[i + 1];
    i += 2;
  }
  if (i + 1 >= argc) return usage();
  if (!FontSet::load(fonts)) return 1;
  const std::string mode = argv[i];
  if (mode == "--out" && i + 2 == argc) return writeAll(argv[i + 1]);
  if (mode == "--check" && i + 2 == argc) return checkAll(argv[i + 1]);
  if (mode == "--sheet" && i + 3 == argc)
    return ContactSheet::write(argv[i + 1], argv[i + 2]) ? 0 : 1;
  return usage();
}
