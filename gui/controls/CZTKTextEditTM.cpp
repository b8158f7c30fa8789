/*
 * Implements a label that opens a platform text field over itself. At most one label in the
 * process can have an open field, and gOpenLabel tracks it. openField saves the text, creates the
 * field and takes its first text. The field reports edits through the callbacks. endTextEdit
 * closes the field, sets the committed or saved text, and only on commit notifies the listener
 * once. Leaving the frame cancels without notifying.
 */
#include "gui/controls/CZTKTextEditTM.h"

#include <cstring>

#include "gui/fonts/CZTKCustomFont.h"
#include "gui/fonts/ZTKCoreTextFont.h"
#include "gui/toolkit/CBitmap.h"
#include "gui/toolkit/CFontDesc.h"
#include "gui/toolkit/CFrame.h"
#include "gui/toolkit/IPlatformFrame.h"
#include "gui/toolkit/IPlatformTextEdit.h"
#include "gui/toolkit/Utf8Text.h"

namespace {

// Set while a field is open and cleared by closeField, so a click on another label can end this
// label's edit first.
CZTKTextEditTM* gOpenLabel = nullptr;

}  // namespace

CZTKTextEditTM::CZTKTextEditTM(const CRect& size, CControlListener* listener, int32_t tag,
                               const char* text, CBitmap* background, bool usePluginFont)
    : CTextLabel(size, text, background), usePluginFont_(usePluginFont) {
  // CTextLabel's constructor takes neither the listener nor the tag, so they are set here.
  setListener(listener);
  setTag(tag);
}

CZTKTextEditTM::~CZTKTextEditTM() {
  if (field_ != nullptr) closeField(field_);
}

CZTKTextEditTM* CZTKTextEditTM::openLabel() { return gOpenLabel; }

void CZTKTextEditTM::setEditTextColor(const CColor& color) {
  editTextColor_ = color;
  hasEditTextColor_ = true;
}

void CZTKTextEditTM::setBackOffset(const CPoint& offset) {
  if (offset == backOffset_) return;
  backOffset_ = offset;
  setDirty(true);
}

CRect CZTKTextEditTM::fieldRect(const CRect& labelInFrame, CCoord fontSize) {
  // Whole pixels, as a native box has them.
  const int size = static_cast<int>(fontSize);
  // Example: top 100, bottom 120, font 12: centre 110, field 103 to 118. The height is always the
  // font size plus 3.
  const int centre = static_cast<int>((labelInFrame.top + labelInFrame.bottom) / 2);
  return CRect(labelInFrame.left, centre - size + size / 2 - 1, labelInFrame.right,
               centre + size / 2 + 2);
}

void CZTKTextEditTM::drawBackground(CDrawContext* context) {
  if (getBackground() != nullptr) {
    getBackground()->draw(context, size_, backOffset_);
  } else {
    drawBack(context, size_);
  }
}

void CZTKTextEditTM::draw(CDrawContext* context) {
  drawBackground(context);
  // While the field is open it shows the text, so the label draws only its background.
  if (field_ == nullptr) drawText(context, getText(), size_);
  setDirty(false);
}

