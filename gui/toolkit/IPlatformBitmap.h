#pragma once

#include <cstddef>
#include <cstdint>

// Decoded pixels as a software renderer reads them: premultiplied BGRA words
// (blue in the low byte), rows `stride` words apart.
struct BitmapPixels {
  const uint32_t* data = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 0;
  // Pixels per pixel of the bitmap's own size: 2 for the finer version.
  int32_t fineness = 1;
  // Every alpha is 255: copied rather than blended.
  bool opaque = false;
};

// A decoded image held by the drawing back end.
class IPlatformBitmap {
 public:
  virtual ~IPlatformBitmap() = default;
  virtual int32_t getWidth() const = 0;
  virtual int32_t getHeight() const = 0;
  // A PNG of the same picture at twice the resolution, decoded when first
  // drawn at a scale above 1; the data must outlive the bitmap. Back ends
  // that do not scale ignore it.
  virtual void setFinerPNG(const uint8_t* data, size_t size) {}
  // The pixels to draw at `scale` device pixels per pixel (the finer
  // version's above 1, where there is one); false when the back end keeps
  // none a software renderer can read. Kept as long as the bitmap.
  virtual bool pixelsFor(double scale, BitmapPixels* out) { return false; }
  // Whether every pixel drawn at `scale` is opaque: what lies under it need
  // not be painted. Back ends that cannot tell say no.
  virtual bool isOpaque(double scale) { return false; }

  // Null when the data is not a PNG the back end can decode.
  static IPlatformBitmap* createFromPNG(const uint8_t* data, size_t size);
};
