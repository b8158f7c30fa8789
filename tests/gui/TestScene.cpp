/*
 * Builds a fixed scene of toolkit controls and custom views for GUI tests, and gives the centre of
 * each tagged control so tests can aim input at it. build creates four bitmaps by id, hands them
 * to several views and drops its own references once every view is added. centreOf repeats the
 * layout constants, so a moved rectangle must change there too.
 */
#include "tests/gui/TestScene.h"

#include "gui/fonts/CZTKCustomFont.h"
#include "gui/toolkit/CAnimKnob.h"
#include "gui/toolkit/CBitmap.h"
#include "gui/toolkit/CDrawContext.h"
#include "gui/toolkit/CHorizontalSwitch.h"
#include "gui/toolkit/CKickButton.h"
#include "gui/toolkit/CMovieBitmap.h"
#include "gui/toolkit/COnOffButton.h"
#include "gui/toolkit/CSlider.h"
#include "gui/toolkit/CTextLabel.h"

namespace {

// Frame coordinates, except kButtonRect, which centreOf shifts by kNestedRect's top-left.
const CRect kNestedRect(80, 8, 140, 56);
const CRect kButtonRect(4, 4, 20, 20);  // inside the nested container
const CRect kKnobRect(176, 8, 196, 28);
const CRect kSwitchRect(150, 34, 170, 54);
const CRect kSliderRect(204, 8, 236, 72);
const CRect kDoubleRect(180, 112, 236, 126);
const CRect kResizeRect(176, 34, 192, 50);

// Lines, rectangles, bitmaps with alpha and source offsets, clipping and
// global alpha.
class DrawingView : public CView {
 public:
  // Holds its own references to the strip and ramp bitmaps for the view's lifetime; the destructor
  // releases them.
  explicit DrawingView(const CRect& size) : CView(size) {
    strip_ = new CBitmap(9002);
    ramp_ = new CBitmap(9003);
  }
  ~DrawingView() override {
    strip_->forget();
    ramp_->forget();
  }

  // Everything is placed relative to size_'s top-left, so the picture follows the view wherever it
  // is put.
  void draw(CDrawContext* c) override {
    const CCoord x = size_.left;
    const CCoord y = size_.top;
    c->setFillColor(CColor(20, 30, 50));
    c->drawRect(size_, kDrawFilled);

    c->setDrawMode(kAntiAliasing);
    c->setLineStyle(kLineSolid);
    c->setLineWidth(2.4);
    c->setFrameColor(CColor(240, 220, 80));
    // Fractional coordinates under anti-aliasing, set against the whole- and half-pixel cyan line
    // drawn aliased below.
    c->moveTo(CPoint(x + 4.5, y + 50.5));
    c->lineTo(CPoint(x + 50.25, y + 6.75));
    c->setFrameColor(CColor(220, 0, 0));
    c->drawLine(CPoint(x + 10.5, y + 52.5), CPoint(x + 60.5, y + 40.5));

    c->setDrawMode(kAliasing);
    c->setLineWidth(1);
    c->setFrameColor(CColor(0, 255, 255));
    c->drawLine(CPoint(x + 2, y + 2.5), CPoint(x + 108, y + 2.5));

    // Global alpha applies to the white fill only; it is back at 1 before the stroked orange
    // rectangle.
    c->setGlobalAlpha(0.5f);
    c->setFillColor(CColor(255, 255, 255));
    c->drawRect(CRect(x + 60, y + 8, x + 80, y + 28), kDrawFilled);
    c->setGlobalAlpha(1.0f);
    c->setFrameColor(CColor(255, 128, 0));
    c->drawRect(CRect(x + 84.5, y + 8.5, x + 104.5, y + 28.5), kDrawStroked);

    // Frame 2 of the strip (blue), then the ramp at half alpha over it.
    strip_->draw(c, CRect(x + 60, y + 32, x + 80, y + 52), CPoint(0, 40));
    // The ramp's 32 x 8 destination straddles the blue frame drawn just before it, so the blend is
    // visible.
    ramp_->draw(c, CRect(x + 56, y + 40, x + 88, y + 48), CPoint(0, 0), 0.5f);
    // Source offset and clipping to the destination: only 10 x 10 of frame 0.
    strip_->draw(c, CRect(x + 90, y + 34, x + 100, y + 44), CPoint(5, 5));

    // A clip rectangle cuts a large fill and a line.
    CRect saved;
    // Saves the current clip so it can be restored below; without that the narrowed clip would
    // stay in force for whatever is drawn next.
    c->getClipRect(saved);
    c->setClipRect(CRect(x + 84, y + 46, x + 108, y + 54));
    c->setFillColor(CColor(0, 160, 0, 200));
    // The 200 x 200 fill is far larger than the view, so only the 24 x 8 clip shows it, in
    // translucent green.
    c->drawRect(CRect(x, y, x + 200, y + 200), kDrawFilled);
    c->setClipRect(saved);
    // Marks the view as drawn, so idle does not invalidate it again.
    setDirty(false);
  }