CMouseEventResult CZTKTextEditTM::onMouseDown(CPoint& where, const CButtonState& buttons) {
  if (!buttons.isLeftButton()) return kMouseEventNotHandled;
  // A click on a label whose field is already open is left to that field.
  if (field_ != nullptr) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
  remember();  // the other label's listener may rebuild the view tree
  if (gOpenLabel != nullptr && gOpenLabel != this) gOpenLabel->endTextEdit(true);
  // Without a frame the label has no platform window to put a field in.
  if (getFrame() != nullptr) openField();
  forget();
  return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

bool CZTKTextEditTM::openField() {
  CFrame* frame = getFrame();
  IPlatformFrame* platform = frame != nullptr ? frame->getPlatformFrame() : nullptr;
  if (platform == nullptr) return false;

  CFontDesc* font = getFont();
  PlatformTextEditDesc desc;
  CPoint topLeft(size_.left, size_.top);
  localToFrame(topLeft);
  desc.rect = fieldRect(CRect(topLeft, size_.getWidth(), size_.getHeight()),
                        font != nullptr ? font->getSize() : 12);
  desc.text = utf8::prefix(getText(), kMaxLabelChars);
  desc.font = font;
  // Uses the shared embedded font. Its native handle is passed only when the platform font is the
  // CoreText kind.
  if (usePluginFont_) {
    desc.font = CZTKCustomFont::shared();
    if (auto* own = dynamic_cast<ZTKCoreTextFont*>(desc.font->getPlatformFont()))
      desc.nativeFont = own->getNativeFont();
  }
  desc.textColor = hasEditTextColor_ ? editTextColor_ : getFontColor();
  desc.align = getHoriAlign();
  desc.maxChars = kMaxFieldChars;

  // Saved so that Escape, a failed open or leaving the frame can put the text back.
  textBefore_ = getText();
  CTextLabel::setText("");
  invalid();
  // The field reports its first text through platformTextEditChanged,
  // which needs field_ set: keep the label's state consistent meanwhile.
  gOpenLabel = this;
  field_ = platform->createTextEdit(this, desc);
  // Rolls back everything set above, so the label is left as it was before the click.
  if (field_ == nullptr) {
    gOpenLabel = nullptr;
    CTextLabel::setText(textBefore_.c_str());
    invalid();
    return false;
  }
  // The label shows at most kMaxLabelChars (29) characters, although the field holds up to 255.
  CTextLabel::setText(utf8::prefix(field_->getText(), kMaxLabelChars).c_str());
  onFieldOpened();
  return true;
}

void CZTKTextEditTM::closeField(IPlatformTextEdit* field) {
  // Both are cleared before the field is deleted, so any callback during deletion finds no open
  // field and returns.
  field_ = nullptr;
  if (gOpenLabel == this) gOpenLabel = nullptr;
  delete field;
  onFieldClosed();
}

void CZTKTextEditTM::platformTextEditChanged(const std::string& utf8Text) {
  if (field_ == nullptr) return;
  CTextLabel::setText(utf8::prefix(utf8Text, kMaxLabelChars).c_str());
}

void CZTKTextEditTM::platformTextEditEnded(bool commit) { endTextEdit(commit); }

void CZTKTextEditTM::endTextEdit(bool commit) {
  if (field_ == nullptr) return;
  remember();
  // Cancel takes textBefore_. Commit takes the field's text, cut to the label's 29 characters.
  const std::string text = commit ? utf8::prefix(field_->getText(), kMaxLabelChars) : textBefore_;
  // The field goes before the listener hears of it: a listener that closes
  // the editor must not find a field whose window is already gone.
  closeField(field_);
  // setText rather than CTextLabel::setText, so that the label's own override, if any, also sees
  // the new text.
  setText(text.c_str());
  invalid();
  // Only a commit tells the listener, as one begin/change/end edit. Escape changes the text back
  // silently.
  if (commit) {
    beginEdit();
    valueChanged();
    endEdit();
    invalid();
  }
  forget();
}

void CZTKTextEditTM::setFrame(CFrame* frame) {
  // Leaving the frame (panel hidden, editor closing) is no place to report
  // to a listener: the field closes as if cancelled.
  if (frame == nullptr && field_ != nullptr) {
    // Nothing is sent to the listener: the text is restored as on Escape.
    closeField(field_);
    CTextLabel::setText(textBefore_.c_str());
  }
  CTextLabel::setFrame(frame);
}

bool CZTKTextEditTM::isTypeOf(const char* className) const {
  return (className != nullptr && std::strcmp(className, "CZTKTextEditTM") == 0) ||
         CTextLabel::isTypeOf(className);
}
