// The needle views on their own: the law each one draws by (at the marks
// painted on the faces and at the stops), the clamps the panels apply,
// where the needles, hold markers, LEDs and back lights land in a render,
// and what a click reports.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "gui/meters/CZTKPPMMeter2.h"
#include "gui/meters/CZTKRMSMeter2.h"
#include "gui/meters/CZTKVUMeter2.h"
#include "gui/toolkit/CBitmap.h"
#include "gui/toolkit/CControlListener.h"
#include "gui/toolkit/CFrame.h"
#include "gui/toolkit/CResourceStore.h"
#include "tests/gui/meters/NeedleProbe.h"

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

struct Recorder : CControlListener {
  void valueChanged(CControl* control) override { tags.push_back(control->getTag()); }
  std::vector<int32_t> tags;
};

struct AngleCase {
  float value;
  double degrees;
};

void expectAngles(const CZTKMeter2& view, const std::vector<AngleCase>& cases, const char* what) {
  for (const AngleCase& c : cases)
    EXPECT_NEAR(view.angleOf(c.value) / kDeg, c.degrees, 0.01) << what << " value " << c.value;
}

TEST(MeterViewLaw, VuMarksAndStops) {
  auto* view = new CZTKVUMeter2(CPoint(12, 18), nullptr, 67, nullptr, nullptr);
  expectAngles(*view,
               {{0.1f, 132.79},
                {0.3162f, 121.74},
                {0.4467f, 114.16},
                {0.5623f, 107.06},
                {0.7079f, 97.68},
                {0.7943f, 91.93},
                {0.8913f, 85.33},
                {1.0f, 77.75},
                {1.122f, 69.05},
                {1.2589f, 59.05},
                {1.4125f, 47.58},
                {0.0f, 136.5},
                {0.2f, 127.98},
                {0.4f, 116.94},
                {0.6f, 104.67},
                {0.8f, 91.55},
                {1.44f, 45.5},
                {-0.05f, 139.66},
                {1.5f, 40.93}},
               "VU");
  view->forget();
}

TEST(MeterViewLaw, PpmMarksAndStops) {
  auto* view = new CZTKPPMMeter2(CPoint(12, 18), nullptr, 67, nullptr);
  std::vector<AngleCase> cases = {{1.0f, 89.69},      {0.25f, 134.85},  {4.0f, 44.54},
                                  {0.000001f, 150.0}, {0.0001f, 150.0}, {0.15f, 150.0},
                                  {6.25f, 30.0},      {32.0f, 30.0},    {0.0f, 150.0}};
  // 3.75 degrees per dB about the reference.
  const double marks[][2] = {{-12, 134.69}, {-8, 119.69}, {-4, 104.69}, {0, 89.69},
                             {4, 74.69},    {8, 59.69},   {12, 44.69}};
  for (const auto& m : marks)
    cases.push_back({static_cast<float>(std::pow(10.0, m[0] / 20.0)), m[1]});
  expectAngles(*view, cases, "PPM");
  view->forget();
}

TEST(MeterViewLaw, RmsMarksCompressionAndStops) {
  auto* view = new CZTKRMSMeter2(CPoint(12, 18), nullptr, 67, nullptr);
  std::vector<AngleCase> cases = {
      {0.0001f, 145.0}, {0.001f, 143.75}, {0.01f, 138.08}, {32.0f, 34.0}, {0.0f, 145.0}};
  const double marks[][2] = {{-40, 138.08}, {-30, 116.53}, {-20, 94.98}, {-10, 73.44},
                             {-5, 62.66},   {0, 51.89},    {5, 41.11},   {6, 38.96}};
  for (const auto& m : marks)
    cases.push_back({static_cast<float>(std::pow(10.0, m[0] / 20.0)), m[1]});
  expectAngles(*view, cases, "RMS");
  // No step at the seam of the compressed range, and the same angle every time.
  const float below = std::nextafter(0.01f, 0.0f);
  EXPECT_NEAR(view->angleOf(below) / kDeg, 138.08, 0.01);
  EXPECT_EQ(view->angleOf(0.0005f), view->angleOf(0.0005f));
  view->forget();
}

