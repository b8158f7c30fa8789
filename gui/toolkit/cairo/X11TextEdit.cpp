/*
 * Keeps a TextEditBuffer with the field's rectangle, font, colour and alignment. The frame
 * forwards keys, presses and focus loss to onKey, onPress and onFocusLost, and calls draw when it
 * repaints. Every edit invalidates the field's rectangle on the frame. Text changes also send the
 * new text to the callback, while Return, Tab, Escape and focus loss report the end of editing.
 * draw picks a horizontal scroll that keeps the caret in view and records the x of every character
 * boundary in boundaries_, which onPress and caretX use to map between x and byte offsets.
 */
#include "gui/toolkit/cairo/X11TextEdit.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cmath>

#include "gui/toolkit/CDrawContext.h"
#include "gui/toolkit/CFontDesc.h"
#include "gui/toolkit/IPlatformFont.h"
#include "gui/toolkit/IPlatformTextEditCallback.h"
#include "gui/toolkit/Utf8Text.h"
#include "gui/toolkit/cairo/X11Frame.h"

namespace {

// Selection fill, and the colour of the text drawn over it.
const CColor kSelectionColor(51, 102, 204, 255);
const CColor kSelectedTextColor(255, 255, 255, 255);

}  // namespace

X11TextEdit::X11TextEdit(X11Frame* frame, IPlatformTextEditCallback* callback,
                         const PlatformTextEditDesc& desc)
    : frame_(frame),
      callback_(callback),
      rect_(desc.rect),
      font_(desc.font != nullptr ? desc.font : kSystemFont),
      color_(desc.textColor),
      align_(desc.align),
      buffer_(desc.maxChars) {
  // The font is held for the field's life and released in the destructor.
  font_->remember();
  buffer_.setText(desc.text);
  invalid();
}

X11TextEdit::~X11TextEdit() {
  // Invalidated so the area is repainted without the field; the frame is told only while attached,
  // since detach clears frame_.
  invalid();
  if (frame_ != nullptr) frame_->textEditClosed(this);
  font_->forget();
}

void X11TextEdit::invalid() {
  if (frame_ != nullptr) frame_->invalidRect(rect_);
}

void X11TextEdit::changed() {
  invalid();
  if (callback_ != nullptr) callback_->platformTextEditChanged(buffer_.text());
}

void X11TextEdit::onKey(KeySym sym, const std::string& text, unsigned int state) {
  const bool shift = (state & ShiftMask) != 0;
  const bool control = (state & ControlMask) != 0;
  bool textChanged = false;
  switch (sym) {
    // These end the field, and the callback may delete it, so the method returns without touching
    // members.
    case XK_Return:
    case XK_KP_Enter:
    case XK_Tab:
    case XK_ISO_Left_Tab:
      if (callback_ != nullptr) callback_->platformTextEditEnded(true);
      return;
    case XK_Escape:
      if (callback_ != nullptr) callback_->platformTextEditEnded(false);
      return;
    case XK_BackSpace: textChanged = buffer_.backspace(); break;
    case XK_Delete:
    case XK_KP_Delete: textChanged = buffer_.deleteForward(); break;
    case XK_Left:
    case XK_KP_Left: buffer_.left(shift); break;
    case XK_Right:
    case XK_KP_Right: buffer_.right(shift); break;
    case XK_Home:
    case XK_KP_Home: buffer_.home(shift); break;
    case XK_End:
    case XK_KP_End: buffer_.end(shift); break;
    default:
      // Control combinations type nothing; only Ctrl+A acts, selecting everything.
      if (control) {
        if (sym == XK_a || sym == XK_A) buffer_.selectAll();
        break;
      }
      textChanged = buffer_.insert(text);
      break;
  }
  if (textChanged) {
    changed();
  } else {
    // Caret moves and selection changes repaint without notifying the callback.
    invalid();  // caret or selection moved
  }
}

void X11TextEdit::onPress(const CPoint& where, unsigned int state) {
  // There are no boundaries before the first draw, so a press then does nothing.
  if (boundaries_.empty()) return;
  // The boundary nearest to the press.
  size_t best = boundaries_.front().first;
  CCoord distance = std::fabs(boundaries_.front().second - where.x);
  for (const auto& b : boundaries_) {
    const CCoord d = std::fabs(b.second - where.x);
    if (d < distance) {
      distance = d;
      best = b.first;
    }
  }
  // With Shift held, the selection is extended to the press.
  buffer_.setCaret(best, (state & ShiftMask) != 0);
  invalid();
}

