/*
 * Decodes PNG data through WIC into premultiplied BGRA bitmaps and serves them in three forms: a
 * Direct2D bitmap for a render target, an optional finer version for scales above 1, and a plain
 * copy of the pixels. createFromPNG and the finer version both go through decodePNG, and pixelsFor
 * copies from whichever bitmap versionFor picks. The finer decode and each bitmap's pixel copy run
 * at most once, guarded by once flags, and their results are kept for the bitmap's life. The
 * Direct2D bitmap is made again whenever a different target serial asks for it.
 */
#include "gui/toolkit/win32/WicBitmap.h"

#include <d2d1.h>
#include <wincodec.h>

#include <cstring>
#include <utility>

#include "gui/toolkit/win32/D2DFactories.h"

namespace {

WicBitmap* decodePNG(const uint8_t* data, size_t size) {
  IWICImagingFactory* wic = D2DFactories::wic();
  // A missing factory, null data or zero bytes gives null at once; any later failing call leaves
  // bitmap empty and also gives null.
  if (wic == nullptr || data == nullptr || size == 0) return nullptr;
  ComPtr<IWICBitmap> bitmap;
  UINT w = 0;
  UINT h = 0;
  {
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICFormatConverter> converter;
    if (SUCCEEDED(wic->CreateStream(stream.put())) &&
        SUCCEEDED(
            stream->InitializeFromMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size))) &&
        SUCCEEDED(wic->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnLoad,
                                               decoder.put())) &&
        SUCCEEDED(decoder->GetFrame(0, frame.put())) &&
        SUCCEEDED(wic->CreateFormatConverter(converter.put())) &&
        SUCCEEDED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA,
                                        WICBitmapDitherTypeNone, nullptr, 0.0,
                                        WICBitmapPaletteTypeCustom)) &&
        SUCCEEDED(
            wic->CreateBitmapFromSource(converter.get(), WICBitmapCacheOnLoad, bitmap.put()))) {
      bitmap->GetSize(&w, &h);
    }
  }
  if (!bitmap) return nullptr;
  return new WicBitmap(std::move(bitmap), static_cast<int32_t>(w), static_cast<int32_t>(h));
}

}  // namespace

IPlatformBitmap* IPlatformBitmap::createFromPNG(const uint8_t* data, size_t size) {
  return decodePNG(data, size);
}

WicBitmap::WicBitmap(ComPtr<IWICBitmap> bitmap, int32_t width, int32_t height)
    : wic_(std::move(bitmap)), width_(width), height_(height) {}

WicBitmap::~WicBitmap() = default;

ID2D1Bitmap* WicBitmap::bitmapFor(ID2D1RenderTarget* target, uint64_t targetSerial) {
  // The cached Direct2D bitmap is reused only for the same serial; a target with a new serial,
  // such as one made again after being lost, gets a new bitmap.
  if (d2d_ && d2dSerial_ == targetSerial) return d2d_.get();
  // On failure null comes back, and since d2d_ is then empty the next call tries again even with
  // the same serial.
  if (FAILED(target->CreateBitmapFromWicBitmap(wic_.get(), nullptr, d2d_.put()))) d2d_.reset();
  d2dSerial_ = targetSerial;
  return d2d_.get();
}

WicBitmap* WicBitmap::versionFor(double scale) {
  // At scale 1 or below, or with no finer data set, the bitmap itself serves.
  if (scale <= 1 || finerData_ == nullptr) return this;
  std::call_once(finerDecoded_, [this] {
    std::unique_ptr<WicBitmap> finer(decodePNG(finerData_, finerSize_));
    // Only a picture of exactly twice the size is the same picture.
    if (finer && finer->getWidth() == 2 * width_ && finer->getHeight() == 2 * height_)
      finer_ = std::move(finer);
  });
  return finer_ ? finer_.get() : this;
}

bool WicBitmap::pixelsFor(double scale, BitmapPixels* out) {
  WicBitmap* version = versionFor(scale);
  std::call_once(version->copied_, [version] {
    const WICRect all{0, 0, version->width_, version->height_};
    ComPtr<IWICBitmapLock> lock;
    UINT stride = 0;
    UINT bytes = 0;
    BYTE* bits = nullptr;
    // An empty size, a failed lock or a stride too short for 4 bytes per pixel leaves pixels_
    // empty, and since the once flag never reruns, this and every later call return false.
    if (version->width_ <= 0 || version->height_ <= 0 ||
        FAILED(version->wic_->Lock(&all, WICBitmapLockRead, lock.put())) ||
        FAILED(lock->GetStride(&stride)) || FAILED(lock->GetDataPointer(&bytes, &bits)) ||
        stride < static_cast<UINT>(version->width_) * 4)
      return;
    const auto w = static_cast<size_t>(version->width_);
    std::vector<uint32_t> pixels(w * static_cast<size_t>(version->height_));
    bool opaque = true;
    for (int32_t y = 0; y < version->height_; ++y) {
      uint32_t* row = pixels.data() + y * w;
      std::memcpy(row, bits + static_cast<size_t>(y) * stride, w * 4);
      // Opaque only if every pixel's top byte, its alpha in this layout, is 0xff.
      for (size_t x = 0; x < w; ++x) opaque = opaque && (row[x] >> 24) == 0xff;
    }
    version->pixels_ = std::move(pixels);
    version->opaque_ = opaque;
  });
  if (version->pixels_.empty()) return false;
  out->data = version->pixels_.data();
  out->width = version->width_;
  out->height = version->height_;
  out->stride = version->width_;
  // The ratio of widths: 2 for the finer version (200 over 100), 1 for this bitmap itself.
  out->fineness = version->width_ / width_;
  out->opaque = version->opaque_;
  return true;
}
