/*
 * create makes a premultiplied BGRA WIC bitmap, a software Direct2D render target over it and a
 * D2DDrawContext on that target, and hands the bitmap and context to a D2DOffscreen. Drawing goes
 * through that context between beginDraw and endDraw. getPixels reads the bitmap back as straight
 * RGBA, and writePNG encodes it to a file.
 */
#include "gui/toolkit/win32/D2DOffscreen.h"

#include <d2d1.h>
#include <wincodec.h>

#include <string>
#include <utility>

#include "gui/toolkit/win32/D2DDrawContext.h"
#include "gui/toolkit/win32/D2DFactories.h"
#include "platform/Utf16.h"

std::unique_ptr<COffscreenContext> COffscreenContext::create(int32_t width, int32_t height) {
  IWICImagingFactory* wic = D2DFactories::wic();
  ID2D1Factory* d2d = D2DFactories::d2d();
  // Missing factories or a size that is zero or negative give no offscreen.
  if (wic == nullptr || d2d == nullptr || width <= 0 || height <= 0) return nullptr;
  ComPtr<IWICBitmap> bitmap;
  if (FAILED(wic->CreateBitmap(static_cast<UINT>(width), static_cast<UINT>(height),
                               GUID_WICPixelFormat32bppPBGRA, WICBitmapCacheOnLoad, bitmap.put())))
    return nullptr;
  const D2D1_RENDER_TARGET_PROPERTIES props = D2D1::RenderTargetProperties(
      D2D1_RENDER_TARGET_TYPE_SOFTWARE,
      D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED), 96.0f, 96.0f);
  ComPtr<ID2D1RenderTarget> target;
  if (FAILED(d2d->CreateWicBitmapRenderTarget(bitmap.get(), props, target.put()))) return nullptr;
  // The context takes its own reference to the target, so the local one is dropped; the offscreen
  // releases the context with forget.
  auto* context = new D2DDrawContext(target.get(), CRect(0, 0, width, height));
  target.reset();
  return std::make_unique<D2DOffscreen>(std::move(bitmap), context, width, height);
}

D2DOffscreen::D2DOffscreen(ComPtr<IWICBitmap> bitmap, D2DDrawContext* context, int32_t width,
                           int32_t height)
    : bitmap_(std::move(bitmap)), context_(context), width_(width), height_(height) {}

D2DOffscreen::~D2DOffscreen() { context_->forget(); }

CDrawContext* D2DOffscreen::getDrawContext() { return context_; }

void D2DOffscreen::beginDraw() { context_->beginDraw(); }

void D2DOffscreen::endDraw() { context_->endDraw(); }

bool D2DOffscreen::getPixels(std::vector<uint8_t>* rgba) {
  WICRect all{0, 0, width_, height_};
  // Rows are packed 4 bytes per pixel with no gap, which is the stride passed below.
  std::vector<uint8_t> bgra(static_cast<size_t>(width_) * height_ * 4);
  if (FAILED(bitmap_->CopyPixels(&all, static_cast<UINT>(width_) * 4,
                                 static_cast<UINT>(bgra.size()), bgra.data())))
    return false;
  rgba->resize(bgra.size());
  // Each colour is unpremultiplied with rounding: a = 128 and v = 64 give (16320 + 64) / 128 =
  // 128; zero alpha gives black. c = 0 reads byte 2 (red) and c = 2 reads byte 0 (blue), turning
  // BGRA into RGBA.
  for (size_t i = 0; i < bgra.size(); i += 4) {
    const uint32_t a = bgra[i + 3];
    for (int c = 0; c < 3; ++c) {
      const uint32_t v = bgra[i + 2 - c];
      (*rgba)[i + c] = static_cast<uint8_t>(a == 0 ? 0 : (v * 255 + a / 2) / a);
    }
    (*rgba)[i + 3] = static_cast<uint8_t>(a);
  }
  return true;
}

bool D2DOffscreen::writePNG(const char* path) {
  IWICImagingFactory* wic = D2DFactories::wic();
  if (wic == nullptr || path == nullptr) return false;
  const std::wstring wide = utf16::fromUtf8(path);
  // A path that converts to nothing is refused.
  if (wide.empty()) return false;
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapEncoder> encoder;
  ComPtr<IWICBitmapFrameEncode> frame;
  bool ok = false;
  // Each step runs only if every step before it succeeded.
  if (SUCCEEDED(wic->CreateStream(stream.put())) &&
      SUCCEEDED(stream->InitializeFromFilename(wide.c_str(), GENERIC_WRITE)) &&
      SUCCEEDED(wic->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.put())) &&
      SUCCEEDED(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache)) &&
      SUCCEEDED(encoder->CreateNewFrame(frame.put(), nullptr)) &&
      SUCCEEDED(frame->Initialize(nullptr))) {
    // The frame is committed and then the encoder, and success needs both.
    ok = SUCCEEDED(frame->WriteSource(bitmap_.get(), nullptr)) && SUCCEEDED(frame->Commit()) &&
         SUCCEEDED(encoder->Commit());
  }
  return ok;
}
