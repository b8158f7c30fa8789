#pragma once

#include <cstdint>

#include "gui/toolkit/CTextLabel.h"

// The panel's one-line hint: controls hand it (tag, value, zone) and it shows
// the matching text.
class CHelpHintLabel : public CTextLabel {
 public:
  CHelpHintLabel(const CRect& size, const char* text = nullptr, CBitmap* background = nullptr,
                 int32_t style = 0);

  void showHint(int32_t tag, float value, int zone = 0);
  void clearHint();

  // The text for a control; empty for tags without a hint.
  static const char* hintText(int32_t tag, float value, int zone = 0);

  bool isTypeOf(const char* className) const override;
};
