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

IPlatformBitmap* IPlatformBitmap::createFromPNG(const uint8_t* data, size_t size) {
  if (data == nullptr || size == 0) return nullptr;
  Reader reader{data, size, 0};
  CairoSurface surface(cairo_image_surface_create_from_png_stream(readChunk, &reader));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return new CairoBitmap(std::move(surface));
}
