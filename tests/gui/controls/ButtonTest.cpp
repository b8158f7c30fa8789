// On/off buttons (plain, with hints, gated), and the kick buttons' pictures.
#include "gui/controls/COnOffButtonH.h"
#include "gui/controls/CZTKKickButtonH.h"
#include "gui/controls/CZTKOnOffButton.h"
#include "gui/controls/CZTKOnOffButtonAH.h"
#include "gui/controls/CZTKOnOffButtonH.h"
#include "tests/gui/controls/ControlTestSupport.h"

namespace controls_test {
namespace {

// The bitmap made for each button is 36 by 24, two 12-high pictures: off drawn from y 0, on from y
// 12.
const CRect kButtonRect(16, 20, 52, 32);  // 36 x 12, like the filter switches

class Buttons : public ControlFixture {
 protected:
  // Forgets the fixture's own reference once the button has been built with the bitmap.
  template <class T>
  T* addButton(int32_t tag, float value) {
    CBitmap* bitmap = makeBitmap(36, 24);
    T* button = add(new T(kButtonRect, &rec, tag, bitmap));
    bitmap->forget();
    button->setValue(value);
    return button;
  }
};

TEST_F(Buttons, ClickTogglesAtHalfAndReportsInOneEdit) {
  const struct {
    float before, after;
  } cases[] = {{0.0f, 1.0f}, {0.49f, 1.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    // A fresh button per case, with the recorder cleared, so each case's reports and edits stand
    // alone.
    frame->removeAll();
    rec.reports.clear();
    rec.edits.clear();
    auto* button = addButton<CZTKOnOffButton>(4, c.before);
    // (20, 25) lies inside kButtonRect, 16 to 52 across and 20 to 32 down.
    EXPECT_EQ(press(20, 25), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_EQ(button->getValue(), c.after);
    EXPECT_EQ(rec.reports, std::vector<Report>({{4, c.after}}));
    EXPECT_EQ(rec.edits, std::vector<std::string>({"begin 4", "end 4"}));
  }
  auto* button = addButton<CZTKOnOffButton>(4, 0.0f);
  rec.reports.clear();
  // A right click is not handled and must report nothing.
  EXPECT_EQ(press(20, 25, kRButton), kMouseEventNotHandled);
  EXPECT_EQ(button->getValue(), 0.0f);
  EXPECT_TRUE(rec.reports.empty());
}

TEST_F(Buttons, PictureFollowsTheValue) {
  auto* button = addButton<CZTKOnOffButton>(4, 0.0f);
  EXPECT_EQ(drawnSourceY(button), 0);
  button->setValue(0.5f);
  // 0.5 already counts as on and draws from the second picture; -1 means nothing was drawn.
  EXPECT_EQ(drawnSourceY(button), 12);
  // Without a bitmap (the back panel's hidden close button) it draws nothing.
  CZTKOnOffButton hidden(CRect(0, 0, 10, 10), &rec, 65, nullptr);
  EXPECT_EQ(drawnSourceY(&hidden), -1);
}

struct WheelCase {
  const char* name;
  bool directional, notInverted;
  // distance is the wheel's movement: positive is up, below 1 in size a small notch.
  float before, distance, after;
};

// A plain button toggles on any full notch either way; a directional one only moves towards the
// notch's direction, reversed when notInverted is false.
TEST_F(Buttons, WheelTogglesOrSwitchesTowardsItsDirection) {
  const WheelCase cases[] = {
      {"plain: up toggles on", false, false, 0, 1, 1},
      {"plain: down toggles on too", false, false, 0, -1, 1},
      {"plain: up toggles off", false, true, 1, 1, 0},
      {"plain: a small notch does nothing", false, false, 0, 0.1f, 0},
      {"directional, on: up does nothing", true, true, 1, 1, 1},
      {"directional, on: down switches off", true, true, 1, -1, 0},
      {"directional, off: up switches on", true, true, 0, 1, 1},
      {"directional, off: down does nothing", true, true, 0, -1, 0},
      {"directional, off: small notch does nothing", true, true, 0, 0.05f, 0},
      {"directional inverted, on: up switches off", true, false, 1, 1, 0},
      {"directional inverted, off: down switches on", true, false, 0, -1, 1},
  };
  for (const WheelCase& c : cases) {
    SCOPED_TRACE(c.name);
    frame->removeAll();
    rec.reports.clear();
    rec.edits.clear();
    auto* button = addButton<CZTKOnOffButton>(86, c.before);
    button->setWheelDirectional(c.directional);
    button->setWheelNotInverted(c.notInverted);
    wheel(20, 25, c.distance);
    EXPECT_EQ(button->getValue(), c.after);
    // Only a change is reported, as one edit; a wheel that leaves the value alone records nothing.
    if (c.after != c.before) {
      EXPECT_EQ(rec.reports, std::vector<Report>({{86, c.after}}));
      EXPECT_EQ(rec.edits, std::vector<std::string>({"begin 86", "end 86"}));
    } else {
      EXPECT_TRUE(rec.reports.empty());
      EXPECT_TRUE(rec.edits.empty());
    }
  }
}

TEST_F(Buttons, HintButtonsNameWhatAClickWouldDo) {
  for (bool toolkitBase : {false, true}) {
    SCOPED_TRACE(toolkitBase ? "COnOffButtonH" : "CZTKOnOffButtonH");
    frame->removeAll();
    // removeAll dropped the previous hint label, so each round adds and points at a new one.
    frame->addView(hint = new CHelpHintLabel(CRect(300, 280, 500, 294)));
    CControl* button;
    if (toolkitBase) {
      auto* b = addButton<COnOffButtonH>(15, 0.0f);
      b->setHintLabel(hint);
      button = b;
    } else {
      auto* b = addButton<CZTKOnOffButtonH>(15, 0.0f);
      b->setHintLabel(hint);
      button = b;
    }
    move(20, 25, 0);
    // With the value 0 the hint names what a click would do; after the click turns it on, the text
    // says the opposite, and leaving the button clears it.
    EXPECT_EQ(hintText(), "Opens LABEL editor");
    press(20, 25);
    EXPECT_EQ(button->getValue(), 1.0f);
    EXPECT_EQ(hintText(), "Closes LABEL editor");
    move(100, 100, 0);
    EXPECT_EQ(hintText(), "");
  }
  auto* b = addButton<CZTKOnOffButtonH>(6, 1.0f);
  b->setHintLabel(hint);
  wheel(20, 25, 1);
  // A wheel on button 6 at 1 turns it off and shows that button's own hint.
  EXPECT_EQ(hintText(), "Shows Strips");
}

TEST_F(Buttons, GatedButtonIgnoresInputAndExplainsWhy) {
  auto* button = addButton<CZTKOnOffButtonAH>(9, 0.0f);
  button->setHintLabel(hint);
  // Deactivating must mark the button for redrawing.
  button->setActive(0);
  EXPECT_TRUE(button->isDirty());
  move(20, 25, 0);
  EXPECT_EQ(hintText(), "Click PROCESS to activate FILTERS");
  // While inactive, the press and wheel are swallowed but change nothing and report nothing.
  EXPECT_NE(press(20, 25), kMouseEventNotHandled);
  release(20, 25);
  EXPECT_TRUE(wheel(20, 25, 1));
  EXPECT_EQ(button->getValue(), 0.0f);
  EXPECT_TRUE(rec.reports.empty());
  EXPECT_TRUE(rec.edits.empty());

  // Becoming active clears the gating text; then clicks work and leave the
  // hint alone.
  button->setActive(1);
  EXPECT_EQ(hintText(), "");
  press(20, 25);
  EXPECT_EQ(button->getValue(), 1.0f);
  EXPECT_EQ(rec.reports, std::vector<Report>({{9, 1.0f}}));
  EXPECT_EQ(hintText(), "");
  move(100, 100, 0);
  move(20, 25, 0);  // entering while active shows nothing
  EXPECT_EQ(hintText(), "");
  wheel(20, 25, 1);
  EXPECT_EQ(button->getValue(), 0.0f);
  EXPECT_EQ(hintText(), "");
}

class Kick : public ControlFixture {
 protected:
  void SetUp() override {
    ControlFixture::SetUp();
    // 42 rows hold three 14-high pictures: normal from y 0, hovered from 14, pressed from 28.
    CBitmap* bitmap = makeBitmap(10, 42);  // three pictures of 14
    kick = add(new CZTKKickButtonH(CRect(505, 0, 515, 14), &rec, 121, 14, bitmap));
    bitmap->forget();
    kick->setHintLabel(hint);
  }
  CZTKKickButtonH* kick = nullptr;
};

TEST_F(Kick, PicturesFollowHoverAndPress) {
  EXPECT_EQ(drawnSourceY(kick), 0);
  move(510, 7, 0);
  EXPECT_EQ(kick->getPictureIndex(), 1);
  EXPECT_EQ(drawnSourceY(kick), 14);
  EXPECT_EQ(hintText(), "Click to open the manual");
  EXPECT_EQ(press(510, 7), kMouseEventHandled);
  EXPECT_EQ(drawnSourceY(kick), 28);
  EXPECT_EQ(rec.reports, std::vector<Report>({{121, 1.0f}}));
  release(510, 7);
  // The release shows the hovered picture again and the value returns to 0 without a second
  // report.
  EXPECT_EQ(drawnSourceY(kick), 14);  // released, still under the mouse
  EXPECT_EQ(kick->getValue(), 0.0f);
  EXPECT_EQ(rec.reports.size(), 1u);  // reported once, on the press
  move(300, 100, 0);
  EXPECT_EQ(drawnSourceY(kick), 0);
  EXPECT_EQ(hintText(), "");
}

TEST_F(Kick, DoubleClickOnlyButton) {
  kick->setDoubleClickOnly(true);
  const struct {
    int32_t buttons;
    std::vector<Report> reports;
  } cases[] = {
      {kLButton, {}},
      {kRButton | kDoubleClick, {}},
      {kLButton | kDoubleClick, {{121, 1.0f}}},
      {kLButton | kDoubleClick | kControl, {{121, 0.5f}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.buttons);
    rec.reports.clear();
    press(510, 7, c.buttons);
    release(510, 7, c.buttons);
    EXPECT_EQ(rec.reports, c.reports);
    EXPECT_FALSE(kick->isPressed());
  }
}

}  // namespace
}  // namespace controls_test
