/*
 * Creates the editor's frame at a given scale and opens its native window at once. It routes each
 * press through focus-taking and the base dispatch, and then through the background menu when no
 * view took a right press.
 */
#include "gui/editor/MyFrame.h"

#include "gui/toolkit/IPlatformFrame.h"

MyFrame::MyFrame(const CRect& size, void* parent, VSTGUIEditorInterface* editor, double scale)
    : CFrame(size, editor) {
  setScale(scale);
  open(parent);
}

CMouseEventResult MyFrame::platformOnMouseDown(CPoint& where, const CButtonState& buttons) {
  if (takeFocusOnClick_ && getPlatformFrame() != nullptr) getPlatformFrame()->takeFocus();
  // The press may close the editor: the frame stays until the menu is decided.
  remember();
  // Copied before the base call, which takes `where` by non-const reference.
  const CPoint at(where);
  const CMouseEventResult result = CFrame::platformOnMouseDown(where, buttons);
  // Either of these results means no view took the press, so it may open the background menu.
  const bool taken = result != kMouseEventNotHandled && result != kMouseEventNotImplemented;
  if (!taken && buttons.isRightButton() && backgroundMenu_ && isOpen()) backgroundMenu_(at);
  forget();
  return result;
}
