#pragma once

#include "gui/controls/CZTKTextEditTM.h"

// A text edit that draws the part of a shared background bitmap under
// itself: the bitmap's source point is the edit's own top-left, and it
// follows the edit when it moves.
class CMyTextEdit : public CZTKTextEditTM {
 public:
  CMyTextEdit(const CRect& size, CControlListener* listener, int32_t tag, const char* text,
              CBitmap* background, bool usePluginFont = false);

  void setViewSize(const CRect& rect, bool invalidate = true) override;
  bool isTypeOf(const char* className) const override;
};
