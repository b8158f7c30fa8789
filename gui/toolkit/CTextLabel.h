#pragma once

#include <string>

#include "gui/toolkit/CParamDisplay.h"

// A fixed text (UTF-8).
class CTextLabel : public CParamDisplay {
 public:
  CTextLabel(const CRect& size, const char* text = nullptr, CBitmap* background = nullptr,
             int32_t style = 0);

  // Marks the label dirty when the text changes.
  virtual void setText(const char* text);
  const char* getText() const { return text_.c_str(); }

  bool isTypeOf(const char* className) const override;

 protected:
  std::string displayText() const override { return text_; }

 private:
  std::string text_;
};
