#include "gui/controls/CMyTextEdit.h"

#include <cstring>

CMyTextEdit::CMyTextEdit(const CRect& size, CControlListener* listener, int32_t tag,
                         const char* text, CBitmap* background, bool usePluginFont)
    : CZTKTextEditTM(size, listener, tag, text, background, usePluginFont) {
  setBackOffset(CPoint(size.left, size.top));
}

void CMyTextEdit::setViewSize(const CRect& rect, bool invalidate) {
  CZTKTextEditTM::setViewSize(rect, invalidate);
  setBackOffset(CPoint(rect.left, rect.top));
}

bool CMyTextEdit::isTypeOf(const char* className) const {
  return (className != nullptr && std::strcmp(className, "CMyTextEdit") == 0) ||
         CZTKTextEditTM::isTypeOf(className);
}
