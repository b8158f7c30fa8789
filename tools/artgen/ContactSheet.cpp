#include "tools/artgen/ContactSheet.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/artgen/Canvas.h"
#include "tools/artgen/Catalogue.h"

namespace {

constexpr int kSheetWidth = 1240;
constexpr int kGap = 14;
constexpr int kCaption = 14;
// Filmstrips taller than this are shown in columns of frames.
constexpr int kMaxTall = 260;

struct Tile {
  const Catalogue::Entry* entry;
  cairo_surface_t* image;
  int columns, rows;  // frame grid for tall filmstrips
  int width, height;
  int x, y;
};

}  // namespace

bool ContactSheet::write(const std::string& bitmapDir, const std::string& outPath) {
  std::vector<Tile> tiles;
  bool ok = true;
  for (const Catalogue::Entry* e = Catalogue::begin(); e != Catalogue::end(); ++e) {
    const std::string path = bitmapDir + "/" + std::to_string(e->id) + ".png";
    cairo_surface_t* img = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
      std::fprintf(stderr, "artgen: cannot read %s\n", path.c_str());
      cairo_surface_destroy(img);
      ok = false;
      continue;
    }
    Tile t{e, img, 1, e->frames, e->width, e->height, 0, 0};
    if (e->height > kMaxTall && e->frames > 1) {
      const int fh = e->height / e->frames;
      t.rows = std::max(1, kMaxTall / fh);
      t.columns = (e->frames + t.rows - 1) / t.rows;
      t.width = t.columns * (e->width + 2);
      t.height = t.rows * fh;
    }
    tiles.push_back(t);
  }
  // Shelf packing in catalogue order.
  int x = kGap, y = kGap, shelf = 0;
  for (Tile& t : tiles) {
    if (x + std::max(t.width, 110) + kGap > kSheetWidth) {
      x = kGap;
      y += shelf + kCaption + kGap;
      shelf = 0;
    }
    t.x = x;
    t.y = y;
    x += std::max(t.width, 110) + kGap;
    shelf = std::max(shelf, t.height);
  }
  const int height = y + shelf + kCaption + kGap;
  Canvas sheet(kSheetWidth, height);
  sheet.fillRect(0, 0, kSheetWidth, height, rgb(96, 96, 100));
  for (Tile& t : tiles) {
    for (int cy = 0; cy < t.height; cy += 8)
      for (int cx = 0; cx < t.width; cx += 8)
        if (((cx + cy) / 8) % 2)
          sheet.fillRect(t.x + cx, t.y + cy, std::min(8, t.width - cx), std::min(8, t.height - cy),
                         rgb(150, 150, 154));
    const int fh = t.entry->height / t.entry->frames;
    cairo_t* cr = sheet.cr();
    for (int f = 0; f < t.entry->frames; ++f) {
      if (t.columns == 1 && f > 0) break;
      const int col = t.columns == 1 ? 0 : f / t.rows, row = t.columns == 1 ? 0 : f % t.rows;
      const int dx = t.x + col * (t.entry->width + 2), dy = t.y + row * fh;
      const int h = t.columns == 1 ? t.entry->height : fh;
      cairo_save(cr);
      cairo_rectangle(cr, dx, dy, t.entry->width, h);
      cairo_clip(cr);
      cairo_set_source_surface(cr, t.image, dx, dy - (t.columns == 1 ? 0 : f * fh));
      cairo_paint(cr);
      cairo_restore(cr);
    }
    const std::string caption =
        std::to_string(t.entry->id) + "  " + std::to_string(t.entry->width) + "x" +
        std::to_string(t.entry->height) +
        (t.entry->frames > 1 ? "  /" + std::to_string(t.entry->frames) : "");
    sheet.text(caption, t.x, t.y + t.height + 7, 9, FontSet::kSansBold, rgb(255, 255, 255),
               Canvas::kLeft);
    cairo_surface_destroy(t.image);
  }
  return ok && sheet.writePng(outPath);
}
