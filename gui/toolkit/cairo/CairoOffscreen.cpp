/*
 * Offscreen drawing into a 32-bit premultiplied image surface, read back as straight RGBA or saved
 * as PNG.
 */
#include "gui/toolkit/cairo/CairoOffscreen.h"

#include <cstring>

std::unique_ptr<COffscreenContext> COffscreenContext::create(int32_t width, int32_t height) {
  // Null for any size of zero or less; no surface is made.
  if (width <= 0 || height <= 0) return nullptr;
  return std::make_unique<CairoOffscreen>(width, height);
}

CairoOffscreen::CairoOffscreen(int32_t width, int32_t height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      context_(new CairoDrawContext(surface_.get())) {}

CairoOffscreen::~CairoOffscreen() { context_->forget(); }

bool CairoOffscreen::getPixels(std::vector<uint8_t>* rgba) {
  // Flushed so pixels drawn by cairo are in memory before they are read.
  cairo_surface_flush(surface_.get());
  const int w = getWidth();
  const int h = getHeight();
  const int stride = cairo_image_surface_get_stride(surface_.get());
  const uint8_t* data = cairo_image_surface_get_data(surface_.get());
  rgba->resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t px;
      // A native-order 32-bit read, so alpha is the top byte and red, green and blue follow
      // whatever the machine's byte order.
      std::memcpy(&px, data + y * stride + x * 4, 4);
      const uint32_t a = px >> 24;
      uint8_t* out = rgba->data() + (static_cast<size_t>(y) * w + x) * 4;
      for (int c = 0; c < 3; ++c) {
        const uint32_t v = (px >> (16 - 8 * c)) & 0xFF;
        // Undoes premultiplication with rounding: alpha 128 and stored value 64 give
        // (64·255+64)/128 = 128; a fully transparent pixel gives black.
        out[c] = static_cast<uint8_t>(a == 0 ? 0 : (v * 255 + a / 2) / a);
      }
      out[3] = static_cast<uint8_t>(a);
    }
  }
  return true;
}

bool CairoOffscreen::writePNG(const char* path) {
  cairo_surface_flush(surface_.get());
  return cairo_surface_write_to_png(surface_.get(), path) == CAIRO_STATUS_SUCCESS;
}
