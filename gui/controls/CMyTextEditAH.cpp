#include "gui/controls/CMyTextEditAH.h"

#include <cstring>

CMyTextEditAH::CMyTextEditAH(const CRect& size, CControlListener* listener, int32_t tag,
                             const char* text, CBitmap* background, bool usePluginFont)
    : CMyTextEdit(size, listener, tag, text, background, usePluginFont) {}

void CMyTextEditAH::setActive(int active) {
  const bool becomesActive = active != 0 && active_ == 0;
  CZTKActiveControl::setActive(active);
  setDirty(true);
  // An inert control reports nothing, not even a text typed before.
  if (active == 0) endTextEdit(false);
  if (becomesActive) clearHint();
}

CMouseEventResult CMyTextEditAH::onMouseDown(CPoint& where, const CButtonState& buttons) {
  if (active_ == 0) return kMouseEventHandled;
  return CMyTextEdit::onMouseDown(where, buttons);
}

CMouseEventResult CMyTextEditAH::onMouseMoved(CPoint& where, const CButtonState& buttons) {
  if (active_ == 0) return kMouseEventHandled;
  return CMyTextEdit::onMouseMoved(where, buttons);
}

bool CMyTextEditAH::onWheel(const CPoint& where, float distance, const CButtonState& buttons) {
  if (active_ == 0) return true;
  return CMyTextEdit::onWheel(where, distance, buttons);
}

CMouseEventResult CMyTextEditAH::onMouseEntered(CPoint& where, const CButtonState& buttons) {
  if (active_ == 0) {
    showHint(getTag(), 0.0f);
  } else {
    clearHint();
  }
  return kMouseEventHandled;
}

CMouseEventResult CMyTextEditAH::onMouseExited(CPoint& where, const CButtonState& buttons) {
  clearHint();
  return kMouseEventHandled;
}

bool CMyTextEditAH::isTypeOf(const char* className) const {
  return (className != nullptr && std::strcmp(className, "CMyTextEditAH") == 0) ||
         CMyTextEdit::isTypeOf(className);
}
