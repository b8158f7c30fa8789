#include "gui/toolkit/cairo/CairoBitmap.h"

#include <cstring>
#include <utility>

namespace {

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

cairo_status_t readChunk(void* closure, unsigned char* out, unsigned int length) {
  auto* reader = static_cast<Reader*>(closure);
  if (reader->size - reader->pos < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, reader->data + reader->pos, length);
  reader->pos += length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

namespace {

CairoSurface decodePNG(const uint8_t* data, size_t size) {
  if (data == nullptr || size == 0) return nullptr;
  Reader reader{data, size, 0};
  CairoSurface surface(cairo_image_surface_create_from_png_stream(readChunk, &reader));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return surface;
}

}  // namespace

cairo_surface_t* CairoBitmap::surfaceFor(double scale) {
  if (scale <= 1 || finerData_ == nullptr) return surface_.get();
  std::call_once(finerDecoded_, [this] {
    CairoSurface finer = decodePNG(finerData_, finerSize_);
    // Only a picture of exactly twice the size is the same picture.
    if (finer == nullptr || cairo_image_surface_get_width(finer.get()) != 2 * getWidth() ||
        cairo_image_surface_get_height(finer.get()) != 2 * getHeight())
      return;
    cairo_surface_set_device_scale(finer.get(), 2, 2);
    finer_ = std::move(finer);
  });
  return finer_ != nullptr ? finer_.get() : surface_.get();
}

IPlatformBitmap* IPlatformBitmap::createFromPNG(const uint8_t* data, size_t size) {
  CairoSurface surface = decodePNG(data, size);
  return surface != nullptr ? new CairoBitmap(std::move(surface)) : nullptr;
}
