#pragma once

#include <cstdint>

#include "gui/toolkit/CPoint.h"

// Controls drawn from a vertical filmstrip of equal frames.
class IMultiBitmapControl {
 public:
  virtual ~IMultiBitmapControl() = default;
  // Also recomputes the frame count as bitmap height / h.
  virtual void setHeightOfOneImage(const CCoord& height) = 0;
  CCoord getHeightOfOneImage() const { return heightOfOneImage_; }
  void setNumSubPixmaps(int32_t count) { subPixmaps_ = count; }
  int32_t getNumSubPixmaps() const { return subPixmaps_; }

 protected:
  CCoord heightOfOneImage_ = 0;
  int32_t subPixmaps_ = 0;
};
