#include "tests/gui/editor/EditorScreenshots.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "gui/editor/TemepleteEditor.h"
#include "gui/meters/BackPanel.h"
#include "gui/meters/CZTKMeterFULLPANEL.h"
#include "platform/Registry.h"

namespace screenshots {

std::vector<Picture> render(const EditorScene::Tone& tone) {
  // The meter defaults of this run stay out of the user's store.
  char store[] = "/tmp/morvane-screenshots-XXXXXX";
  if (mkdtemp(store) != nullptr) registry::setStoreRoot(store);
  EditorScene scene(tone);
  if (!scene.open()) return {};
  auto layout = [&](float meter, float strips, float filters, float label) {
    scene.set(3, meter);
    scene.set(6, strips);
    scene.set(7, filters);
    scene.set(15, label);
    scene.play(100);
  };
  std::vector<Picture> pictures;
  layout(0.0f, 1, 1, 1);
  pictures.push_back({"editor-vu.png", scene.render()});
  // As a 200 % screen shows it.
  pictures.push_back({"editor-vu-200.png", scene.render(2)});
  layout(0.5f, 1, 0, 0);
  pictures.push_back({"editor-rms.png", scene.render()});
  layout(1.0f, 1, 0, 0);
  pictures.push_back({"editor-ppm.png", scene.render()});
  layout(0.0f, 1, 1, 1);
  BackPanel* back = scene.editor()->panel(MeterType::kVU)->getBackPanel();
  if (back != nullptr) {
    back->show();
    scene.idle();
    pictures.push_back({"editor-vu-back-panel.png", scene.render()});
    back->hide();
  }
  return pictures;
}

namespace {

constexpr int kAntialiasing = 64;  // levels a rasteriser may differ by
constexpr int kBlock = 16;

// `p` of `a` has no pixel within one pixel of it in `b` that is close.
bool stray(const Image& a, const Image& b, int32_t x, int32_t y) {
  const uint8_t* p = a.at(x, y);
  for (int32_t dy = -1; dy <= 1; ++dy) {
    for (int32_t dx = -1; dx <= 1; ++dx) {
      const int32_t qx = x + dx;
      const int32_t qy = y + dy;
      if (qx < 0 || qy < 0 || qx >= b.width || qy >= b.height) continue;
      const uint8_t* q = b.at(qx, qy);
      int delta = 0;
      for (int c = 0; c < 3; ++c) delta = std::max(delta, std::abs(p[c] - q[c]));
      if (delta <= kAntialiasing) return false;
    }
  }
  return true;
}

}  // namespace

Difference compare(const Image& a, const Image& b) {
  Difference d;
  if (a.width != b.width || a.height != b.height || a.empty() || b.empty()) {
    d.sameSize = false;
    return d;
  }
  std::map<int32_t, int32_t> blocks;
  for (int32_t y = 0; y < a.height; ++y) {
    for (int32_t x = 0; x < a.width; ++x) {
      // Either way round: a line that vanished and one that appeared.
      if (!stray(a, b, x, y) && !stray(b, a, x, y)) continue;
      ++d.pixels;
      const int32_t block = (y / kBlock) * (a.width / kBlock + 1) + x / kBlock;
      d.worstBlock = std::max(d.worstBlock, ++blocks[block]);
    }
  }
  return d;
}

bool looksTheSame(const Difference& d) { return d.sameSize && d.worstBlock <= 4 && d.pixels <= 40; }

bool writePNG(const std::string& path, const Image& image) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
  const int stride = cairo_image_surface_get_stride(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  for (int32_t y = 0; y < image.height; ++y) {
    for (int32_t x = 0; x < image.width; ++x) {
      const uint8_t* p = image.at(x, y);
      reinterpret_cast<uint32_t*>(data + y * stride)[x] =
          (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2];
    }
  }
  cairo_surface_mark_dirty(s);
  const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

}  // namespace screenshots
