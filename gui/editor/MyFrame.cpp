#include "gui/editor/MyFrame.h"

#include "gui/toolkit/IPlatformFrame.h"

MyFrame::MyFrame(const CRect& size, void* parent, VSTGUIEditorInterface* editor, double scale)
    : CFrame(size, editor) {
  setScale(scale);
  open(parent);
}

CMouseEventResult MyFrame::platformOnMouseDown(CPoint& where, const CButtonState& buttons) {
  if (takeFocusOnClick_ && getPlatformFrame() != nullptr) getPlatformFrame()->takeFocus();
  // The base holds a reference while the press is dispatched.
  return CFrame::platformOnMouseDown(where, buttons);
}
