#include "gui/toolkit/cairo/CairoBitmap.h"

#include <cstdint>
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

// The same pixels without an alpha channel when every one is opaque: pixman
// then copies them instead of blending, which is most of a repaint's work.
CairoSurface withoutAlphaIfOpaque(CairoSurface surface) {
  cairo_surface_t* s = surface.get();
  if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) return surface;
  cairo_surface_flush(s);
  const int width = cairo_image_surface_get_width(s);
  const int height = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width; ++x)
      if ((row[x] >> 24) != 0xff) return surface;
  }
  CairoSurface opaque(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  if (cairo_surface_status(opaque.get()) != CAIRO_STATUS_SUCCESS ||
      cairo_image_surface_get_stride(opaque.get()) != stride)
    return surface;
  std::memcpy(cairo_image_surface_get_data(opaque.get()), data,
              static_cast<size_t>(stride) * static_cast<size_t>(height));
  cairo_surface_mark_dirty(opaque.get());
  return opaque;
}

}  // namespace

IPlatformBitmap* IPlatformBitmap::createFromPNG(const uint8_t* data, size_t size) {
  if (data == nullptr || size == 0) return nullptr;
  Reader reader{data, size, 0};
  CairoSurface surface(cairo_image_surface_create_from_png_stream(readChunk, &reader));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return new CairoBitmap(withoutAlphaIfOpaque(std::move(surface)));
}
