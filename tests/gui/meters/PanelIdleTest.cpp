// The panels' update cycle: what each idle tick reads from the engine and
// hands the needle views (interpolation, infinite hold, overs, clamps,
// settings synchronisation), the needles as drawn for real engine
// readings, and how little of the frame a needle movement repaints.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "gui/laws/NeedleLaw.h"
#include "gui/meters/CZTKMeter2.h"
#include "gui/meters/CZTKPPMMeter2.h"
#include "gui/meters/CZTKPPMMeterFULLPANEL.h"
#include "gui/meters/CZTKRMSMeter2.h"
#include "gui/meters/CZTKRMSMeterFULLPANEL.h"
#include "gui/meters/CZTKVUMeter2.h"
#include "gui/meters/CZTKVUMeterFULLPANEL.h"
#include "gui/toolkit/COffscreenContext.h"
#include "tests/gui/meters/NeedleProbe.h"
#include "tests/gui/meters/PanelFixture.h"
#include "tests/meters/EngineProbe.h"

namespace {

constexpr double kDeg = 180.0 / 3.14159265358979323846;

CZTKVUMeter2* vuView(CZTKMeterFULLPANEL* p, int ch) {
  return static_cast<CZTKVUMeter2*>(ch == 0 ? p->getLeftMeter() : p->getRightMeter());
}
CZTKPPMMeter2* ppmView(CZTKMeterFULLPANEL* p, int ch) {
  return static_cast<CZTKPPMMeter2*>(ch == 0 ? p->getLeftMeter() : p->getRightMeter());
}
CZTKRMSMeter2* rmsView(CZTKMeterFULLPANEL* p, int ch) {
  return static_cast<CZTKRMSMeter2*>(ch == 0 ? p->getLeftMeter() : p->getRightMeter());
}

TEST_F(PanelTest, IdleHandsTheEnginesReadingsToTheViews) {
  feedSine(0.1);
  CZTKMeterFULLPANEL* vu = panel(kVU);
  vu->idle(1.0);  // a whole block later: the current readings
  VUmeter* e = effect().vuMeter();
  for (int ch = 0; ch < 2; ++ch) {
    EXPECT_FLOAT_EQ(vuView(vu, ch)->getNeedleValue(),
                    static_cast<float>(EngineProbe::needle(*e, ch)));
    EXPECT_FLOAT_EQ(vuView(vu, ch)->getHoldValue(), static_cast<float>(EngineProbe::hold(*e, ch)));
  }
  select(kRMS);
  feedSine(0.5);
  CZTKMeterFULLPANEL* rms = panel(kRMS);
  rms->idle(1.0);
  RMSMeter* r = effect().rmsMeter();
  EXPECT_FLOAT_EQ(rmsView(rms, 0)->getNeedleValue(), static_cast<float>(EngineProbe::level(*r, 0)));
  EXPECT_FLOAT_EQ(rmsView(rms, 0)->getRmsValue(),
                  static_cast<float>(std::sqrt(EngineProbe::meanSquare(*r, 0)) * 1.4142));
  select(kPPM);
  feedSine(0.5);
  CZTKMeterFULLPANEL* ppm = panel(kPPM);
  ppm->idle(1.0);
  EXPECT_FLOAT_EQ(ppmView(ppm, 1)->getNeedleValue(),
                  static_cast<float>(EngineProbe::level(*effect().ppmMeter(), 1)));
}

TEST_F(PanelTest, AFallingReadingIsInterpolatedAndSinksToTheFloorWhenBlocksStop) {
  struct Case {
    int meter;
    float floor;
  };
  for (const Case c : {Case{kVU, -0.05f}, Case{kRMS, 0.0001f}, Case{kPPM, 0.0001f}}) {
    select(c.meter);
    feedSine(0.15);
    feedSine(0.0, 1);  // one quiet block: the reading falls
    CZTKMeterFULLPANEL* p = panel(c.meter);
    p->idle(0.0);
    const float start = c.meter == kVU    ? vuView(p, 0)->getNeedleValue()
                        : c.meter == kRMS ? rmsView(p, 0)->getNeedleValue()
                                          : ppmView(p, 0)->getNeedleValue();
    p->idle(0.5);
    const float half = c.meter == kVU    ? vuView(p, 0)->getNeedleValue()
                       : c.meter == kRMS ? rmsView(p, 0)->getNeedleValue()
                                         : ppmView(p, 0)->getNeedleValue();
    EXPECT_LT(half, start) << c.meter;
    // The host stopped processing: the fraction grows without bound.
    p->idle(1000.0);
    const float late = c.meter == kVU    ? vuView(p, 0)->getNeedleValue()
                       : c.meter == kRMS ? rmsView(p, 0)->getNeedleValue()
                                         : ppmView(p, 0)->getNeedleValue();
    EXPECT_FLOAT_EQ(late, c.floor) << c.meter;
  }
}

TEST_F(PanelTest, InfiniteHoldKeepsTheHighestReadingUntilOversAreCleared) {
  CZTKMeterFULLPANEL* p = panel(kVU);
  VUmeter* e = effect().vuMeter();
  effect().setParameter(5, 0.5f);  // infinite
  ASSERT_EQ(e->holdMode(), 1);
  feedSine(0.15, 60);
  p->idle(1.0);
  const float peak = vuView(p, 0)->getHoldValue();
  EXPECT_GT(peak, 0.5f);
  EXPECT_FLOAT_EQ(static_cast<float>(e->readShownHold(1.0, 0)), peak);
  feedSine(0.01, 400);  // long enough for the engine's own hold to fall
  p->idle(1.0);
  EXPECT_LT(EngineProbe::hold(*e, 0), peak);
  EXPECT_FLOAT_EQ(vuView(p, 0)->getHoldValue(), peak);
  EXPECT_FLOAT_EQ(static_cast<float>(e->readShownHold(1.0, 0)), peak);
  // A click on a meter starts the maxima again.
  click(100, 60);
  p->idle(1.0);
  EXPECT_FLOAT_EQ(vuView(p, 0)->getHoldValue(), static_cast<float>(EngineProbe::hold(*e, 0)));
  EXPECT_LT(vuView(p, 0)->getHoldValue(), peak);
  // With the plain hold the engine's own hold shows.
  effect().setParameter(5, 1.0f);
  feedSine(0.15, 60);
  feedSine(0.01, 400);
  p->idle(1.0);
  EXPECT_FLOAT_EQ(vuView(p, 1)->getHoldValue(), static_cast<float>(EngineProbe::hold(*e, 1)));
}

TEST_F(PanelTest, OverLedIsFreshThenLatchedUntilAClick) {
  for (int m : {kVU, kRMS, kPPM}) {
    select(m);
    CZTKMeterFULLPANEL* p = panel(m);
    p->idle(1.0);
    EXPECT_EQ(p->getLeftMeter()->getLedState(), CZTKMeter2::kLedOff) << m;
    feedSine(1.5, 20);  // well over full scale
    p->idle(1.0);
    EXPECT_EQ(p->getLeftMeter()->getLedState(), CZTKMeter2::kLedFresh) << m;
    EXPECT_EQ(p->getRightMeter()->getLedState(), CZTKMeter2::kLedFresh) << m;
    feedSine(0.0, 2);
    p->idle(1.0);
    EXPECT_EQ(p->getLeftMeter()->getLedState(), CZTKMeter2::kLedLatched) << m;
    click(100, 60);
    p->idle(1.0);
    EXPECT_EQ(p->getLeftMeter()->getLedState(), CZTKMeter2::kLedOff) << m;
  }
}

TEST_F(PanelTest, ReadingsBeyondTheScaleAreClamped) {
  feedSine(8.0, 200);  // far beyond every scale
  panel(kVU)->idle(1.0);
  EXPECT_FLOAT_EQ(vuView(panel(kVU), 0)->getNeedleValue(), 1.5f);
  select(kPPM);
  feedSine(0.0, 200);  // silence: a reading of 0
  panel(kPPM)->idle(1.0);
  EXPECT_FLOAT_EQ(ppmView(panel(kPPM), 0)->getNeedleValue(), 0.0001f);
}

TEST_F(PanelTest, IdleBringsTheEngineInLineWithTheSharedSettings) {
  // Another instance in the same session changes a VU option.
  Templete other(scriptedHostCallback);
  ASSERT_EQ(effect().calibrationMode(), other.calibrationMode());
  other.setParameter(84, 0.9f);
  EXPECT_NE(effect().getParameter(84), 0.9f);
  CZTKMeterFULLPANEL* p = panel(kVU);
  toggleBack(p);  // back panel open
  // The panel only reads the meters; the editor's idle writes after it.
  p->idle(1.0);
  EXPECT_NE(effect().getParameter(84), 0.9f);
  editor().idle();
  EXPECT_FLOAT_EQ(effect().getParameter(84), 0.9f);
  EXPECT_FLOAT_EQ(findTag(p->getBackPanel()->getContainer(), 84)->getValue(), 0.9f);
}

TEST_F(PanelTest, HiddenAndClosedPanelsIgnoreIdle) {
  feedSine(0.7);
  CZTKMeterFULLPANEL* ppm = panel(kPPM);  // hidden, but open
  ppm->idle(1.0);                         // the editor never does this, but it must be harmless
  ppm->close();
  ppm->idle(1.0);
  ppm->setParameter(5, 1.0f);
  CControl probe(CRect(0, 0, 1, 1), nullptr, 67);
  model().calls.clear();
  ppm->valueChanged(&probe);
  EXPECT_FALSE(model().received(67));
}

// ---- drawn from real readings ----

// The needle of `view` measured in a render of the frame: against the
// same frame with that needle set to two far readings.
template <typename View>
NeedleFind measureNeedle(View* view, float far1, float far2, const std::function<Image()>& render) {
  const float value = view->getNeedleValue();
  const Image with = render();
  view->setNeedleValue(far1);
  const Image a = render();
  view->setNeedleValue(far2);
  const Image b = render();
  view->setNeedleValue(value);
  return findNeedle(with, {&a, &b}, view->getViewSize(), view->getPivot());
}

TEST_F(PanelTest, SignalMovesEachPanelsNeedlesToTheLawsAngle) {
  struct Case {
    int meter;
    double amplitude;
    float far1, far2;
  };
  const Case cases[] = {
      {kVU, 0.1, 0.0f, 1.45f}, {kRMS, 0.3, 0.0001f, 3.0f}, {kPPM, 0.2, 0.05f, 10.0f}};
  for (const Case& c : cases) {
    select(c.meter);
    feedSine(c.amplitude, 120);
    CZTKMeterFULLPANEL* p = panel(c.meter);
    p->idle(1.0);
    for (int ch = 0; ch < 2; ++ch) {
      float value = 0;
      NeedleFind n;
      auto render = [this] { return Image::render(frame()); };
      if (c.meter == kVU) {
        value = vuView(p, ch)->getNeedleValue();
        n = measureNeedle(vuView(p, ch), c.far1, c.far2, render);
      } else if (c.meter == kRMS) {
        value = rmsView(p, ch)->getNeedleValue();
        rmsView(p, ch)->setRmsValue(c.far1);
        n = measureNeedle(rmsView(p, ch), c.far1, c.far2, render);
      } else {
        value = ppmView(p, ch)->getNeedleValue();
        n = measureNeedle(ppmView(p, ch), c.far1, c.far2, render);
      }
      const auto meter = c.meter == kVU    ? MeterType::kVU
                         : c.meter == kRMS ? MeterType::kRMS
                                           : MeterType::kPPM;
      EXPECT_GT(n.pixels, 40) << c.meter;
      EXPECT_NEAR(n.degrees, NeedleLaw::angle(meter, value) * kDeg, 0.25)
          << "meter " << c.meter << " ch " << ch;
      EXPECT_GT(value, 0.05f) << "a reading that moves the needle";
    }
  }
}

TEST_F(PanelTest, HoldMarkerIsDrawnOnlyWhenTheHoldModeSaysSo) {
  feedSine(0.1, 60);
  CZTKMeterFULLPANEL* p = panel(kVU);
  effect().setParameter(5, 0.0f);
  p->idle(1.0);
  const Image off = render();
  effect().setParameter(5, 1.0f);
  p->idle(1.0);
  const Image on = render();
  CZTKVUMeter2* v = vuView(p, 0);
  const NeedleFind marker = findNeedle(on, {&off}, v->getViewSize(), v->getPivot());
  EXPECT_GT(marker.pixels, 10);
  EXPECT_NEAR(marker.degrees, NeedleLaw::vuAngle(v->getHoldValue()) * kDeg, 1.0);
  EXPECT_NEAR(marker.meanRadius, (121 + 134) / 2.0, 2.0);
  effect().setParameter(5, 0.2f);  // rounds to off
  p->idle(1.0);
  EXPECT_EQ(changedPixels(render(), off, CRect(0, 0, 586, 169), 0), 0);
}

TEST_F(PanelTest, BackPanelsShowTheirKnobsOverTheFront) {
  const Image knobs = resourceImage(10003);
  ASSERT_FALSE(knobs.empty());
  struct Case {
    int meter;
    int32_t tag;
    float value;
    int frame;  // of the 51-frame knob filmstrip
  };
  const Case cases[] = {{kVU, 88, 0.0f, 15}, {kVU, 88, 1.0f, 35},  {kVU, 89, 1.0f, 48},
                        {kVU, 90, 0.0f, 5},  {kVU, 84, 1.0f, 50},  {kPPM, 99, 1.0f, 45},
                        {kRMS, 79, 0.0f, 0}, {kRMS, 72, 0.5f, 25}, {kPPM, 96, 0.0f, 0}};
  for (const Case& c : cases) {
    select(c.meter);
    effect().setParameter(c.tag, c.value);
    CZTKMeterFULLPANEL* p = panel(c.meter);
    if (!p->getBackPanel()->isShown()) toggleBack(p);
    const Image image = render();
    const CRect r = findTag(p->getBackPanel()->getContainer(), c.tag)->getViewSize();
    EXPECT_TRUE(showsBitmap(image, r, knobs, 0, c.frame * 41)) << c.tag << " at " << c.value;
    // The needles are covered.
    const Image back = resourceImage(c.meter == kVU ? 40000 : c.meter == kRMS ? 41000 : 42000);
    EXPECT_TRUE(showsBitmap(image, CRect(300, 110, 330, 125), back, 300, 110)) << c.meter;
  }
}

// ---- repainting ----

TEST_F(PanelTest, ANeedleMovementRepaintsOnlyAroundTheNeedlesAndThePictureStaysWhole) {
  // Painted by parts, as a window paints its invalid rectangles, the needle
  // views show what a paint of the whole shows.
  auto offscreen = COffscreenContext::create(PanelTestEditor::kWidth, PanelTestEditor::kHeight);
  ASSERT_NE(offscreen, nullptr);
  auto paint = [&](const CRect& r) {
    offscreen->beginDraw();
    frame()->drawInvalid(offscreen->getDrawContext(), r);
    offscreen->endDraw();
  };
  // Each part on its own, rounded out to whole pixels as a window does.
  auto paintParts = [&](const std::vector<CRect>& parts) {
    for (const CRect& r : parts)
      paint(CRect(std::floor(r.left), std::floor(r.top), std::ceil(r.right), std::ceil(r.bottom)));
  };
  auto invalidParts = [&] {
    return std::vector<CRect>(frame()->getInvalidRegion().begin(),
                              frame()->getInvalidRegion().end());
  };
  effect().setParameter(5, 1.0f);  // hold markers shown
  for (int m : {kVU, kRMS, kPPM}) {
    select(m);
    frame()->idle();
    paint(frame()->getViewSize());
    ASSERT_TRUE(frame()->getInvalidRect().isEmpty());
    const CRect views[2] = {panel(m)->getLeftMeter()->getViewSize(),
                            panel(m)->getRightMeter()->getViewSize()};
    // Up from rest, higher, and falling back: every part of a needle that
    // moved must be painted over.
    const double level = m == kVU ? 0.1 : 0.4;
    for (const double amplitude : {level, level * 2, level * 2, 0.0, 0.0, 0.0, level / 4}) {
      feedSine(amplitude, 10);
      panel(m)->idle(1.0);
      frame()->idle();
      const std::vector<CRect> parts = invalidParts();
      EXPECT_LE(parts.size(), 2u) << m;
      for (const CRect& r : parts) {
        int inside = 0;
        for (const CRect& v : views) {
          CRect within(r);
          within.bound(v);
          inside += within == r ? 1 : 0;
        }
        EXPECT_EQ(inside, 1) << "meter " << m << ": a part outside the needle views";
      }
      paintParts(parts);
      EXPECT_TRUE(frame()->getInvalidRect().isEmpty()) << m;
    }
    // A small step repaints a thin strip, not the face.
    feedSine(level / 4 * 1.2, 10);
    panel(m)->idle(1.0);
    frame()->idle();
    const std::vector<CRect> small = invalidParts();
    EXPECT_EQ(small.size(), 2u) << m;
    for (const CRect& r : small)
      EXPECT_LT(r.getWidth() * r.getHeight(), views[0].getWidth() * views[0].getHeight() / 2) << m;
    paintParts(small);
    Image partial;
    partial.width = offscreen->getWidth();
    partial.height = offscreen->getHeight();
    offscreen->getPixels(&partial.rgba);
    const Image whole = render();
    // Alike but for the faint edge a step too small to repaint leaves.
    for (const CRect& v : views) EXPECT_EQ(changedPixels(partial, whole, v), 0) << m;
    // Nothing moved: nothing to repaint.
    panel(m)->idle(1.0);
    frame()->idle();
    EXPECT_TRUE(frame()->getInvalidRect().isEmpty()) << m;
  }
}

TEST_F(PanelTest, ASteadySignalStopsRepaintingOnceTheNeedlesSettle) {
  // Idles between and within blocks, as a host's timer falls, with hold and
  // the over LED in play: once the ballistics have settled, not a pixel
  // is invalidated, while a change of level still repaints the needles.
  effect().setParameter(5, 1.0f);
  for (int m : {kVU, kRMS, kPPM}) {
    select(m);
    CZTKMeterFULLPANEL* p = panel(m);
    // On the scale, clear of the stops.
    const double level = m == kVU ? 0.1 : 0.3;
    auto tick = [&](int i) {
      feedSine(level, 1);
      p->idle((i % 4) * 0.25);
      frame()->idle();
      const bool invalid = !frame()->getInvalidRect().isEmpty();
      render();
      return invalid;
    };
    feedSine(level, 400);
    for (int i = 0; i < 20; ++i) tick(i);
    int repaints = 0;
    for (int i = 0; i < 200; ++i) repaints += tick(i) ? 1 : 0;
    EXPECT_EQ(repaints, 0) << "meter " << m;
    feedSine(level * 2, 20);
    p->idle(1.0);
    frame()->idle();
    EXPECT_TRUE(frame()->getInvalidRect().rectOverlap(p->getLeftMeter()->getViewSize()))
        << "meter " << m;
    render();
  }
}

// Windows paints while it delivers events, so part of the frame may be
// drawn between a panel's show and the frame's next idle: what was shown
// must still be repainted whole.
TEST_F(PanelTest, AShownPanelIsRepaintedWholeEvenAfterAPartialPaint) {
  auto offscreen = COffscreenContext::create(PanelTestEditor::kWidth, PanelTestEditor::kHeight);
  ASSERT_NE(offscreen, nullptr);
  const CRect selector(195, 144, 344, 167);
  struct Step {
    const char* what;
    std::function<CView*()> show;
  };
  const Step steps[] = {
      {"back panel",
       [this] {
         toggleBack(panel(kVU));
         return static_cast<CView*>(panel(kVU)->getBackPanel()->getContainer());
       }},
      {"front panel",
       [this] {
         select(kPPM);
         return static_cast<CView*>(panel(kPPM)->getContainer());
       }},
  };
  for (const Step& step : steps) {
    render();
    frame()->idle();
    render();
    CView* shown = step.show();
    offscreen->beginDraw();
    frame()->drawInvalid(offscreen->getDrawContext(), selector);
    offscreen->endDraw();
    frame()->idle();
    CRect invalid = frame()->getInvalidRect();
    CRect whole = shown->getViewSize();
    whole.bound(frame()->getViewSize());
    invalid.unite(whole);
    EXPECT_EQ(invalid, frame()->getInvalidRect()) << step.what;
  }
}

}  // namespace
