// The controls' value, frame and edit rules, and text placement.
#include <gtest/gtest.h>

#include <vector>

#include "gui/toolkit/CAnimKnob.h"
#include "gui/toolkit/CBitmap.h"
#include "gui/toolkit/CControlListener.h"
#include "gui/toolkit/CFontDesc.h"
#include "gui/toolkit/CFrame.h"
#include "gui/toolkit/CHorizontalSwitch.h"
#include "gui/toolkit/CMovieBitmap.h"
#include "gui/toolkit/COffscreenContext.h"
#include "gui/toolkit/COnOffButton.h"
#include "gui/toolkit/CSlider.h"
#include "gui/toolkit/CTextLabel.h"
#include "gui/toolkit/IFontPainter.h"
#include "gui/toolkit/IPlatformFont.h"
#include "gui/toolkit/VSTGUIEditorInterface.h"
#include "tests/gui/TestBitmaps.h"

namespace {

// Recorder acts both as the controls' listener and as the frame's editor. It logs each reported
// value and each begin and end of an edit, together with its tag.
struct Recorder : CControlListener, VSTGUIEditorInterface {
  std::vector<float> values;
  std::vector<std::string> edits;
  void valueChanged(CControl* c) override { values.push_back(c->getValue()); }
  void beginEdit(int32_t index) override { edits.push_back("begin " + std::to_string(index)); }
  void endEdit(int32_t index) override { edits.push_back("end " + std::to_string(index)); }
};

class Controls : public ::testing::Test {
 protected:
  // The resource lookup must be installed before the CBitmaps are made from ids 9002 and 9004. The
  // frame gets rec as its editor, so edit calls land in rec.edits.
  void SetUp() override {
    TestBitmaps::install();
    frame = new CFrame(CRect(0, 0, 200, 100), &rec);
    strip = new CBitmap(9002);   // 20 x 60: three frames
    button = new CBitmap(9004);  // 16 x 32: off over on
  }
  // This drops the references taken in SetUp and clears the resource lookup, so no test hands it
  // on to the next one.
  void TearDown() override {
    strip->forget();
    button->forget();
    frame->forget();
    CResourceStore::setLookup(nullptr);
  }
  template <class T>
  T* add(T* view) {
    frame->addView(view);
    return view;
  }