TEST(MeterViewClamp, ReadingsAreLimitedAsEachPanelShowsThem) {
  struct Case {
    double reading;
    float vu, peak;  // peak: PPM and RMS alike
  };
  const Case cases[] = {
      {2.0, 1.5f, 2.0f},       {1.5, 1.5f, 1.5f},
      {-1.0, -0.05f, 0.0001f}, {-0.05, -0.05f, 0.0001f},
      {0.5, 0.5f, 0.5f},       {0.0, 0.0f, 0.0001f},
      {100.0, 1.5f, 32.0f},    {0.00005, 0.00005f, 0.0001f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(CZTKVUMeter2::clampReading(c.reading, 0.3f), c.vu) << c.reading;
    EXPECT_FLOAT_EQ(CZTKPPMMeter2::clampReading(c.reading), c.peak) << c.reading;
    EXPECT_FLOAT_EQ(CZTKRMSMeter2::clampReading(c.reading), c.peak) << c.reading;
  }
  // Not a number: the VU needle stays put, the others drop to the floor.
  EXPECT_FLOAT_EQ(CZTKVUMeter2::clampReading(NAN, 0.3f), 0.3f);
  EXPECT_FLOAT_EQ(CZTKPPMMeter2::clampReading(NAN), 0.0001f);
  EXPECT_FLOAT_EQ(CZTKRMSMeter2::clampReading(NAN), 0.0001f);
}

TEST(MeterViewClamp, BacklightFrameFollowsTheParameter) {
  const std::pair<float, int32_t> cases[] = {{0.0f, 0},  {0.25f, 1}, {0.5f, 2},
                                             {0.75f, 3}, {1.0f, 4},  {0.1f, 0},
                                             {0.13f, 1}, {-1.0f, 0}, {2.0f, 4}};
  for (const auto& c : cases) EXPECT_EQ(CZTKVUMeter2::backlightFor(c.first), c.second) << c.first;
}

TEST(MeterViewMouse, OnlyALeftClickReportsTheView) {
  Recorder listener;
  auto* view = new CZTKPPMMeter2(CPoint(12, 18), &listener, 67, nullptr);
  CPoint where(100, 60);
  EXPECT_EQ(view->onMouseDown(where, CButtonState(kRButton)), kMouseEventNotHandled);
  EXPECT_TRUE(listener.tags.empty());
  EXPECT_EQ(view->onMouseDown(where, CButtonState(kLButton | kShift)), kMouseEventHandled);
  EXPECT_EQ(listener.tags, std::vector<int32_t>{67});
  view->forget();
}

TEST(MeterViewCopy, ACopyKeepsTypeAndState) {
  auto* led = new CBitmap(40008);
  auto* face = new CBitmap(40007);
  auto* view = new CZTKVUMeter2(CPoint(277, 18), nullptr, 67, face, led);
  face->forget();
  led->forget();
  view->setNeedleValue(0.7f);
  view->setBacklightIndex(3);
  view->setHoldVisible(true);
  view->setLedState(CZTKMeter2::kLedLatched);
  CView* copy = view->newCopy();
  ASSERT_NE(copy, nullptr);
  for (const char* type : {"CZTKVUMeter2", "CZTKMeter2", "CControl", "CView"})
    EXPECT_TRUE(copy->isTypeOf(type)) << type;
  auto* vu = static_cast<CZTKVUMeter2*>(copy);
  EXPECT_EQ(vu->getViewSize(), view->getViewSize());
  EXPECT_EQ(vu->getPivot(), CPoint(277 + 128, 18 + 155));
  EXPECT_FLOAT_EQ(vu->getNeedleValue(), 0.7f);
  EXPECT_EQ(vu->getBacklightIndex(), 3);
  EXPECT_TRUE(vu->getHoldVisible());
  EXPECT_EQ(vu->getLedState(), CZTKMeter2::kLedLatched);
  EXPECT_EQ(vu->getFaceBitmap(), view->getFaceBitmap());
  view->forget();
  // The copy holds its own references to the bitmaps.
  EXPECT_EQ(vu->getFaceBitmap()->getNbReference(), 1);
  copy->forget();
}

// ---- rendered ----

// One meter view over its panel's background, drawn offscreen.
template <typename View>
class Scene {
 public:
  template <typename... Bitmaps>
  Scene(int32_t backgroundId, Bitmaps... ids) : frame_(new CFrame(CRect(0, 0, 586, 169), nullptr)) {
    auto* bg = new CBitmap(backgroundId);
    frame_->setBackground(bg);
    bg->forget();
    std::vector<CBitmap*> bitmaps = {new CBitmap(ids)...};
    view_ = makeView(bitmaps);
    for (CBitmap* b : bitmaps) b->forget();
    frame_->addView(view_);
  }
  ~Scene() { frame_->forget(); }
  View& view() { return *view_; }
  Image render(double scale = 1) { return Image::render(frame_, scale); }

 private:
  View* makeView(const std::vector<CBitmap*>& b);
  CFrame* frame_;
  View* view_ = nullptr;
};

template <>
CZTKVUMeter2* Scene<CZTKVUMeter2>::makeView(const std::vector<CBitmap*>& b) {
  return new CZTKVUMeter2(CPoint(12, 18), nullptr, 67, b[0], b[1]);
}
template <>
CZTKPPMMeter2* Scene<CZTKPPMMeter2>::makeView(const std::vector<CBitmap*>& b) {
  return new CZTKPPMMeter2(CPoint(277, 18), nullptr, 67, b[0]);
}
template <>
CZTKRMSMeter2* Scene<CZTKRMSMeter2>::makeView(const std::vector<CBitmap*>& b) {
  return new CZTKRMSMeter2(CPoint(12, 18), nullptr, 67, b[0]);
}

// A reading, where the law puts it, and two readings far from it and from
// each other, where the needle is drawn for the renders it is found against.
struct RenderCase {
  float value;
  double degrees;
  float far1, far2;
};

constexpr double kRenderTolerance = 0.25;  // degrees

template <typename S, typename Set>
NeedleFind renderAndFind(S& scene, const CZTKMeter2& view, Set set, const RenderCase& c) {
  set(c.far1);
  const Image a = scene.render();
  set(c.far2);
  const Image b = scene.render();
  set(c.value);
  return findNeedle(scene.render(), {&a, &b}, view.getViewSize(), view.getPivot());
}

TEST(MeterViewRender, VuNeedleLiesAtTheLawsAngle) {
  Scene<CZTKVUMeter2> scene(10000, 40007, 40008);
  CZTKVUMeter2& v = scene.view();
  const RenderCase cases[] = {{0.0f, 136.5, 0.6f, 1.4f},     {0.1f, 132.79, 0.6f, 1.4f},
                              {0.5623f, 107.06, 0.0f, 1.4f}, {1.0f, 77.75, 0.0f, 1.4f},
                              {1.2589f, 59.05, 0.0f, 0.6f},  {1.5f, 40.93, 0.0f, 0.6f},
                              {-0.05f, 139.66, 0.6f, 1.4f}};
  for (const RenderCase& c : cases) {
    const NeedleFind n = renderAndFind(
        scene, v, [&](float x) { v.setNeedleValue(x); }, c);
    EXPECT_GT(n.pixels, 60) << c.value;
    EXPECT_NEAR(n.degrees, c.degrees, kRenderTolerance) << c.value;
  }
}

TEST(MeterViewRender, VuNeedleRootIsCoveredByTheFaceEdge) {
  Scene<CZTKVUMeter2> scene(10000, 40007, 40008);
  CZTKVUMeter2& v = scene.view();
  v.setNeedleValue(1.0f);
  const Image with = scene.render();
  v.setNeedleValue(0.0f);
  const Image without = scene.render();
  // The lowest six face rows show the face, whichever way the needle points.
  EXPECT_EQ(changedPixels(with, without, v.getBottomStrip(), 0), 0);
  const CRect above(v.getViewSize().left, v.getBottomStrip().top - 6, v.getViewSize().right,
                    v.getBottomStrip().top);
  EXPECT_GT(changedPixels(with, without, above), 0);
}

TEST(MeterViewRender, PpmNeedleLiesAtTheLawsAngle) {
  Scene<CZTKPPMMeter2> scene(42001, 40008);
  CZTKPPMMeter2& v = scene.view();
  const RenderCase cases[] = {{0.000001f, 150.0, 1.0f, 5.0f},
                              {0.25f, 134.85, 1.0f, 5.0f},
                              {1.0f, 89.69, 0.2f, 5.0f},
                              {4.0f, 44.54, 0.2f, 1.0f},
                              {32.0f, 30.0, 0.2f, 1.0f}};
  for (const RenderCase& c : cases) {
    const NeedleFind n = renderAndFind(
        scene, v, [&](float x) { v.setNeedleValue(x); }, c);
    EXPECT_GT(n.pixels, 60) << c.value;
    EXPECT_NEAR(n.degrees, c.degrees, kRenderTolerance) << c.value;
  }
}

TEST(MeterViewRender, RmsNeedlesLieAtTheLawsAngles) {
  Scene<CZTKRMSMeter2> scene(41001, 40008);
  CZTKRMSMeter2& v = scene.view();
  const RenderCase cases[] = {{0.01f, 138.08, 0.1f, 2.0f},
                              {0.1f, 94.98, 0.001f, 2.0f},
                              {1.0f, 51.89, 0.001f, 0.1f},
                              {0.0001f, 145.0, 0.1f, 2.0f},
                              {32.0f, 34.0, 0.001f, 0.1f}};
  for (const RenderCase& c : cases) {
    // Each needle measured with the other one parked out of its way.
    v.setRmsValue(c.far1);
    NeedleFind n = renderAndFind(
        scene, v, [&](float x) { v.setNeedleValue(x); }, c);
    EXPECT_GT(n.pixels, 40) << "level " << c.value;
    EXPECT_NEAR(n.degrees, c.degrees, kRenderTolerance) << "level " << c.value;
    v.setNeedleValue(c.far1);
    n = renderAndFind(
        scene, v, [&](float x) { v.setRmsValue(x); }, c);
    EXPECT_GT(n.pixels, 40) << "rms " << c.value;
    EXPECT_NEAR(n.degrees, c.degrees, kRenderTolerance) << "rms " << c.value;
  }
}

TEST(MeterViewRender, RmsNeedleLiesUnderTheLevelNeedle) {
  Scene<CZTKRMSMeter2> scene(41001, 40008);
  CZTKRMSMeter2& v = scene.view();
  v.setNeedleValue(0.3f);
  v.setRmsValue(0.3f);
  const Image both = scene.render();
  const double a = v.angleOf(0.3f);
  // Along the shared ray (inside the light part, before the red tip) the
  // level needle's colour shows, not the RMS needle's dark core.
  int32_t onTop = 0;
  for (int r = 50; r < 95; r += 5) {
    const auto x = static_cast<int32_t>(std::floor(v.getPivot().x + 0.5 + r * std::cos(a)));
    const auto y = static_cast<int32_t>(std::floor(v.getPivot().y + 0.5 - r * std::sin(a)));
    const CColor c = pixelAt(both, x, y);
    onTop +=
        colorDistance(c, CZTKRMSMeter2::kLevelColor) < colorDistance(c, CZTKRMSMeter2::kRmsColor);
  }
  EXPECT_EQ(onTop, 9);
}

TEST(MeterViewRender, HoldMarkerOnlyWhenVisibleAndAtItsAngle) {
  Scene<CZTKPPMMeter2> scene(42001, 40008);
  CZTKPPMMeter2& v = scene.view();
  v.setNeedleValue(0.2f);
  v.setHoldValue(1.0f);
  const Image hidden = scene.render();
  v.setHoldVisible(true);
  const Image shown = scene.render();
  const NeedleFind n = findNeedle(shown, {&hidden}, v.getViewSize(), v.getPivot());
  EXPECT_GT(n.pixels, 15);
  EXPECT_NEAR(n.degrees, 89.69, 1.0);
  // Only between the hold radii.
  EXPECT_NEAR(n.meanRadius, (108 + 121) / 2.0, 2.0);
  v.setHoldVisible(false);
  EXPECT_EQ(changedPixels(scene.render(), hidden, v.getViewSize(), 0), 0);
}

TEST(MeterViewRender, OverLedShowsTheFrameOfItsState) {
  Scene<CZTKVUMeter2> scene(10000, 40007, 40008);
  CZTKVUMeter2& v = scene.view();
  const Image led = resourceImage(40008);
  ASSERT_FALSE(led.empty());
  v.setNeedleValue(0.2f);  // well away from the LED
  const std::pair<int32_t, int32_t> states[] = {
      {CZTKMeter2::kLedOff, 0}, {CZTKMeter2::kLedLatched, 20}, {CZTKMeter2::kLedFresh, 40}};
  for (const auto& s : states) {
    v.setLedState(s.first);
    const Image image = scene.render();
    EXPECT_TRUE(showsBitmap(image, v.getLedRect(), led, 0, s.second)) << "state " << s.first;
    for (const auto& other : states) {
      if (other.second == s.second) continue;
      EXPECT_FALSE(showsBitmap(image, v.getLedRect(), led, 0, other.second)) << "state " << s.first;
    }
  }
}

TEST(MeterViewRender, VuFaceShowsTheBacklightFrame) {
  Scene<CZTKVUMeter2> scene(10000, 40007, 40008);
  CZTKVUMeter2& v = scene.view();
  const Image face = resourceImage(40007);
  ASSERT_FALSE(face.empty());
  v.setNeedleValue(1.0f);
  const CRect& r = v.getViewSize();
  const CRect corner(r.left, r.top, r.left + 40, r.top + 30);  // no needle, no LED
  for (int32_t k = 0; k < CZTKVUMeter2::kBacklightFrames; ++k) {
    v.setBacklightIndex(k);
    const Image image = scene.render();
    for (int32_t j = 0; j < CZTKVUMeter2::kBacklightFrames; ++j)
      EXPECT_EQ(showsBitmap(image, corner, face, 0, j * 122), j == k)
          << "index " << k << " frame " << j;
  }
}

// At 2 the marker and the LED lie where they lie at 1, twice as far out,
// drawn at the device's resolution: the marker's line twice as wide, the LED
// from the finer artwork.
TEST(MeterViewRender, AtScale2TheHoldMarkerAndTheLedLieWhereTheyDoAt1) {
  Scene<CZTKPPMMeter2> ppm(42001, 40008);
  CZTKPPMMeter2& p = ppm.view();
  p.setNeedleValue(0.2f);
  p.setHoldValue(1.0f);
  const Image hidden1 = ppm.render();
  const Image hidden2 = ppm.render(2);
  if (hidden2.empty()) GTEST_SKIP() << "no offscreen drawing";
  p.setHoldVisible(true);
  const NeedleFind at1 = findNeedle(ppm.render(), {&hidden1}, p.getViewSize(), p.getPivot());
  const CRect& r = p.getViewSize();
  const CPoint pivot2(2 * p.getPivot().x + 0.5, 2 * p.getPivot().y + 0.5);
  const NeedleFind at2 = findNeedle(
      ppm.render(2), {&hidden2}, CRect(2 * r.left, 2 * r.top, 2 * r.right, 2 * r.bottom), pivot2);
  EXPECT_NEAR(at2.degrees, at1.degrees, 0.3);
  EXPECT_NEAR(at2.degrees, 89.69, 1.0);
  EXPECT_NEAR(at2.meanRadius, 2 * at1.meanRadius, 2.0);
  EXPECT_NEAR(at2.meanRadius, 108 + 121, 4.0);
  // Twice as long and twice as wide, not a thin line of the 1x width.
  EXPECT_GT(at2.pixels, 3 * at1.pixels);
  EXPECT_LE(at2.pixels, 6 * at1.pixels);

  Scene<CZTKVUMeter2> vu(10000, 40007, 40008);
  CZTKVUMeter2& v = vu.view();
  v.setNeedleValue(0.2f);  // well away from the LED
  CResourceStore::Blob blob;
  ASSERT_TRUE(CResourceStore::find(40008, "PNG2X", &blob));
  const Image led2 = Image::fromPNGData(std::vector<uint8_t>(blob.data, blob.data + blob.size));
  ASSERT_EQ(led2.width, 2 * resourceImage(40008).width);
  const CRect& led = v.getLedRect();
  const CRect led2Rect(2 * led.left, 2 * led.top, 2 * led.right, 2 * led.bottom);
  const std::pair<int32_t, int32_t> states[] = {
      {CZTKMeter2::kLedOff, 0}, {CZTKMeter2::kLedLatched, 40}, {CZTKMeter2::kLedFresh, 80}};
  for (const auto& s : states) {
    v.setLedState(s.first);
    const Image image = vu.render(2);
    for (const auto& shown : states)
      EXPECT_EQ(showsBitmap(image, led2Rect, led2, 0, shown.second), shown.second == s.second)
          << "state " << s.first << ", frame at " << shown.second;
  }
}

TEST(MeterViewRender, NothingIsDrawnWithoutTheBitmaps) {
  Scene<CZTKVUMeter2> scene(10000, 40007, 40008);
  const Image bare = [&] {
    auto* frame = new CFrame(CRect(0, 0, 586, 169), nullptr);
    auto* bg = new CBitmap(10000);
    frame->setBackground(bg);
    bg->forget();
    auto* view = new CZTKVUMeter2(CPoint(12, 18), nullptr, 67, nullptr, nullptr);
    frame->addView(view);
    view->setDirty(true);
    Image image = Image::render(frame);
    EXPECT_FALSE(view->isDirty());
    frame->forget();
    return image;
  }();
  auto* frame = new CFrame(CRect(0, 0, 586, 169), nullptr);
  auto* bg = new CBitmap(10000);
  frame->setBackground(bg);
  bg->forget();
  const Image background = Image::render(frame);
  frame->forget();
  EXPECT_EQ(changedPixels(bare, background, CRect(0, 0, 586, 169), 0), 0);
}

// ---- what repaints ----

// The reading that moves the far end at `radius` by `pixels` from where
// `from` puts it, towards higher readings (the laws fall with the reading).
float readingMovedBy(const CZTKMeter2& view, float from, double pixels, double radius) {
  const double target = view.angleOf(from) - pixels / radius;
  double lo = from;
  double hi = from + 1.0;
  for (int i = 0; i < 60; ++i) {
    const double mid = (lo + hi) / 2;
    (view.angleOf(static_cast<float>(mid)) > target ? lo : hi) = mid;
  }
  return static_cast<float>(hi);
}

// A needle's far end: the RMS face's level needle reaches out to its tip.
double needleReach(const CZTKMeter2& v, bool rms) {
  return rms ? v.getHoldInner() : std::fmax(std::fabs(v.getNeedleInner()), v.getNeedleOuter());
}

template <typename View>
void expectVisibleSteps(Scene<View>& scene, bool rms, const char* kind) {
  View& v = scene.view();
  struct Step {
    double pixels;
    bool repaints;
  };
  const Step steps[] = {{0.05, false}, {0.2, false}, {0.3, true}, {3.0, true}};
  const float rest = 0.5f;
  const double reach = needleReach(v, rms);
  for (const Step& s : steps) {
    v.setNeedleValue(rest);
    scene.render();
    ASSERT_FALSE(v.isDirty()) << kind;
    v.setNeedleValue(readingMovedBy(v, rest, s.pixels, reach));
    EXPECT_EQ(v.isDirty(), s.repaints) << kind << " needle moved " << s.pixels << " px";
  }
  // Steps too small to show add up from where the needle was drawn.
  v.setNeedleValue(rest);
  scene.render();
  for (double px : {0.1, 0.2}) {
    v.setNeedleValue(readingMovedBy(v, rest, px, reach));
    EXPECT_FALSE(v.isDirty()) << kind << " at " << px << " px";
  }
  v.setNeedleValue(readingMovedBy(v, rest, 0.3, reach));
  EXPECT_TRUE(v.isDirty()) << kind << " three small steps";
  // Twice the pixels per unit: half the step shows.
  v.setNeedleValue(rest);
  scene.render();
  v.setDrawScale(2.0);
  v.setNeedleValue(readingMovedBy(v, rest, 0.15, reach));
  EXPECT_TRUE(v.isDirty()) << kind << " scaled";
  v.setDrawScale(1.0);
}

TEST(MeterViewRepaint, ANeedleRepaintsOnlyWhenItsEndMovesAVisibleStep) {
  Scene<CZTKVUMeter2> vu(10000, 40007, 40008);
  expectVisibleSteps(vu, false, "VU");
  Scene<CZTKPPMMeter2> ppm(42001, 40008);
  expectVisibleSteps(ppm, false, "PPM");
  Scene<CZTKRMSMeter2> rms(41001, 40008);
  expectVisibleSteps(rms, true, "RMS");
}

TEST(MeterViewRepaint, HoldMarkerAndRmsNeedleRepaintOnlyWhenTheyShowAStep) {
  Scene<CZTKRMSMeter2> scene(41001, 40008);
  CZTKRMSMeter2& v = scene.view();
  const float rest = 0.5f;
  v.setHoldValue(rest);
  v.setRmsValue(rest);
  v.setHoldVisible(false);
  scene.render();
  v.setHoldValue(2.0f);  // a hidden marker may go anywhere
  EXPECT_FALSE(v.isDirty());
  v.setHoldValue(rest);
  v.setHoldVisible(true);
  EXPECT_TRUE(v.isDirty());
  scene.render();
  const double holdReach = std::fmax(std::fabs(v.getHoldInner()), std::fabs(v.getHoldOuter()));
  v.setHoldValue(readingMovedBy(v, rest, 0.2, holdReach));
  EXPECT_FALSE(v.isDirty());
  v.setHoldValue(readingMovedBy(v, rest, 0.3, holdReach));
  EXPECT_TRUE(v.isDirty());
  scene.render();
  const double rmsReach = std::fmax(std::fabs(v.getNeedleInner()), v.getNeedleOuter());
  const float rmsAt = v.getRmsValue();
  v.setRmsValue(readingMovedBy(v, rmsAt, 0.2, rmsReach));
  EXPECT_FALSE(v.isDirty());
  v.setRmsValue(readingMovedBy(v, rmsAt, 0.3, rmsReach));
  EXPECT_TRUE(v.isDirty());
}

}  // namespace
