#pragma once

#include <cstdint>
#include <memory>

#include "gui/toolkit/CBaseObject.h"
#include "gui/toolkit/CRect.h"
#include "gui/toolkit/IPlatformBitmap.h"

class CDrawContext;

// A PNG from the embedded resources, drawn unscaled.
class CBitmap : public CBaseObject {
 public:
  explicit CBitmap(int32_t resourceId);
  // Takes over an image made elsewhere (tests, generated art).
  explicit CBitmap(IPlatformBitmap* platformBitmap);
  ~CBitmap() override;

  // 0 when the bitmap did not load.
  CCoord getWidth() const;
  CCoord getHeight() const;
  bool isLoaded() const { return platform_ != nullptr; }
  int32_t getResourceId() const { return resourceId_; }
  IPlatformBitmap* getPlatformBitmap() const { return platform_.get(); }
  // Every pixel opaque where `source` (from the bitmap's top-left) is drawn
  // into `context` unfaded.
  bool covers(const CDrawContext& context, const CRect& source) const;

  // The source pixel `offset` lands on rect's top-left; clipped to rect.
  void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(0, 0),
            float alpha = 1.0f);

  bool isTypeOf(const char* className) const override;

 private:
  int32_t resourceId_ = -1;
  // Shared with other bitmaps of the same resource while the cache is held.
  std::shared_ptr<IPlatformBitmap> platform_;
};
