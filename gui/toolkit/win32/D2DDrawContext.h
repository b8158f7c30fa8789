#pragma once

#include <cstdint>

#include "gui/toolkit/CDrawContext.h"
#include "gui/toolkit/win32/ComPtr.h"

struct ID2D1RenderTarget;
struct IDWriteTextLayout;

// Draws with Direct2D into a render target that someone else made (the
// frame's window target, a WIC bitmap target offscreen).
class D2DDrawContext : public CDrawContext {
 public:
  // `targetSerial` names the target for the bitmaps made on it: contexts
  // drawing into one target share it, so device bitmaps outlive a paint.
  D2DDrawContext(ID2D1RenderTarget* target, const CRect& surfaceRect, uint64_t targetSerial = 0);
  // A serial no target has had yet.
  static uint64_t newSerial();
  ~D2DDrawContext() override;

  ID2D1RenderTarget* getRenderTarget() const { return target_.get(); }
  uint64_t getSerial() const { return serial_; }
  // BeginDraw and the clip; EndDraw. Returns false when drawing failed.
  void beginDraw();
  bool endDraw();
  // What the last EndDraw returned (an HRESULT): a lost target tells so.
  long endResult() const { return endResult_; }
  // Text laid out by DirectWrite, its layout box's top-left at `origin`
  // (device coordinates).
  void drawTextLayout(IDWriteTextLayout* layout, const CPoint& origin, const CColor& color,
                      bool antialias);

 protected:
  void deviceBitmap(IPlatformBitmap* bitmap, const CRect& rect, const CPoint& offset,
                    float alpha) override;
  void deviceLine(const CPoint& from, const CPoint& to) override;
  void deviceRect(const CRect& rect, int32_t style) override;
  void clipChanged() override;
  void scaleChanged() override;

 private:
  void applyAntialias();
  void applyScale();

  ComPtr<ID2D1RenderTarget> target_;
  uint64_t serial_;
  bool drawing_ = false;
  bool clipPushed_ = false;
  long endResult_ = 0;
};
