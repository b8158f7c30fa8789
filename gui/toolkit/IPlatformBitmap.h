#pragma once

#include <cstddef>
#include <cstdint>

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
  // Whether every pixel drawn at `scale` is opaque: what lies under it need
  // not be painted. Back ends that cannot tell say no.
  virtual bool isOpaque(double scale) { return false; }

  // Null when the data is not a PNG the back end can decode.
  static IPlatformBitmap* createFromPNG(const uint8_t* data, size_t size);
};
