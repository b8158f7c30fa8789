// The filters strip with a real effect: typed frequencies, readouts over the
// handles, greying while Process is off, and the controls' automation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gui/controls/CHelpHintLabel.h"
#include "gui/controls/CMyTextEditAH.h"
#include "gui/controls/CZTKSliderAH.h"
#include "gui/strips/StripActiveButton.h"
#include "gui/strips/StripFiltersEditor.h"
#include "tests/gui/strips/StripFixture.h"

namespace {

using params::kHPFreq;
using params::kLPFreq;

const float kFiftyOfHundred = static_cast<float>(std::log(50.0) / std::log(100.0));

class FiltersStrip : public StripTest {
 protected:
  StripFiltersEditor* shown() const {
    return static_cast<StripFiltersEditor*>(editor->filters->variants().current());
  }
  std::string display(int32_t index) {
    char text[64] = {};
    effect().getParameterDisplay(index, text);
    return text;
  }
  // Types `text` into a readout and commits it, as the edit box does.
  void type(bool lowPass, const char* text) {
    CMyTextEditAH* readout = shown()->getReadout(lowPass);
    readout->setText(text);
    readout->valueChanged();
  }
};

TEST_F(FiltersStrip, TypedFrequenciesSetTheFilterAndTheReadoutShowsTheEffectsText) {
  const struct {
    bool lowPass;
    const char* text;
    float value;
  } cases[] = {
      {false, "1k", kFiftyOfHundred},
      {false, "5", 0.0f},
      {false, "5000", 1.0f},
      {false, "Hz", 0.0f},
      {true, "15", kFiftyOfHundred},
      {true, "15000", kFiftyOfHundred},
      {true, "abc", 0.0f},
  };
  for (const auto& c : cases) {
    const int32_t index = c.lowPass ? kLPFreq : kHPFreq;
    effect().setParameter(index, 0.3f);
    clearAutomation();
    type(c.lowPass, c.text);
    EXPECT_NEAR(automated(index), c.value, 1e-5f) << c.text;
    EXPECT_NEAR(effect().getParameter(index), c.value, 1e-5f) << c.text;
    EXPECT_EQ(std::string(shown()->getReadout(c.lowPass)->getText()), display(index)) << c.text;
  }
}

TEST_F(FiltersStrip, ReadoutsRideOverTheHandles) {
  const struct {
    bool lowPass;
    float value;
    CCoord left;
  } cases[] = {{false, 0.0f, 45},
               {false, 1.0f, 189},
               {false, 0.5f, 117},
               {true, 0.0f, 310},
               {true, 1.0f, 454}};
  for (const auto& c : cases) {
    effect().setParameter(c.lowPass ? kLPFreq : kHPFreq, c.value);
    const CRect r = shown()->getReadout(c.lowPass)->getViewSize();
    EXPECT_EQ(r.left, c.left) << c.value;
    EXPECT_EQ(r.right, c.left + 42) << c.value;
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.bottom, 15);
    // Its middle is over the handle's middle, within a pixel and a half.
    const CRect handle = shown()->getSlider(c.lowPass)->getHandleRect();
    EXPECT_NEAR(r.getCenter().x, handle.getCenter().x, 1.5) << c.value;
    EXPECT_GE(handle.left, shown()->getSlider(c.lowPass)->getViewSize().left);
    EXPECT_LE(handle.right, shown()->getSlider(c.lowPass)->getViewSize().right);
  }
}

TEST_F(FiltersStrip, HiddenVariantsFollowAndShowTheirReadoutsInPlace) {
  effect().setParameter(kHPFreq, 1.0f);
  effect().setParameter(params::kMeter, 1.0f);  // the PPM skin
  StripFiltersEditor* ppm = shown();
  ASSERT_EQ(ppm, editor->filters->variants().get(MeterType::kPPM, true));
  EXPECT_EQ(ppm->getReadout(false)->getViewSize().left, 189);
  EXPECT_EQ(ppm->getSlider(false)->getValue(), 1.0f);
  EXPECT_EQ(std::string(ppm->getReadout(false)->getText()), display(kHPFreq));
}

TEST_F(FiltersStrip, ASliderDragAutomatesItsFrequency) {
  effect().setParameter(kHPFreq, 0.5f);
  clearAutomation();
  const CRect handle = shown()->getSlider(false)->getHandleRect();
  const CCoord x = handle.getCenter().x, y = 169 + handle.getCenter().y;
  drag(x, y, x + 28.6, y);
  EXPECT_NEAR(effect().getParameter(kHPFreq), 0.7f, 0.002f);
  EXPECT_NEAR(automated(kHPFreq), 0.7f, 0.002f);
  EXPECT_EQ(shown()->getReadout(false)->getViewSize().left,
            StripFiltersEditor::readoutLeft(false, effect().getParameter(kHPFreq)));
}

// Frame coordinates of the expanded VU strip's controls (strip at y 169).
struct Spot {
  const char* name;
  CCoord x, y;
  int32_t index;
};
const Spot kSpots[] = {
    {"section", 556, 188, params::kProcFlt},  {"HP on", 34, 195, params::kHPStat},
    {"LP on", 299, 195, params::kLPStat},     {"HP slope", 237, 189, params::kHPSlope},
    {"LP slope", 503, 189, params::kLPSlope},
};

