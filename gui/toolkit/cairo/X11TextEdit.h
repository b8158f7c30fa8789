#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "gui/toolkit/CColor.h"
#include "gui/toolkit/CRect.h"
#include "gui/toolkit/IPlatformTextEdit.h"
#include "gui/toolkit/TextEditBuffer.h"

class CDrawContext;
class CFontDesc;
class IPlatformTextEditCallback;
class X11Frame;

// X11 has no edit control: a single-line field that the frame draws over
// its contents and feeds with the keys and presses it receives while the
// field is open. Text arrives already decoded (input method, UTF-8).
class X11TextEdit : public IPlatformTextEdit {
 public:
  X11TextEdit(X11Frame* frame, IPlatformTextEditCallback* callback,
              const PlatformTextEditDesc& desc);
  ~X11TextEdit() override;
  X11TextEdit(const X11TextEdit&) = delete;
  X11TextEdit& operator=(const X11TextEdit&) = delete;

  std::string getText() const override { return buffer_.text(); }
  const CRect& getRect() const { return rect_; }
  const TextEditBuffer& buffer() const { return buffer_; }

  // Each of these may end the field, and the callback then deletes it.
  // `text`: what the key typed, UTF-8; `state`: X modifier bits.
  void onKey(KeySym sym, const std::string& text, unsigned int state);
  void onPress(const CPoint& where, unsigned int state);
  void onFocusLost();

  void draw(CDrawContext* context);
  // The frame is going away before the field.
  void detach() { frame_ = nullptr; }

 private:
  void changed();
  void invalid();
  CCoord caretX(size_t offset) const;

  X11Frame* frame_;
  IPlatformTextEditCallback* callback_;
  CRect rect_;
  CFontDesc* font_;
  CColor color_;
  int32_t align_;
  TextEditBuffer buffer_;
  // From the last draw: x of every character boundary (byte offset, x).
  std::vector<std::pair<size_t, CCoord>> boundaries_;
  CCoord scroll_ = 0;
};
