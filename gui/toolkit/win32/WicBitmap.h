#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "gui/toolkit/IPlatformBitmap.h"
#include "gui/toolkit/win32/ComPtr.h"

struct ID2D1Bitmap;
struct ID2D1RenderTarget;
struct IWICBitmap;

// A decoded PNG as a WIC bitmap in premultiplied BGRA, with the Direct2D
// bitmap made from it for the render target last drawn into, and its
// twice-as-fine version where there is one.
class WicBitmap : public IPlatformBitmap {
 public:
  WicBitmap(ComPtr<IWICBitmap> bitmap, int32_t width, int32_t height);
  ~WicBitmap() override;
  WicBitmap(const WicBitmap&) = delete;
  WicBitmap& operator=(const WicBitmap&) = delete;

  int32_t getWidth() const override { return width_; }
  int32_t getHeight() const override { return height_; }
  void setFinerPNG(const uint8_t* data, size_t size) override {
    finerData_ = data;
    finerSize_ = size;
  }
  // The finer version for drawing at `scale` device pixels per pixel above
  // 1, else this bitmap.
  WicBitmap* versionFor(double scale);
  // `targetSerial` tells render targets apart (addresses may be reused).
  ID2D1Bitmap* bitmapFor(ID2D1RenderTarget* target, uint64_t targetSerial);
  // Copied out of the WIC bitmap when first asked for, then kept.
  bool pixelsFor(double scale, BitmapPixels* out) override;

 private:
  ComPtr<IWICBitmap> wic_;
  int32_t width_;
  int32_t height_;
  ComPtr<ID2D1Bitmap> d2d_;
  uint64_t d2dSerial_ = 0;
  const uint8_t* finerData_ = nullptr;
  size_t finerSize_ = 0;
  // Shared through the bitmap cache by editors that may idle on threads of their own.
  std::once_flag finerDecoded_;
  std::unique_ptr<WicBitmap> finer_;
  std::once_flag copied_;
  std::vector<uint32_t> pixels_;
  bool opaque_ = false;
};
