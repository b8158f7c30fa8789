#pragma once

#include <cstddef>
#include <string>

#include "gui/toolkit/CTextLabel.h"
#include "gui/toolkit/IPlatformTextEditCallback.h"

class CControlListener;
class IPlatformTextEdit;

// A text label that edits itself: a click opens the platform's text field
// over it (a native EDIT box on Windows, the toolkit's own field on X11)
// with the whole text selected. Enter, Tab and loss of focus commit: the
// listener's valueChanged is called once and reads the new text with
// getText(). Escape restores the text the label had. One field is open at
// a time in the whole process.
class CZTKTextEditTM : public CTextLabel, public IPlatformTextEditCallback {
 public:
  // What the label takes from the field, in characters.
  static constexpr size_t kMaxLabelChars = 29;
  // What the field itself holds, in characters.
  static constexpr size_t kMaxFieldChars = 255;

  // `usePluginFont`: the field shows the embedded typeface instead of a
  // font made from the label's own font name.
  CZTKTextEditTM(const CRect& size, CControlListener* listener, int32_t tag, const char* text,
                 CBitmap* background, bool usePluginFont = false);
  ~CZTKTextEditTM() override;

  // The field's text colour; the label's font colour until set.
  void setEditTextColor(const CColor& color);
  bool usesPluginFont() const { return usePluginFont_; }
  // The source point of the background bitmap drawn at the label's top-left.
  void setBackOffset(const CPoint& offset);
  const CPoint& getBackOffset() const { return backOffset_; }

  bool isFieldOpen() const { return field_ != nullptr; }
  // Ends an open field as Enter (true) or Escape (false) would.
  void endTextEdit(bool commit);
  // The label whose field is open in this process, if any.
  static CZTKTextEditTM* openLabel();

  // Where the field opens for a label at `labelInFrame` whose font is
  // `fontSize` pixels: the label's width, centred on it vertically.
  static CRect fieldRect(const CRect& labelInFrame, CCoord fontSize);

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
  void setFrame(CFrame* frame) override;
  bool isTypeOf(const char* className) const override;

 protected:
  // The part of the background under the label.
  virtual void drawBackground(CDrawContext* context);
  // For labels that animate while their field is open.
  virtual void onFieldOpened() {}
  virtual void onFieldClosed() {}

  // IPlatformTextEditCallback
  void platformTextEditChanged(const std::string& utf8) override;
  void platformTextEditEnded(bool commit) override;

 private:
  bool openField();
  void closeField(IPlatformTextEdit* field);

  bool usePluginFont_;
  bool hasEditTextColor_ = false;
  CColor editTextColor_;
  CPoint backOffset_;
  IPlatformTextEdit* field_ = nullptr;
  std::string textBefore_;
};
