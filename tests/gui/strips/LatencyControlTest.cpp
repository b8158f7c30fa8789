// The lag digits: arrows, drag, wheel, the double-click request and drawing.
#include <gtest/gtest.h>

#include <vector>

#include "gui/strips/CZTKLatencyControl.h"
#include "gui/toolkit/CBitmap.h"
#include "gui/toolkit/CControlListener.h"
#include "gui/toolkit/CFrame.h"
#include "tests/gui/ImageCompare.h"

namespace {

constexpr float kMs = 1.0f / 999.0f;

struct Recorder : CControlListener {
  std::vector<float> values;
  std::vector<bool> adopt;
  void valueChanged(CControl* c) override {
    values.push_back(c->getValue());
    adopt.push_back(static_cast<CZTKLatencyControl*>(c)->getAdoptLatency());
  }
};

class LatencyControl : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new CFrame(CRect(0, 0, 60, 60), nullptr);
    auto* bitmap = new CBitmap(34001);
    ASSERT_TRUE(bitmap->isLoaded());
    lag = new CZTKLatencyControl(CRect(10, 5, 36, 45), &rec, 16, bitmap);
    bitmap->forget();
    frame->addView(lag);
  }
  void TearDown() override { frame->forget(); }
  CMouseEventResult press(CCoord x, CCoord y, int32_t buttons = kLButton) {
    CPoint p(x, y);
    return lag->onMouseDown(p, buttons);
  }
  void move(CCoord x, CCoord y, int32_t buttons = kLButton) {
    CPoint p(x, y);
    lag->onMouseMoved(p, buttons);
  }
  void release() {
    CPoint p(0, 0);
    lag->onMouseUp(p, kLButton);
  }

  Recorder rec;
  CFrame* frame = nullptr;
  CZTKLatencyControl* lag = nullptr;
};

TEST_F(LatencyControl, ValueShowsWholeMilliseconds) {
  const struct {
    float value;
    int ms;
  } cases[] = {{0.0f, 0},          {0.5f, 500},        {1.0f, 999}, {12 * kMs, 12},
               {0.4995f * kMs, 0}, {0.5001f * kMs, 1}, {-1.0f, 0},  {2.0f, 999}};
  for (const auto& c : cases) EXPECT_EQ(CZTKLatencyControl::milliseconds(c.value), c.ms) << c.value;
}

