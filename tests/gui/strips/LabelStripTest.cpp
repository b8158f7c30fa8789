// The label strip with a real effect: the lag time, the label text and its
// limits, and the way every variant follows the effect's label.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "gui/strips/CZTKLatencyControl.h"
#include "gui/strips/CZTKTapeLabel.h"
#include "gui/strips/StripLabelEditor.h"
#include "tests/gui/strips/StripFixture.h"

namespace {

constexpr float kMs = 1.0f / 999.0f;
// The expanded label strip lies under the expanded filters strip: y 222.
constexpr CCoord kLagX = 554;
constexpr CCoord kLagUp = 228, kLagDigits = 244, kLagDown = 255;

class LabelStrip : public StripTest {
 protected:
  StripLabelEditor* variant(MeterType meter, bool expanded) const {
    return static_cast<StripLabelEditor*>(editor->label->variants().get(meter, expanded));
  }
  StripLabelEditor* shown() const {
    return static_cast<StripLabelEditor*>(editor->label->variants().current());
  }
  // Types `text` into the tape label and commits it, as the edit box does.
  void type(const char* text) {
    shown()->getTapeLabel()->setText(text);
    shown()->getTapeLabel()->valueChanged();
  }
  void setHostLatency(intptr_t samples, float rate) {
    scriptedHost().outputLatency = samples;
    fx->setRate(rate);  // the effect asks at every resume
  }
};

TEST_F(LabelStrip, ArrowsAndWheelOnTheLagDigitsAutomateTheLagTime) {
  const struct {
    float start;
    CCoord y;
    float wheelDistance;  // 0: a click at y
    float expected;
  } cases[] = {{0.5f, kLagUp, 0, 0.5f + 10 * kMs},
               {0.5f, kLagDown, 0, 0.5f - 10 * kMs},
               {1.0f, kLagUp, 0, 1.0f},
               {0.0f, kLagDown, 0, 0.0f},
               {0.5f, kLagDigits, 1, 0.5f + 10 * kMs},
               {0.5f, kLagDigits, -1, 0.5f - 10 * kMs}};
  for (const auto& c : cases) {
    effect().setParameter(params::kLagTime, c.start);
    clearAutomation();
    if (c.wheelDistance != 0)
      wheel(kLagX, c.y, c.wheelDistance);
    else
      press(kLagX, c.y);
    EXPECT_NEAR(effect().getParameter(params::kLagTime), c.expected, 1e-6f)
        << c.start << " " << c.y;
    if (c.expected != c.start) {
      EXPECT_NEAR(automated(params::kLagTime), c.expected, 1e-6f);
    }
    // Every variant's digits follow.
    EXPECT_NEAR(variant(MeterType::kPPM, true)->getLagControl()->getValue(), c.expected, 1e-6f);
  }
}

TEST_F(LabelStrip, DoubleClickAdoptsTheHostsOutputLatency) {
  const struct {
    intptr_t samples;
    float rate;
    int ms;
  } cases[] = {{576, 48000.0f, 12}, {0, 44100.0f, 0}, {96000, 48000.0f, 999}, {44, 44100.0f, 1}};
  for (const auto& c : cases) {
    setHostLatency(c.samples, c.rate);
    effect().setParameter(params::kLagTime, 0.5f);
    clearAutomation();
    press(kLagX, kLagDigits);  // the first click of the pair: a drag
    press(kLagX, kLagDigits, kLButton | kDoubleClick);
    EXPECT_EQ(CZTKLatencyControl::milliseconds(effect().getParameter(params::kLagTime)), c.ms)
        << c.samples;
    EXPECT_NEAR(automated(params::kLagTime), std::min(1.0f, c.ms * kMs), 2e-4f);
    EXPECT_FALSE(shown()->getLagControl()->getAdoptLatency());
  }
}

TEST_F(LabelStrip, DraggingTheDigitsChangesTheLag) {
  effect().setParameter(params::kLagTime, 0.5f);
  drag(kLagX, kLagDigits, kLagX, kLagDigits - 10);
  EXPECT_NEAR(effect().getParameter(params::kLagTime), 0.5f + 20 * kMs, 1e-5f);
}

TEST_F(LabelStrip, FittedLabelKeepsWholeCharactersWithinTheField) {
  const std::string a37(37, 'a'), a38(38, 'a');
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"Drums", "Drums"},
      {a38, a38},
      {a38 + "bcdef", a38},
      {a37 + "\xC3\xA9", a37},  // é would end at byte 39
      {std::string(36, 'a') + "\xC3\xA9"
                              "x",
       std::string(36, 'a') + "\xC3\xA9"},
      {std::string(36, 'a') + "\xE2\x82\xAC", std::string(36, 'a')},      // € (3 bytes)
      {std::string(35, 'a') + "\xF0\x9F\x8E\xB5", std::string(35, 'a')},  // a 4-byte note
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StripLabelEditor::fittedLabel(c.text.c_str()), c.expected) << c.text;
  EXPECT_EQ(StripLabelEditor::fittedLabel(nullptr), "");
}

TEST_F(LabelStrip, AnEditedLabelIsStoredAndEveryVariantShowsIt) {
  const std::string longText = "Lead vocal, second verse, take twelve (keep)";
  type(longText.c_str());
  EXPECT_EQ(std::string(effect().stripLabel()), longText.substr(0, 38));
  for (MeterType m : kMeterTypes)
    EXPECT_EQ(std::string(variant(m, true)->getTapeLabel()->getText()), longText.substr(0, 38))
        << static_cast<int>(m);
  // The label is no host parameter: the host is not asked to automate it.
  EXPECT_EQ(automations(params::kStripLabelChanged), 0u);
  const std::string utf8 = std::string(36, 'x') + "\xC3\xA9\xC3\xA9";
  type(utf8.c_str());
  EXPECT_EQ(std::string(effect().stripLabel()), std::string(36, 'x') + "\xC3\xA9");
}

TEST_F(LabelStrip, AStateChunkBringsItsLabelToEveryVariant) {
  type("Room mics");
  void* data = nullptr;
  const int32_t size = effect().getChunk(&data, false);
  ASSERT_EQ(size, Templete::kChunkBytes);
  const std::string saved(static_cast<const char*>(data), static_cast<size_t>(size));
  type("Overheads");
  ASSERT_EQ(std::string(variant(MeterType::kRMS, true)->getTapeLabel()->getText()), "Overheads");
  effect().setChunk(const_cast<char*>(saved.data()), size, false);
  for (MeterType m : kMeterTypes)
    EXPECT_EQ(std::string(variant(m, true)->getTapeLabel()->getText()), "Room mics")
        << static_cast<int>(m);
}

TEST_F(LabelStrip, SwitchingTheMeterKeepsTextAndLag) {
  type("Bass DI");
  effect().setParameter(params::kLagTime, 250 * kMs);
  for (float meter : {0.5f, 1.0f, 0.0f}) {
    effect().setParameter(params::kMeter, meter);
    StripLabelEditor* v = shown();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isShown());
    EXPECT_EQ(std::string(v->getTapeLabel()->getText()), "Bass DI");
    EXPECT_EQ(CZTKLatencyControl::milliseconds(v->getLagControl()->getValue()), 250);
  }
}

}  // namespace
