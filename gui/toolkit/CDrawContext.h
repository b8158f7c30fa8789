#pragma once

#include <cstdint>

#include "gui/toolkit/CBaseObject.h"
#include "gui/toolkit/CColor.h"
#include "gui/toolkit/CRect.h"

class CFontDesc;
class IPlatformBitmap;

enum CDrawMode : int32_t { kAliasing = 0, kAntiAliasing = 1 };
enum CLineStyle : int32_t { kLineSolid = 0, kLineOnOffDash = 1 };
enum CDrawStyle : int32_t { kDrawStroked = 0, kDrawFilled = 1, kDrawFilledAndStroked = 2 };
enum CHoriTxtAlign : int32_t { kLeftText = 0, kCenterText = 1, kRightText = 2 };

// Drawing state and primitives shared by the back ends. Coordinates given
// to it are local: the back end adds the offset (the origin of the view
// container being drawn) before touching pixels.
class CDrawContext : public CBaseObject {
 public:
  explicit CDrawContext(const CRect& surfaceRect);
  ~CDrawContext() override;
  CDrawContext(const CDrawContext&) = delete;
  CDrawContext& operator=(const CDrawContext&) = delete;

  void setDrawMode(int32_t mode) { drawMode_ = mode; }
  int32_t getDrawMode() const { return drawMode_; }
  void setLineStyle(int32_t style) { lineStyle_ = style; }
  int32_t getLineStyle() const { return lineStyle_; }
  void setLineWidth(CCoord width) { lineWidth_ = width; }
  CCoord getLineWidth() const { return lineWidth_; }
  void setFrameColor(const CColor& color) { frameColor_ = color; }
  const CColor& getFrameColor() const { return frameColor_; }
  void setFillColor(const CColor& color) { fillColor_ = color; }
  const CColor& getFillColor() const { return fillColor_; }
  void setFontColor(const CColor& color) { fontColor_ = color; }
  const CColor& getFontColor() const { return fontColor_; }
  // A size above 0 or a style of 0 or more draws with a copy of `font`
  // changed accordingly.
  void setFont(CFontDesc* font, CCoord size = 0, int32_t style = -1);
  CFontDesc* getFont() const { return font_; }
  // Multiplies the alpha of every colour and bitmap; clamped to 0..1.
  void setGlobalAlpha(float alpha);
  float getGlobalAlpha() const { return globalAlpha_; }

  // Replaces the clip; local coordinates.
  void setClipRect(const CRect& clip);
  CRect& getClipRect(CRect& clip) const;
  void resetClipRect();
  void setOffset(const CPoint& offset) { offset_ = offset; }
  const CPoint& getOffset() const { return offset_; }
  const CRect& getSurfaceRect() const { return surfaceRect_; }
  // Device pixels per unit of every coordinate given to the context; the
  // surface rectangle and the clip then count in those units. Resets the clip.
  void setScale(double scale);
  double getScale() const { return scale_; }

  // Lines have butt caps.
  void moveTo(const CPoint& point) { pen_ = point; }
  void lineTo(const CPoint& point);
  const CPoint& getPenPosition() const { return pen_; }
  void drawLine(const CPoint& from, const CPoint& to);
  void drawRect(const CRect& rect, int32_t style = kDrawStroked);

  // The text's cap height is centred vertically in `rect`; clipped to it.
  void drawString(const char* utf8, const CRect& rect, int32_t align = kCenterText,
                  bool antialias = true);
  void drawString(const char* utf8, const CPoint& baseline, bool antialias = true);
  CCoord getStringWidth(const char* utf8);

  // The source pixel `offset` lands on rect's top-left; clipped to rect.
  void drawBitmap(IPlatformBitmap* bitmap, const CRect& rect, const CPoint& offset, float alpha);

  // Device-coordinate clip, for the back ends and font painters.
  const CRect& getDeviceClip() const { return clip_; }
  // The colour with the global alpha applied.
  CColor effectiveColor(const CColor& color) const;

 protected:
  // Back-end work, in device coordinates (offset already added).
  virtual void deviceBitmap(IPlatformBitmap* bitmap, const CRect& rect, const CPoint& offset,
                            float alpha) = 0;
  virtual void deviceLine(const CPoint& from, const CPoint& to) = 0;
  virtual void deviceRect(const CRect& rect, int32_t style) = 0;
  // False from a back end that draws no text (it may note that it was asked).
  virtual bool deviceText() { return true; }
  virtual void clipChanged() {}
  virtual void scaleChanged() {}

 private:
  CRect surfaceRect_;
  CRect deviceSurface_;
  double scale_ = 1;
  CRect clip_;
  CPoint offset_;
  CPoint pen_;
  int32_t drawMode_ = kAliasing;
  int32_t lineStyle_ = kLineSolid;
  CCoord lineWidth_ = 1;
  CColor frameColor_ = kBlackCColor;
  CColor fillColor_ = kWhiteCColor;
  CColor fontColor_ = kWhiteCColor;
  CFontDesc* font_ = nullptr;
  float globalAlpha_ = 1.0f;
};
