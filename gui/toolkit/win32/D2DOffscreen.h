/*
 * Declares the offscreen context for Windows, which owns the WIC bitmap holding the pixels and the
 * D2DDrawContext that draws into it, and keeps the size it was made with.
 */
#pragma once

#include "gui/toolkit/COffscreenContext.h"
#include "gui/toolkit/win32/ComPtr.h"

struct IWICBitmap;
class D2DDrawContext;

// A WIC bitmap drawn into through a Direct2D render target.
class D2DOffscreen : public COffscreenContext {
 public:
  // Takes over the bitmap reference and the context.
  D2DOffscreen(ComPtr<IWICBitmap> bitmap, D2DDrawContext* context, int32_t width, int32_t height);
  ~D2DOffscreen() override;
  D2DOffscreen(const D2DOffscreen&) = delete;
  D2DOffscreen& operator=(const D2DOffscreen&) = delete;

  CDrawContext* getDrawContext() override;
  void beginDraw() override;
  void endDraw() override;
  int32_t getWidth() const override { return width_; }
  int32_t getHeight() const override { return height_; }
  bool getPixels(std::vector<uint8_t>* rgba) override;
  bool writePNG(const char* path) override;

 private:
  ComPtr<IWICBitmap> bitmap_;
  // Released with forget in the destructor, not with delete.
  D2DDrawContext* context_;
  int32_t width_;
  int32_t height_;
};
