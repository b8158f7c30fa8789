#include "gui/toolkit/win32/WicBitmap.h"

#include <d2d1.h>
#include <wincodec.h>

#include "gui/toolkit/win32/D2DFactories.h"

IPlatformBitmap* IPlatformBitmap::createFromPNG(const uint8_t* data, size_t size) {
  IWICImagingFactory* wic = D2DFactories::wic();
  if (wic == nullptr || data == nullptr || size == 0) return nullptr;
  IWICStream* stream = nullptr;
  IWICBitmapDecoder* decoder = nullptr;
  IWICBitmapFrameDecode* frame = nullptr;
  IWICFormatConverter* converter = nullptr;
  IWICBitmap* bitmap = nullptr;
  UINT w = 0;
  UINT h = 0;
  if (SUCCEEDED(wic->CreateStream(&stream)) &&
      SUCCEEDED(stream->InitializeFromMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size))) &&
      SUCCEEDED(wic->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnLoad, &decoder)) &&
      SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(wic->CreateFormatConverter(&converter)) &&
      SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone,
                                      nullptr, 0.0, WICBitmapPaletteTypeCustom)) &&
      SUCCEEDED(wic->CreateBitmapFromSource(converter, WICBitmapCacheOnLoad, &bitmap))) {
    bitmap->GetSize(&w, &h);
  }
  if (converter) converter->Release();
  if (frame) frame->Release();
  if (decoder) decoder->Release();
  if (stream) stream->Release();
  if (bitmap == nullptr) return nullptr;
  return new WicBitmap(bitmap, static_cast<int32_t>(w), static_cast<int32_t>(h));
}

WicBitmap::WicBitmap(IWICBitmap* bitmap, int32_t width, int32_t height)
    : wic_(bitmap), width_(width), height_(height) {}

WicBitmap::~WicBitmap() {
  if (d2d_ != nullptr) d2d_->Release();
  wic_->Release();
}

ID2D1Bitmap* WicBitmap::bitmapFor(ID2D1RenderTarget* target, uint64_t targetSerial) {
  if (d2d_ != nullptr && d2dSerial_ == targetSerial) return d2d_;
  if (d2d_ != nullptr) d2d_->Release();
  d2d_ = nullptr;
  if (FAILED(target->CreateBitmapFromWicBitmap(wic_, nullptr, &d2d_))) d2d_ = nullptr;
  d2dSerial_ = targetSerial;
  return d2d_;
}