TEST_F(LatencyControl, ArrowsStepTenOrWithShiftOneMillisecond) {
  // Control at (10, 5)-(36, 45): centre x 23, up arrow y <= 19, down arrow y >= 31.
  const struct {
    float start;
    CCoord x, y;
    int32_t buttons;
    float expected;
  } cases[] = {
      {0.5f, 23, 6, kLButton, 0.5f + 10 * kMs},
      {0.5f, 33, 19, kLButton, 0.5f + 10 * kMs},  // 10 right of the centre still counts
      {0.5f, 13, 44, kLButton, 0.5f - 10 * kMs},  // 10 left, at the bottom
      {0.5f, 23, 31, kLButton | kShift, 0.5f - kMs},
      {0.5f, 23, 6, kLButton | kShift, 0.5f + kMs},
      {1.0f, 23, 6, kLButton, 1.0f},  // 999 stays 999
      {5 * kMs, 23, 40, kLButton, 0.0f},
  };
  for (const auto& c : cases) {
    lag->setValue(c.start);
    rec.values.clear();
    EXPECT_EQ(press(c.x, c.y, c.buttons), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    ASSERT_EQ(rec.values.size(), 1u) << c.x << "," << c.y;
    EXPECT_NEAR(rec.values[0], c.expected, 1e-6f) << c.x << "," << c.y;
    EXPECT_FALSE(lag->isEditing());
  }
}

TEST_F(LatencyControl, OtherPressesDragVertically) {
  // Beside the arrow column, or between the arrows: a drag, two ms a pixel.
  for (CPoint start : {CPoint(34, 6), CPoint(23, 25)}) {
    lag->setValue(0.5f);
    rec.values.clear();
    EXPECT_EQ(press(start.x, start.y), kMouseEventHandled);
    EXPECT_TRUE(rec.values.empty());
    move(start.x + 30, start.y - 10);  // sideways movement does nothing
    EXPECT_NEAR(lag->getValue(), 0.5f + 20 * kMs, 1e-5f);
    move(start.x, start.y - 10, kLButton | kShift);  // no further movement, no change
    move(start.x, start.y - 30, kLButton | kShift);  // fine: a tenth of a ms a pixel
    EXPECT_NEAR(lag->getValue(), 0.5f + 22 * kMs, 1e-5f);
    move(start.x, start.y + 2000);
    EXPECT_EQ(lag->getValue(), 0.0f);
    release();
    EXPECT_FALSE(lag->isEditing());
    EXPECT_EQ(rec.values.size(), 3u);  // changes only
  }
}

TEST_F(LatencyControl, DoubleClickOnTheDigitsAsksForTheHostLatency) {
  lag->setValue(0.9f);
  lag->setDefaultValue(0.0f);
  EXPECT_EQ(press(23, 25, kLButton | kDoubleClick),
            kMouseDownEventHandledButDontNeedMovedOrUpEvents);
  ASSERT_EQ(rec.adopt, std::vector<bool>({true}));
  EXPECT_EQ(rec.values[0], 0.0f);
  EXPECT_FALSE(lag->isEditing());
  lag->clearAdoptLatency();
  EXPECT_FALSE(lag->getAdoptLatency());
  // On an arrow a double click is one more step, not a request.
  press(23, 6, kLButton | kDoubleClick);
  EXPECT_EQ(rec.adopt.back(), false);
  // Other buttons are not the control's.
  EXPECT_EQ(press(23, 25, kRButton), kMouseEventNotHandled);
}

TEST_F(LatencyControl, WheelStepsAreLimitedToOneNotch) {
  const struct {
    float distance;
    int32_t buttons;
    float delta;
  } cases[] = {{1.0f, 0, 10 * kMs},    {3.0f, 0, 10 * kMs},     {-2.0f, 0, -10 * kMs},
               {0.05f, 0, 0.5f * kMs}, {1.0f, kShift, 1 * kMs}, {-1.0f, kShift, -1 * kMs}};
  for (const auto& c : cases) {
    lag->setValue(0.5f);
    EXPECT_TRUE(lag->onWheel(CPoint(23, 25), c.distance, c.buttons));
    EXPECT_NEAR(lag->getValue(), 0.5f + c.delta, 1e-6f) << c.distance;
  }
  lag->setValue(1.0f);
  rec.values.clear();
  lag->onWheel(CPoint(23, 25), 1.0f, 0);
  EXPECT_TRUE(rec.values.empty());  // nothing changed, nothing reported
}

// The three digit boxes of a drawn control: hundreds, tens, units.
std::vector<Image> digitBoxes(CFrame* frame, CZTKLatencyControl* lag, float value) {
  lag->setValue(value);
  const Image image = Image::render(frame);
  std::vector<Image> boxes;
  if (image.empty()) return boxes;
  for (int i = 0; i < 3; ++i) {
    Image box;
    box.width = 6;
    box.height = 12;
    const int left = 10 + 3 + 7 * i, top = 5 + 16;
    for (int y = top; y < top + 12; ++y)
      box.rgba.insert(box.rgba.end(), image.at(left, y), image.at(left + 6, y));
    boxes.push_back(box);
  }
  return boxes;
}

TEST_F(LatencyControl, DrawsThreeDigitsWithLeadingZeros) {
  const auto zeros = digitBoxes(frame, lag, 0.0f);
  if (zeros.empty()) GTEST_SKIP() << "no offscreen drawing";
  // The zero is drawn in every box, leading ones included, and alike in each.
  for (int i = 0; i < 3; ++i) {
    int dark = 0;
    for (size_t p = 0; p < zeros[i].rgba.size(); p += 4) dark += zeros[i].rgba[p] < 100 ? 1 : 0;
    EXPECT_GT(dark, 4) << "box " << i;
  }
  const CRect all(0, 0, 6, 12);
  EXPECT_EQ(compareImages(zeros[0], zeros[2], 0, all).differing, 0);
  const auto fiveHundred = digitBoxes(frame, lag, 0.5f);
  EXPECT_GT(compareImages(zeros[0], fiveHundred[0], 8, all).differing, 0);
  EXPECT_EQ(compareImages(zeros[1], fiveHundred[1], 0, all).differing, 0);
  EXPECT_EQ(compareImages(zeros[2], fiveHundred[2], 0, all).differing, 0);
  const auto nines = digitBoxes(frame, lag, 1.0f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_GT(compareImages(zeros[i], nines[i], 8, all).differing, 0) << i;
    EXPECT_EQ(compareImages(nines[0], nines[i], 0, all).differing, 0) << i;
  }
}

}  // namespace
