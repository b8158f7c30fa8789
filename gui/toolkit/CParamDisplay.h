#pragma once

#include <functional>
#include <string>

#include "gui/toolkit/CColor.h"
#include "gui/toolkit/CControl.h"
#include "gui/toolkit/CDrawContext.h"

class CFontDesc;

// Shows a text on an optional back colour, frame colour or bitmap. The
// base shows the value; CTextLabel shows a text of its own.
class CParamDisplay : public CControl {
 public:
  CParamDisplay(const CRect& size, CBitmap* background = nullptr, int32_t style = 0);
  ~CParamDisplay() override;

  void setFont(CFontDesc* font);
  CFontDesc* getFont() const { return font_; }
  void setFontColor(const CColor& color);
  const CColor& getFontColor() const { return fontColor_; }
  void setBackColor(const CColor& color);
  const CColor& getBackColor() const { return backColor_; }
  void setFrameColor(const CColor& color);
  const CColor& getFrameColor() const { return frameColor_; }
  void setHoriAlign(int32_t align);
  int32_t getHoriAlign() const { return horiAlign_; }
  void setStyle(int32_t style) { style_ = style; }
  int32_t getStyle() const { return style_; }
  void setAntialias(bool antialias) { antialias_ = antialias; }
  // Text for a value; the default prints two decimals.
  void setValueToString(std::function<std::string(float)> convert);

  void draw(CDrawContext* context) override;
  bool isTypeOf(const char* className) const override;

 protected:
  virtual std::string displayText() const;
  void drawBack(CDrawContext* context, const CRect& rect);
  void drawText(CDrawContext* context, const char* text, const CRect& rect);

 private:
  CFontDesc* font_;
  CColor fontColor_ = kWhiteCColor;
  CColor backColor_ = kBlackCColor;
  CColor frameColor_ = kBlackCColor;
  int32_t horiAlign_ = kCenterText;
  int32_t style_;
  bool antialias_ = true;
  std::function<std::string(float)> valueToString_;
};
