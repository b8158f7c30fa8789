#include "gui/toolkit/TextEditBuffer.h"

#include "gui/toolkit/Utf8Text.h"

void TextEditBuffer::setText(const std::string& utf8) {
  text_ = utf8::prefix(utf8::clean(utf8), maxChars_);
  selectAll();
}

void TextEditBuffer::selectAll() {
  anchor_ = 0;
  caret_ = text_.size();
}

void TextEditBuffer::setCaret(size_t pos, bool extend) {
  if (pos > text_.size()) pos = text_.size();
  // Snap into the text's own boundaries.
  if (pos < text_.size()) pos = utf8::previous(text_, utf8::next(text_, pos));
  caret_ = pos;
  if (!extend) anchor_ = pos;
}

bool TextEditBuffer::eraseSelection() {
  if (!hasSelection()) return false;
  const size_t start = selectionStart();
  text_.erase(start, selectionEnd() - start);
  caret_ = anchor_ = start;
  return true;
}

bool TextEditBuffer::insert(const std::string& utf8Text) {
  const std::string typed = utf8::clean(utf8Text);
  if (typed.empty()) return false;
  const std::string selected = text_.substr(selectionStart(), selectionEnd() - selectionStart());
  const size_t kept = utf8::length(text_) - utf8::length(selected);
  if (kept >= maxChars_) return false;  // full: typing changes nothing, not even the selection
  eraseSelection();
  const std::string fitting = utf8::prefix(typed, maxChars_ - kept);
  text_.insert(caret_, fitting);
  caret_ += fitting.size();
  anchor_ = caret_;
  return true;
}

bool TextEditBuffer::backspace() {
  if (eraseSelection()) return true;
  if (caret_ == 0) return false;
  const size_t start = utf8::previous(text_, caret_);
  text_.erase(start, caret_ - start);
  caret_ = anchor_ = start;
  return true;
}

bool TextEditBuffer::deleteForward() {
  if (eraseSelection()) return true;
  if (caret_ >= text_.size()) return false;
  text_.erase(caret_, utf8::next(text_, caret_) - caret_);
  return true;
}

void TextEditBuffer::left(bool extend) {
  if (hasSelection() && !extend) {
    setCaret(selectionStart(), false);
    return;
  }
  setCaret(utf8::previous(text_, caret_), extend);
}

void TextEditBuffer::right(bool extend) {
  if (hasSelection() && !extend) {
    setCaret(selectionEnd(), false);
    return;
  }
  setCaret(utf8::next(text_, caret_), extend);
}
