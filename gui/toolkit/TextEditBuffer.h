#pragma once

#include <cstddef>
#include <string>

// The text, caret and selection of a single-line field that the toolkit
// draws itself. Offsets are bytes of the UTF-8 text and always lie on
// character boundaries; the length limit counts characters.
class TextEditBuffer {
 public:
  explicit TextEditBuffer(size_t maxChars = 255) : maxChars_(maxChars) {}

  // Cleaned and cut to the limit; the whole text is selected.
  void setText(const std::string& utf8);
  const std::string& text() const { return text_; }

  size_t caret() const { return caret_; }
  size_t selectionStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
  size_t selectionEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
  bool hasSelection() const { return anchor_ != caret_; }
  void selectAll();
  // `extend` keeps the selection's other end (Shift held).
  void setCaret(size_t pos, bool extend);

  // Each returns true when the text changed.
  // Replaces the selection by as much of `utf8` as the limit allows.
  bool insert(const std::string& utf8);
  bool backspace();
  bool deleteForward();

  void left(bool extend);
  void right(bool extend);
  void home(bool extend) { setCaret(0, extend); }
  void end(bool extend) { setCaret(text_.size(), extend); }

 private:
  bool eraseSelection();

  size_t maxChars_;
  std::string text_;
  size_t caret_ = 0;
  size_t anchor_ = 0;
};
