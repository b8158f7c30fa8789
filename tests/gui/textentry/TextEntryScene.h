#pragma once

#include "gui/toolkit/CRect.h"

// Where the text entry test plug-in puts its three edits: the test and the
// plug-in agree through this.
struct TextEntryScene {
  static constexpr int kWidth = 300;
  static constexpr int kHeight = 320;  // a message window centred on it leaves edit 1 free
  static constexpr int kEdits = 3;
  static constexpr int kPlainTag = 1;
  static constexpr int kGatedTag = 2;  // inactive
  static constexpr int kOtherTag = 3;

  static CRect rectOf(int tag) { return CRect(20, 20 + 40 * (tag - 1), 220, 40 + 40 * (tag - 1)); }
  static const char* initialText(int tag) {
    return tag == kPlainTag ? "initial" : tag == kGatedTag ? "gated" : "third";
  }
  static CRect manualButton() { return CRect(240, 20, 280, 40); }
  // A point on the frame that no edit covers.
  static CPoint blank() { return CPoint(260, 300); }
};
