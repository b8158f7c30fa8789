#include "gui/toolkit/cairo/CairoBitmap.h"

#include <cmath>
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

namespace {

CairoSurface decodePNG(const uint8_t* data, size_t size) {
  if (data == nullptr || size == 0) return nullptr;
  Reader reader{data, size, 0};
  CairoSurface surface(cairo_image_surface_create_from_png_stream(readChunk, &reader));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return withoutAlphaIfOpaque(std::move(surface));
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

CairoSurface CairoBitmap::resampledFor(double scale, double phaseX, double phaseY) {
  cairo_surface_t* source = surfaceFor(scale);
  double sx = 1;
  double sy = 1;
  cairo_surface_get_device_scale(source, &sx, &sy);
  if (sx == scale || !(scale > 0)) return nullptr;
  std::lock_guard<std::mutex> lock(resampledLock_);
  for (const Resampled& r : resampled_)
    if (r.surface != nullptr && r.scale == scale && r.phaseX == phaseX && r.phaseY == phaseY)
      return CairoSurface(cairo_surface_reference(r.surface.get()));
  const int width = static_cast<int>(std::ceil(getWidth() * scale + phaseX));
  const int height = static_cast<int>(std::ceil(getHeight() * scale + phaseY));
  CairoSurface out(
      cairo_image_surface_create(cairo_image_surface_get_format(source), width, height));
  if (cairo_surface_status(out.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  {
    CairoContext cr(cairo_create(out.get()));
    cairo_translate(cr.get(), phaseX, phaseY);
    cairo_scale(cr.get(), scale, scale);
    cairo_set_source_surface(cr.get(), source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
    // The edge pixels keep their colour instead of fading into nothing.
    cairo_pattern_set_extend(cairo_get_source(cr.get()), CAIRO_EXTEND_PAD);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr.get());
  }
  cairo_surface_flush(out.get());
  Resampled& slot = resampled_[resampledNext_];
  resampledNext_ = (resampledNext_ + 1) % kResampled;
  slot.scale = scale;
  slot.phaseX = phaseX;
  slot.phaseY = phaseY;
  slot.surface = std::move(out);
  return CairoSurface(cairo_surface_reference(slot.surface.get()));
}

bool CairoBitmap::pixelsFor(double scale, BitmapPixels* out) {
  cairo_surface_t* s = surfaceFor(scale);
  const cairo_format_t format = cairo_image_surface_get_format(s);
  // Cairo's 32-bit formats are native-endian words: BGRA bytes here.
  if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return false;
  double sx = 1;
  double sy = 1;
  cairo_surface_get_device_scale(s, &sx, &sy);
  out->data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
  out->width = cairo_image_surface_get_width(s);
  out->height = cairo_image_surface_get_height(s);
  out->stride = cairo_image_surface_get_stride(s) / 4;
  out->fineness = static_cast<int32_t>(sx);
  out->opaque = format == CAIRO_FORMAT_RGB24;
  return out->data != nullptr;
}

IPlatformBitmap* IPlatformBitmap::createFromPNG(const uint8_t* data, size_t size) {
  CairoSurface surface = decodePNG(data, size);
  return surface != nullptr ? new CairoBitmap(std::move(surface)) : nullptr;
}