 private:
  CBitmap* strip_;
  CBitmap* ramp_;
};

// The embedded typeface, as the tape label draws it.
class TapeView : public CView {
 public:
  explicit TapeView(const CRect& size) : CView(size) {}
  void draw(CDrawContext* c) override {
    c->setFillColor(CColor(235, 230, 210));
    c->drawRect(size_, kDrawFilled);
    // Draws with the shared custom typeface at a translucent font colour (alpha 205).
    c->setFont(CZTKCustomFont::shared());
    c->setFontColor(CColor(4, 45, 85, 205));
    CRect text(size_);
    // Moves the whole text rectangle 4 pixels right and down from the view's corner.
    text.offset(4, 4);
    c->drawString("Tape 42", text, kLeftText);
    setDirty(false);
  }
};

// Reports value 1 on a double click and nothing on a single one.
class DoubleClickControl : public CTextLabel {
 public:
  DoubleClickControl(const CRect& size, CControlListener* listener) : CTextLabel(size, "dbl") {
    setListener(listener);
    setTag(TestScene::kDoubleTag);
    setFont(kNormalFontVerySmall);
    setBackColor(CColor(90, 20, 20));
    setFrameColor(kTransparentCColor);
  }
  CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override {
    // Anything but a left double click is refused, so a single click leaves the value alone.
    if (!buttons.isLeftButton() || !buttons.isDoubleClick()) return kMouseEventNotHandled;
    setValue(1.0f);
    // valueChanged reports the new value to the listener under kDoubleTag.
    valueChanged();
    // The press is complete in itself, so no move or release events are asked for.
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
  }
};

// Makes a caption label with light text and no background or frame, for use in build.
CTextLabel* label(const CRect& r, const char* text, CFontDesc* font, int32_t align) {
  auto* l = new CTextLabel(r, text);
  l->setFont(font);
  l->setHoriAlign(align);
  l->setFontColor(CColor(230, 230, 230));
  l->setBackColor(kTransparentCColor);
  l->setFrameColor(kTransparentCColor);
  return l;
}

}  // namespace

// Centres in frame coordinates; e.g. the button's (4,4,20,20) moved by the nested container's
// (80,8) gives (84,12,100,28), centre (92,20).
CPoint TestScene::centreOf(int tag) {
  switch (tag) {
    case kSwitchTag: return kSwitchRect.getCenter();
    case kButtonTag: {
      CRect r(kButtonRect);
      return r.offset(kNestedRect.left, kNestedRect.top).getCenter();
    }
    case kKnobTag: return kKnobRect.getCenter();
    case kSliderTag: return kSliderRect.getCenter();
    case kDoubleTag: return kDoubleRect.getCenter();
    case kResizeTag: return kResizeRect.getCenter();
    // Unknown tags, kNumTags included, give the origin.
    default: return CPoint();
  }
}

// The four bitmaps are created once and passed to several views; the builder's own references are
// dropped at the end, after every view has been given them.
void TestScene::build(CFrame* frame, CControlListener* listener) {
  auto* background = new CBitmap(9001);
  auto* strip = new CBitmap(9002);
  auto* ramp = new CBitmap(9003);
  auto* button = new CBitmap(9004);

  // A plain container showing the background bitmap from its top-left, beside the nested one that
  // shows it shifted by (10, 5).
  frame->addView(new CViewContainer(CRect(8, 8, 72, 56), frame, background));
  auto* nested = new CViewContainer(kNestedRect, frame, background);
  nested->setBackgroundOffset(CPoint(10, 5));
  auto* onOff = new COnOffButton(kButtonRect, listener, kButtonTag, button);
  nested->addView(onOff);
  frame->addView(nested);

  // Value 0.5 sets this bitmap view halfway through its range.
  auto* movie = new CMovieBitmap(CRect(150, 8, 170, 28), listener, 10, strip);
  movie->setValue(0.5f);
  frame->addView(movie);
  frame->addView(new CAnimKnob(kKnobRect, listener, kKnobTag, strip));
  frame->addView(new CHorizontalSwitch(kSwitchRect, listener, kSwitchTag, 3, 20, 3, strip));
  // Vertical slider using the ramp bitmap, with no second bitmap, kTop style, starting at 0.25.
  auto* slider = new CSlider(kSliderRect, listener, kSliderTag, CPoint(0, 0), 56, ramp, nullptr,
                             CPoint(0, 0), CSlider::kTop);
  slider->setValue(0.25f);
  frame->addView(slider);
  // The kick button reuses the on/off button's bitmap; its rectangle is 16 pixels high.
  frame->addView(new CKickButton(kResizeRect, listener, kResizeTag, 16, button));

  frame->addView(new DrawingView(CRect(8, 64, 120, 120)));
  frame->addView(label(CRect(124, 64, 236, 78), "Left 9", kNormalFontVerySmall, kLeftText));
  auto* boxed = label(CRect(124, 80, 236, 94), "Centre 12", kNormalFont, kCenterText);
  boxed->setBackColor(CColor(30, 60, 90));
  boxed->setFrameColor(CColor(200, 200, 200));
  frame->addView(boxed);
  frame->addView(label(CRect(124, 96, 236, 110), "Right 14", kNormalFontBig, kRightText));
  // A parameter display with its default look, showing 0.5.
  auto* display = new CParamDisplay(CRect(124, 112, 176, 126));
  display->setFont(kNormalFontSmall);
  display->setValue(0.5f);
  frame->addView(display);
  frame->addView(new DoubleClickControl(kDoubleRect, listener));
  frame->addView(new TapeView(CRect(8, 122, 176, 158)));

  // Drops the references taken by new above; the bitmaps live on while views still hold them.
  background->forget();
  strip->forget();
  ramp->forget();
  button->forget();
}
