// editor_contact_sheet OUT.png: what the plug-in's window looks like, one
// picture per meter and strip layout, the back panels, and the tape label
// being written, rendered from the real editor fed with a test tone. Starts
// an X server of its own when DISPLAY is not set.
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "gui/editor/TemepleteEditor.h"
#include "gui/meters/BackPanel.h"
#include "gui/meters/CZTKMeterFULLPANEL.h"
#include "gui/toolkit/CFrame.h"
#include "platform/Registry.h"
#include "tests/gui/ImageCompare.h"
#include "tests/gui/TestDisplay.h"
#include "tests/gui/editor/EditorScene.h"

namespace {

struct Cell {
  std::string caption;
  Image image;
};

class Sheet {
 public:
  static constexpr int kColumns = 3;
  static constexpr int kGap = 16;
  static constexpr int kCaption = 22;
  static constexpr int kCellWidth = 586;
  static constexpr int kRowHeight = 261 + kCaption + kGap;
  // The editor drawn at a scale spans the whole row and as many rows as it needs.
  static constexpr int kSheetWidth = kGap + kColumns * (kCellWidth + kGap);

  void add(Cell cell) { cells_.push_back(std::move(cell)); }

  bool write(const char* path) const {
    int height = kGap;
    std::vector<std::pair<double, double>> at;
    for (size_t i = 0, column = 0; i < cells_.size(); ++i) {
      const bool wide = cells_[i].image.width > kCellWidth;
      if (wide && column != 0) {
        height += kRowHeight;
        column = 0;
      }
      at.emplace_back(kGap + static_cast<double>(column) * (kCellWidth + kGap), height);
      if (wide) {
        height += cells_[i].image.height + kCaption + kGap;
      } else if (++column == kColumns || i + 1 == cells_.size()) {
        height += kRowHeight;
        column = 0;
      }
    }
    const int width = kSheetWidth;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.16, 0.16, 0.17);
    cairo_paint(cr);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 14);
    for (size_t i = 0; i < cells_.size(); ++i) {
      const double x = at[i].first;
      const double y = at[i].second;
      cairo_set_source_rgb(cr, 0.9, 0.9, 0.88);
      cairo_move_to(cr, x, y + 15);
      cairo_show_text(cr, cells_[i].caption.c_str());
      cairo_surface_t* cell = surfaceOf(cells_[i].image);
      cairo_set_source_surface(cr, cell, x, y + kCaption);
      cairo_paint(cr);
      cairo_surface_destroy(cell);
    }
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(sheet, path) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    return ok;
  }

 private:
  static cairo_surface_t* surfaceOf(const Image& image) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const uint8_t* p = image.at(x, y);
        auto* out = reinterpret_cast<uint32_t*>(data + y * stride) + x;
        *out = (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2];
      }
    }
    cairo_surface_mark_dirty(s);
    return s;
  }

  std::vector<Cell> cells_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: editor_contact_sheet OUT.png\n");
    return 2;
  }
  if (std::getenv("DISPLAY") == nullptr && !TestDisplay::start()) {
    std::fprintf(stderr, "editor_contact_sheet: no X display and no Xvfb\n");
    return 1;
  }
  // The meter defaults of this run stay out of the user's store.
  char store[] = "/tmp/morvane-sheet-XXXXXX";
  if (mkdtemp(store) != nullptr) registry::setStoreRoot(store);

  // A tone near the VU meter's reference (-18 dBFS RMS on the left, 5 dB
  // lower on the right), a second of it before each picture.
  EditorScene scene({44100.0, 1000.0, 0.178, 0.1, 0.0});
  if (!scene.open()) {
    std::fprintf(stderr, "editor_contact_sheet: the editor did not open\n");
    return 1;
  }
  Sheet sheet;
  const char* meters[] = {"VU", "RMS", "PPM"};
  const struct {
    float strips, filters, label;
    const char* name;
  } layouts[] = {
      {0, 0, 0, "strips hidden"},      {1, 0, 0, "strips collapsed"}, {1, 0, 1, "label strip open"},
      {1, 1, 0, "filters strip open"}, {1, 1, 1, "both strips open"},
  };
  for (const auto& layout : layouts) {
    for (int m = 0; m < 3; ++m) {
      scene.set(3, m * 0.5f);
      scene.set(6, layout.strips);
      scene.set(7, layout.filters);
      scene.set(15, layout.label);
      scene.play(100);
      const Image image = scene.render();
      sheet.add({std::string(meters[m]) + " - " + layout.name + " (586 x " +
                     std::to_string(image.height) + ")",
                 image});
    }
  }
  // The VU meter with both strips open, drawn as a 1.5x and a 2x screen shows it.
  scene.set(3, 0.0f);
  for (int i : {6, 7, 15}) scene.set(i, 1.0f);
  scene.play(100);
  for (double s : {1.5, 2.0}) {
    const Image image = scene.render(s);
    sheet.add({"VU - both strips open at " + std::to_string(static_cast<int>(s * 100)) + " % (" +
                   std::to_string(image.width) + " x " + std::to_string(image.height) + ")",
               image});
  }
  for (int m = 0; m < 3; ++m) {
    scene.set(3, m * 0.5f);
    scene.play(100);
    BackPanel* back = scene.editor()->panel(kMeterTypes[m])->getBackPanel();
    if (back == nullptr) continue;
    back->show();
    scene.idle();
    sheet.add({std::string(meters[m]) + " - back panel of options", scene.render()});
    back->hide();
  }
  // The tape label being written: its edit box is a window of its own, so
  // this one is the screen's picture.
  scene.set(3, 0.0f);
  scene.set(7, 0.0f);
  scene.set(15, 1.0f);
  scene.play(100);
  CPoint onLabel(270, 200);
  scene.editor()->getFrame()->platformOnMouseDown(onLabel, CButtonState(kLButton));
  CPoint up(270, 200);
  scene.editor()->getFrame()->platformOnMouseUp(up, CButtonState(kLButton));
  for (int i = 0; i < 20; ++i) scene.idle();
  sheet.add({"VU - tape label being written", scene.capture()});

  if (!sheet.write(argv[1])) {
    std::fprintf(stderr, "editor_contact_sheet: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