TEST_F(FiltersStrip, WithProcessOffTheFilterControlsIgnoreTheMouse) {
  effect().setParameter(kHPFreq, 0.5f);
  effect().setParameter(params::kProcFlt, 1.0f);
  effect().setParameter(params::kProcess, 0.0f);
  EXPECT_EQ(shown()->getSectionButton()->getFrameIndex(), 1);  // on, dimmed
  EXPECT_EQ(editor->filters->variants().get(MeterType::kVU, false) != nullptr, true);
  EXPECT_EQ(static_cast<StripFiltersEditor*>(editor->filters->variants().get(MeterType::kVU, false))
                ->getSectionButton()
                ->getActive(),
            0);
  clearAutomation();
  float before[params::kNamedCount];
  for (int32_t i = 0; i < params::kNamedCount; ++i) before[i] = effect().getParameter(i);
  for (const Spot& s : kSpots) {
    press(s.x, s.y);
    wheel(s.x, s.y, 1.0f);
    wheel(s.x, s.y, -1.0f);
  }
  const CRect handle = shown()->getSlider(false)->getHandleRect();
  drag(handle.getCenter().x, 169 + handle.getCenter().y, handle.getCenter().x + 40, 169 + 20);
  wheel(handle.getCenter().x, 169 + 30, 1.0f);
  wheel(400, 169 + 30, -1.0f);  // the low-pass slider
  for (int32_t i = 0; i < params::kNamedCount; ++i)
    EXPECT_EQ(effect().getParameter(i), before[i]) << i;
  EXPECT_TRUE(scriptedHost().automated.empty());

  // Process on again: every one of them acts.
  effect().setParameter(params::kProcess, 1.0f);
  EXPECT_EQ(shown()->getSectionButton()->getFrameIndex(), 2);
  for (const Spot& s : kSpots) {
    press(s.x, s.y);
    EXPECT_NE(effect().getParameter(s.index), before[s.index]) << s.name;
    EXPECT_EQ(automated(s.index), effect().getParameter(s.index)) << s.name;
  }
  wheel(handle.getCenter().x, 169 + 30, 1.0f);
  EXPECT_NEAR(effect().getParameter(kHPFreq), 0.525f, 1e-6f);
}

TEST_F(FiltersStrip, TheGreyedSectionButtonShowsItsDimmedFrame) {
  const struct {
    float process, procFlt;
    int frame;
  } cases[] = {{1, 0, 0}, {0, 0, 0}, {0, 1, 1}, {1, 1, 2}, {0.49f, 1, 1}, {0.5f, 1, 2}};
  for (const auto& c : cases) {
    effect().setParameter(params::kProcess, c.process);
    effect().setParameter(params::kProcFlt, c.procFlt);
    for (bool expanded : {true, false}) {
      auto* v = static_cast<StripFiltersEditor*>(
          editor->filters->variants().get(MeterType::kRMS, expanded));
      EXPECT_EQ(v->getSectionButton()->getFrameIndex(), c.frame) << c.process << " " << c.procFlt;
    }
  }
}

TEST_F(FiltersStrip, OnlyTheShownVariantAutomates) {
  auto* hidden =
      static_cast<StripFiltersEditor*>(editor->filters->variants().get(MeterType::kRMS, true));
  ASSERT_FALSE(hidden->isShown());
  hidden->getSlider(false)->setValue(0.9f);
  hidden->getSlider(false)->valueChanged();
  hidden->getReadout(true)->setText("1k");
  hidden->getReadout(true)->valueChanged();
  EXPECT_TRUE(std::isnan(automated(kHPFreq)));
  EXPECT_TRUE(std::isnan(automated(kLPFreq)));
}

TEST_F(FiltersStrip, HintsGoToTheLineOfThePanelWhoseSkinIsShown) {
  CHelpHintLabel* lines[3] = {};
  for (auto*& l : lines) l = new CHelpHintLabel(CRect(304, 0, 496, 14));
  editor->filters->linkHintLabels(lines[0], lines[1], lines[2]);
  editor->label->linkHintLabels(lines[0], lines[1], lines[2]);
  effect().setParameter(params::kMeter, 0.5f);  // the RMS skin
  const auto hover = [this](CCoord x, CCoord y) {
    CPoint p(x, y);
    editor->getFrame()->platformOnMouseMoved(p, 0);
  };
  const struct {
    float process;
    CCoord x, y;
    const char* text;
  } cases[] = {
      {0.0f, 34, 195, "Click PROCESS to activate FILTERS"},   // high-pass on/off
      {0.0f, 66, 176, "Click PROCESS to activate FILTERS"},   // its readout
      {0.0f, 400, 195, "Click PROCESS to activate FILTERS"},  // the low-pass slider
      {1.0f, 34, 195, ""},
      {1.0f, 579, 174, "Closes FILTERS editor"},
      {1.0f, 579, 226, "Closes LABEL editor"},
  };
  for (const auto& c : cases) {
    effect().setParameter(params::kProcess, c.process);
    hover(300, 100);  // away from the strips
    hover(c.x, c.y);
    EXPECT_EQ(std::string(lines[1]->getText()), c.text) << c.x << "," << c.y;
    EXPECT_EQ(std::string(lines[0]->getText()), "");
  }
  hover(300, 100);
  editor->filters->linkHintLabels(nullptr, nullptr, nullptr);
  editor->label->linkHintLabels(nullptr, nullptr, nullptr);
  for (auto* l : lines) l->forget();
}

}  // namespace
