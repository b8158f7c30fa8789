#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "gui/toolkit/CColor.h"
#include "gui/toolkit/CRect.h"

class CFontDesc;

// How a single-line text field opens over a view.
struct PlatformTextEditDesc {
  CRect rect;                  // frame coordinates
  std::string text;            // initial text, UTF-8, selected as a whole
  CFontDesc* font = nullptr;   // the field's font (its name and size for native fonts)
  void* nativeFont = nullptr;  // Windows: an HFONT used instead of one made from `font`
  CColor textColor = kBlackCColor;
  int32_t align = 0;      // kLeftText, kCenterText, kRightText
  size_t maxChars = 255;  // characters, not bytes
};

// A text field of the platform frame, opened with the keyboard focus. The
// Windows frame makes a native EDIT box; the X11 frame draws a field of its
// own over its contents. Deleting it closes the field without callbacks and
// gives the keyboard focus back to the frame's window if the field had it.
class IPlatformTextEdit {
 public:
  virtual ~IPlatformTextEdit() = default;
  virtual std::string getText() const = 0;
};