  Recorder rec;
  CFrame* frame = nullptr;
  CBitmap* strip = nullptr;
  CBitmap* button = nullptr;
};

// The default value is 0.5. setValue clamps into 0 to 1, so -3 becomes 0, and it notifies no one.
// Only valueChanged passes the current 0.4 to the listener.
TEST_F(Controls, SetValueClampsAndTellsNobody) {
  auto* c = add(new CControl(CRect(0, 0, 10, 10), &rec, 7));
  EXPECT_EQ(c->getDefaultValue(), 0.5f);
  c->setValue(-3.0f);
  EXPECT_EQ(c->getValue(), 0.0f);
  c->setValue(0.4f);
  EXPECT_TRUE(rec.values.empty());
  c->valueChanged();
  EXPECT_EQ(rec.values, std::vector<float>({0.4f}));
}

// Edits nest by count. Only the outermost begin and the end that closes it reach the editor,
// tagged 7. An end with no edit open is dropped.
TEST_F(Controls, NestedEditsReachTheEditorOnce) {
  auto* c = add(new CControl(CRect(0, 0, 10, 10), &rec, 7));
  c->beginEdit();
  c->beginEdit();
  c->endEdit();
  EXPECT_EQ(rec.edits, std::vector<std::string>({"begin 7"}));
  c->endEdit();
  c->endEdit();  // unbalanced: ignored
  EXPECT_EQ(rec.edits, std::vector<std::string>({"begin 7", "end 7"}));
}

TEST_F(Controls, MovieBitmapFrameRule) {
  // The 60-pixel strip with a 20-pixel view height gives three frames.
  auto* movie = add(new CMovieBitmap(CRect(0, 0, 20, 20), &rec, 1, strip));
  EXPECT_EQ(movie->getNumSubPixmaps(), 3);
  const struct {
    float value;
    int frame;
  } cases[] = {{0.0f, 0}, {0.24f, 0}, {0.25f, 1}, {0.74f, 1}, {0.75f, 2}, {1.0f, 2}};
  for (const auto& c : cases) {
    movie->setValue(c.value);
    EXPECT_EQ(movie->getFrameIndex(), c.frame) << c.value;
  }
  // Being opaque without a handler, it swallows presses over it.
  CPoint p(5, 5);
  EXPECT_EQ(frame->platformOnMouseDown(p, kLButton), kMouseEventNotHandled);
}

TEST_F(Controls, HorizontalSwitchSelectsThePositionUnderThePress) {
  // The switch spans x 10 to 30 with 3 positions, so each position is 20 / 3 = 6.67 pixels wide. A
  // press at x = 23.3 is 13.3 pixels in, and 13.3 x 3 / 20 = 1.995 falls in position 1, which is
  // value 1 / (3 - 1) = 0.5.
  auto* sw = add(new CHorizontalSwitch(CRect(10, 0, 30, 20), &rec, 4, 3, 20, 3, strip));
  const struct {
    CCoord x;
    float value;
  } cases[] = {{10, 0.0f}, {16.6, 0.0f}, {17, 0.5f}, {23.3, 0.5f}, {24, 1.0f}, {29.9, 1.0f}};
  for (const auto& c : cases) {
    // Starting from a different value makes every press a change, and each change is reported.
    // That gives six values for six presses.
    sw->setValue(c.value == 0.0f ? 1.0f : 0.0f);
    CPoint p(c.x, 5);
    EXPECT_EQ(sw->onMouseDown(p, kLButton), kMouseEventHandled);
    sw->onMouseUp(p, kLButton);
    EXPECT_EQ(sw->getValue(), c.value) << c.x;
  }
  EXPECT_EQ(rec.values.size(), 6u);
}

TEST_F(Controls, OnOffButtonTogglesReportsAndAsksForNoMoreEvents) {
  auto* b = add(new COnOffButton(CRect(0, 0, 16, 16), &rec, 2, button));
  CPoint p(3, 3);
  // Shift held with the left button still toggles. A right button, alone or together with the
  // left, is refused. Each toggle is reported inside its own begin and end edit pair.
  EXPECT_EQ(b->onMouseDown(p, kLButton | kShift), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
  EXPECT_EQ(b->getValue(), 1.0f);
  EXPECT_EQ(b->onMouseDown(p, kLButton), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
  EXPECT_EQ(b->getValue(), 0.0f);
  EXPECT_EQ(b->onMouseDown(p, kRButton), kMouseEventNotHandled);
  EXPECT_EQ(b->onMouseDown(p, kLButton | kRButton), kMouseEventNotHandled);
  EXPECT_EQ(rec.values, std::vector<float>({1.0f, 0.0f}));
  EXPECT_EQ(rec.edits, std::vector<std::string>({"begin 2", "end 2", "begin 2", "end 2"}));
}

// With no frame height given, the view's 20 pixels divide the 60-pixel strip into 3 frames.
// Setting 10 gives 60 / 10 = 6.
TEST_F(Controls, AnimKnobFrameCountFollowsTheFrameHeight) {
  auto* knob = add(new CAnimKnob(CRect(0, 0, 20, 20), &rec, 3, strip));
  EXPECT_EQ(knob->getNumSubPixmaps(), 3);
  knob->setHeightOfOneImage(10);
  EXPECT_EQ(knob->getNumSubPixmaps(), 6);
}

TEST_F(Controls, StyleTopSliderPutsValueOneAtTheTop) {
  auto* ramp = new CBitmap(9003);  // 32 x 8 handle
  auto* s = add(new CSlider(CRect(0, 10, 32, 150), &rec, 1, CPoint(0, 0), 126, ramp, nullptr,
                            CPoint(0, 0), CSlider::kTop));
  ramp->forget();
  EXPECT_TRUE(s->isVertical());
  const struct {
    float value;
    CCoord top;
  } cases[] = {{1.0f, 10}, {0.0f, 136}, {0.5f, 73}};
  for (const auto& c : cases) {
    s->setValue(c.value);
    EXPECT_DOUBLE_EQ(s->getHandleRect().top, c.top) << c.value;
  }
}

TEST_F(Controls, LabelIsDirtyOnlyWhenItsTextChanges) {
  // Setting the same text again must not cause a redraw. Only a change of text marks the label
  // dirty.
  auto* label = add(new CTextLabel(CRect(0, 0, 50, 12), "a"));
  label->setDirty(false);
  label->setText("a");
  EXPECT_FALSE(label->isDirty());
  label->setText("b");
  EXPECT_TRUE(label->isDirty());
}

// Records where text is drawn; every character is 5 pixels wide.
class FakeFont : public IPlatformFont, public IFontPainter {
 public:
  double getAscent() const override { return 9; }
  double getDescent() const override { return 3; }
  double getLeading() const override { return 0; }
  double getCapHeight() const override { return 8; }
  // The fake font is its own painter, so drawing and measuring both land in this object.
  IFontPainter* getPainter() override { return this; }
  void drawString(CDrawContext*, const char* text, const CPoint& p, bool) override {
    at.push_back(p);
  }
  CCoord getStringWidth(CDrawContext*, const char* text, bool) override {
    // "abcd" measures 4 x 5 = 20 pixels.
    return 5.0 * static_cast<double>(std::string(text).size());
  }
  std::vector<CPoint> at;
};

TEST(Text, CapHeightIsCentredAndAlignmentUsesTheWidth) {
  auto* font = new FakeFont;
  auto* desc = new CFontDesc("fake", 12);
  desc->setPlatformFont(font);
  auto offscreen = COffscreenContext::create(100, 50);
  CDrawContext* c = offscreen->getDrawContext();
  offscreen->beginDraw();
  c->setFont(desc);
  const CRect r(10, 20, 70, 40);  // height 20: baseline = 40 - (10 - 4) = 34
  // Left-aligned text starts at the rectangle's left edge, 10. Centred text starts at 10 + (60 -
  // 20) / 2 = 30. Right-aligned text starts at 70 - 20 = 50.
  c->drawString("abcd", r, kLeftText);
  c->drawString("abcd", r, kCenterText);
  c->drawString("abcd", r, kRightText);
  // An empty string draws nothing, which leaves exactly three recorded positions.
  c->drawString("", r, kLeftText);
  offscreen->endDraw();
  ASSERT_EQ(font->at.size(), 3u);
  EXPECT_EQ(font->at[0], CPoint(10, 34));
  EXPECT_EQ(font->at[1], CPoint(30, 34));
  EXPECT_EQ(font->at[2], CPoint(50, 34));
  // A size or style of its own draws with a copy that keeps the platform font.
  c->setFont(desc, 20, kBoldFace);
  EXPECT_NE(c->getFont(), desc);
  EXPECT_EQ(c->getFont()->getPlatformFont(), font);
  EXPECT_EQ(c->getFont()->getSize(), 20);
  // The context still holds its own copy of the font description, so the test releases its
  // references to the font and the description.
  font->forget();
  desc->forget();
}

TEST(Text, PredefinedFontsAreArialAtTheirSizes) {
  const struct {
    CFontDesc* font;
    CCoord size;
  } cases[] = {{kNormalFontVerySmall, 9}, {kNormalFontSmaller, 10}, {kNormalFontSmall, 11},
               {kNormalFont, 12},         {kNormalFontBig, 14},     {kNormalFontVeryBig, 18},
               {kSystemFont, 12}};
  for (const auto& c : cases) {
    EXPECT_STREQ(c.font->getName(), "Arial");
    EXPECT_EQ(c.font->getSize(), c.size);
    ASSERT_NE(c.font->getPlatformFont(), nullptr) << c.size;
    // Each predefined font needs a platform font whose cap height exceeds 0.6 of its size. For
    // example, at size 12 the cap height must be above 7.2.
    EXPECT_GT(c.font->getPlatformFont()->getCapHeight(), c.size * 0.6) << c.size;
  }
}

}  // namespace
