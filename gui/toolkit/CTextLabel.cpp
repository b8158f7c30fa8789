/*
 * Implements a label whose shown text is its own string, supplied to the base display's drawing
 * through displayText.
 */
#include "gui/toolkit/CTextLabel.h"

#include <cstring>

CTextLabel::CTextLabel(const CRect& size, const char* text, CBitmap* background, int32_t style)
    : CParamDisplay(size, background, style), text_(text != nullptr ? text : "") {}

void CTextLabel::setText(const char* text) {
  const std::string next(text != nullptr ? text : "");
  // Setting the same text again does not mark the view dirty.
  if (next == text_) return;
  text_ = next;
  setDirty(true);
}

bool CTextLabel::isTypeOf(const char* className) const {
  return (className != nullptr && std::strcmp(className, "CTextLabel") == 0) ||
         CParamDisplay::isTypeOf(className);
}