void X11TextEdit::onFocusLost() {
  if (callback_ != nullptr) callback_->platformTextEditEnded(true);
}

CCoord X11TextEdit::caretX(size_t offset) const {
  for (const auto& b : boundaries_)
    if (b.first == offset) return b.second;
  // An offset not among the boundaries falls back to the last boundary, the end of the text, or to
  // the field's left edge before any draw.
  return boundaries_.empty() ? rect_.left : boundaries_.back().second;
}

void X11TextEdit::draw(CDrawContext* context) {
  const std::string& text = buffer_.text();
  context->setFont(font_);
  IPlatformFont* platformFont = font_->getPlatformFont();
  const CCoord capHeight = platformFont != nullptr ? platformFont->getCapHeight() : 0;

  // Widths of every prefix: where each character boundary lies.
  std::vector<std::pair<size_t, CCoord>> widths;
  // The loop always records offset 0 and stops after the offset at the text's end, so even empty
  // text gives one entry and widths.back() exists.
  for (size_t pos = 0;; pos = utf8::next(text, pos)) {
    widths.emplace_back(pos, context->getStringWidth(text.substr(0, pos).c_str()));
    if (pos >= text.size()) break;
  }
  const CCoord total = widths.back().second;
  const CCoord room = rect_.getWidth() - 1;  // the caret needs a pixel
  CCoord x0 = rect_.left;
  if (total <= room) {
    scroll_ = 0;
    // Centring within the room: room 99 and text 40 give x0 = left + floor(29.5) = left + 29.
    if (align_ == kCenterText) x0 = rect_.left + std::floor((room - total) / 2);
    if (align_ == kRightText) x0 = rect_.left + room - total;
  } else {
    // Too long: scroll just enough to keep the caret in view.
    CCoord caret = 0;
    for (const auto& w : widths)
      if (w.first == buffer_.caret()) caret = w.second;
    // The scroll moves only when the caret leaves the view: room 99, caret at 150 and scroll 0
    // give scroll 51. It is then capped so the text's end never stops short of the right edge.
    if (caret - scroll_ > room) scroll_ = caret - room;
    if (caret - scroll_ < 0) scroll_ = caret;
    scroll_ = std::min(scroll_, total - room);
    x0 = rect_.left - scroll_;
  }
  boundaries_.clear();
  // The boundaries are kept in frame coordinates, shifted by x0.
  for (const auto& w : widths) boundaries_.emplace_back(w.first, x0 + w.second);

  CRect saved;
  context->getClipRect(saved);
  CRect clip(saved);
  // The clip is cut to the field so scrolled text stays inside it.
  clip.bound(rect_);
  context->setClipRect(clip);
  // The baseline centres the cap height vertically in the field.
  const CPoint baseline(x0, rect_.bottom - (rect_.getHeight() / 2 - capHeight / 2));
  context->setFontColor(color_);
  context->drawString(text.c_str(), baseline);
  // The text is drawn, the selection is filled over it, and the text is drawn again in white,
  // clipped to the selection, so selected glyphs show white on the fill.
  if (buffer_.hasSelection()) {
    CRect selection(caretX(buffer_.selectionStart()), rect_.top, caretX(buffer_.selectionEnd()),
                    rect_.bottom);
    context->setFillColor(kSelectionColor);
    context->drawRect(selection, kDrawFilled);
    CRect selectedClip(clip);
    selectedClip.bound(selection);
    context->setClipRect(selectedClip);
    context->setFontColor(kSelectedTextColor);
    context->drawString(text.c_str(), baseline);
  } else {
    // Flooring and adding 0.5 puts the 1-pixel aliased line on a pixel's centre.
    const CCoord x = std::floor(caretX(buffer_.caret())) + 0.5;
    context->setDrawMode(kAliasing);
    context->setLineWidth(1);
    context->setFrameColor(color_);
    context->drawLine(CPoint(x, rect_.top + 1), CPoint(x, rect_.bottom - 1));
  }
  // The caller's clip is restored.
  context->setClipRect(saved);
}
