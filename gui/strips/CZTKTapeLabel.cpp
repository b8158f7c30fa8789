#include "gui/strips/CZTKTapeLabel.h"

#include <cstring>

#include "gui/fonts/CZTKCustomFont.h"
#include "gui/toolkit/CBitmap.h"
#include "gui/toolkit/CDrawContext.h"

CZTKTapeLabel::CZTKTapeLabel(const CRect& size, CControlListener* listener, int32_t tag,
                             const char* text, CBitmap* background)
    : CMyTextEdit(size, listener, tag, text, background, true),
      sprite_(new CBitmap(kSpriteBitmap)) {
  setFont(CZTKCustomFont::shared());
  setFontColor(CColor{4, 45, 85, 205});
  motion_.setHome(spriteHome());
}

CZTKTapeLabel::~CZTKTapeLabel() { sprite_->forget(); }

CRect CZTKTapeLabel::spriteHome() const {
  return CRect(size_.right - 67, size_.top, size_.right - 20, size_.top + 33);
}

void CZTKTapeLabel::draw(CDrawContext* context) {
  drawBackground(context);
  if (isFieldOpen()) {
    if (sprite_->isLoaded()) sprite_->draw(context, motion_.getRect());
  } else if (getFont() != nullptr) {
    context->setFont(getFont());
    context->setFontColor(getFontColor());
    CRect r = size_;
    r.offset(0, 4);
    // Centred text wider than the tape would lose both ends; its start is
    // what names the track.
    int32_t align = getHoriAlign();
    if (align != kLeftText && context->getStringWidth(getText()) > r.getWidth()) align = kLeftText;
    context->drawString(getText(), r, align);
  }
  setDirty(false);
}

void CZTKTapeLabel::onFieldOpened() { motion_.setHome(spriteHome()); }

void CZTKTapeLabel::animate(uint32_t nowMs) {
  if (!isFieldOpen()) return;
  if (motion_.tick(nowMs)) setDirty(true);
}

bool CZTKTapeLabel::isTypeOf(const char* className) const {
  return (className != nullptr && std::strcmp(className, "CZTKTapeLabel") == 0) ||
         CMyTextEdit::isTypeOf(className);
}
