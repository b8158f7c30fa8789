// Parameter changes reach every view of every panel and strip variant,
// shown or not; the meter switch re-skins the strips; control events reach
// the panel shown and the strips.
#include <gtest/gtest.h>

#include <vector>

#include "base/ParameterIndex.h"
#include "base/ParameterRanges.h"
#include "gui/controls/CZTKActiveControl.h"
#include "gui/meters/BackPanel.h"
#include "gui/meters/CZTKBackPanelContainer.h"
#include "gui/meters/CZTKMeterFULLPANEL.h"
#include "gui/strips/StripEditor.h"
#include "gui/strips/StripFiltersSafeEditor.h"
#include "gui/strips/StripLabelSafeEditor.h"
#include "gui/toolkit/CControl.h"
#include "gui/toolkit/CViewContainer.h"
#include "tests/gui/ImageCompare.h"
#include "tests/gui/editor/EditorFixture.h"

namespace {

// A depth-first walk that appends each CControl whose tag matches, parents before their children,
// and descends into every container whether or not it is a control; a null container adds nothing.
void collect(CViewContainer* container, int32_t tag, std::vector<CControl*>* out) {
  if (container == nullptr) return;
  for (int32_t i = 0; i < container->getNbViews(); ++i) {
    CView* v = container->getView(i);
    if (auto* c = dynamic_cast<CControl*>(v); c != nullptr && c->getTag() == tag) out->push_back(c);
    if (v->isContainer()) collect(static_cast<CViewContainer*>(v), tag, out);
  }
}

class EditorRouting : public EditorFixture {
 protected:
  // Every control with `tag` in the fronts and strip variants, shown or not.
  std::vector<CControl*> controls(int32_t tag) const {
    // For each meter type, this gathers the panel and both the expanded and collapsed variants of
    // both strips; panels or variants that don't exist are skipped, so counts cover only what was
    // built.
    std::vector<CControl*> found;
    for (MeterType m : kMeterTypes) {
      if (CZTKMeterFULLPANEL* p = editor_->panel(m)) collect(p->getContainer(), tag, &found);
      for (bool expanded : {true, false}) {
        if (StripEditor* s = editor_->filtersStrip()->variants().get(m, expanded))
          collect(s->getContainer(), tag, &found);
        if (StripEditor* s = editor_->labelStrip()->variants().get(m, expanded))
          collect(s->getContainer(), tag, &found);
      }
    }
    return found;
  }
  // Both strips' variant sets, for checks that treat the two alike.
  static std::vector<const StripVariants*> switchers(TemepleteEditor* e) {
    return {&e->filtersStrip()->variants(), &e->labelStrip()->variants()};
  }
};

// A view count of 3 is one panel per meter type; 6 is three meter types times the expanded and
// collapsed variant of a strip.
TEST_F(EditorRouting, EveryParameterReachesEveryViewOfIt) {
  openEditor();
  const struct {
    int32_t index;
    float value;
    size_t views;  // one per panel, or per strip variant that carries it
  } rows[] = {
      {0, 1.0f, 3},  {1, 0.3f, 3},  {2, 1.0f, 3},  {4, 1.0f, 3},  {5, 0.5f, 3},  {6, 1.0f, 3},
      {7, 1.0f, 6},  {8, 1.0f, 6},  {9, 0.0f, 3},  {10, 1.0f, 3}, {11, 0.3f, 3}, {12, 0.0f, 3},
      {13, 1.0f, 3}, {14, 0.6f, 3}, {15, 1.0f, 6}, {16, 0.5f, 3}, {3, 0.5f, 3},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "parameter " << row.index);
    set(row.index, row.value);
    // Controls are compared with what the effect holds after the write, not with the raw value
    // written.
    const float expected = effect_->getParameter(row.index);
    const std::vector<CControl*> views = controls(row.index);
    EXPECT_EQ(row.views, views.size());
    for (CControl* c : views) EXPECT_FLOAT_EQ(expected, c->getValue());
  }
}

// Meter values 0.5, 1.0, 0 and 1.0 are visited; the last one repeats, so switching back to a meter
// is covered too. With filters on and label off, only the shown meter's expanded filters strip and
// collapsed label strip may be visible.
TEST_F(EditorRouting, MeterSwitchReSkinsTheStripsWithoutResizing) {
  set(params::kShowFlt, 1.0f);
  openEditor();
  const size_t requests = sizeRequests();
  for (int meter : {1, 2, 0, 2}) {
    SCOPED_TRACE(meter);
    set(params::kMeter, meter * 0.5f);
    const MeterType shown = kMeterTypes[meter];
    for (MeterType m : kMeterTypes)
      EXPECT_EQ(m == shown, editor_->panel(m)->isShown()) << static_cast<int>(m);
    const StripVariants& filters = editor_->filtersStrip()->variants();
    const StripVariants& label = editor_->labelStrip()->variants();
    EXPECT_EQ(shown, filters.getMeter());
    EXPECT_EQ(shown, label.getMeter());
    EXPECT_FALSE(filters.isCollapsed());
    EXPECT_TRUE(label.isCollapsed());
    for (MeterType m : kMeterTypes) {
      for (bool expanded : {true, false}) {
        EXPECT_EQ(m == shown && expanded, filters.get(m, expanded)->isShown());
        EXPECT_EQ(m == shown && !expanded, label.get(m, expanded)->isShown());
      }
    }
    // Filters strip right under the meter, label strip under it.
    EXPECT_EQ(169, filters.current()->getContainer()->getViewSize().top);
    EXPECT_EQ(222, label.current()->getContainer()->getViewSize().top);
    // An unchanged request count and a frame still at 235 show that re-skinning never resized
    // anything.
    EXPECT_EQ(requests, sizeRequests());
    EXPECT_EQ(235, frameHeight());
  }
}

TEST_F(EditorRouting, StripsSitWhereTheLayoutSaysAndWriteIntoTheirPanelsHints) {
  openEditor();
  const struct {
    float filters, label;
    int labelTop;
  } rows[] = {{0, 0, 182}, {1, 0, 222}, {0, 1, 182}, {1, 1, 222}};
  // The label strip starts at 182 when the filters strip is collapsed and at 222 when it is
  // expanded, and its bottom is always the frame's height.
  for (const auto& row : rows) {
    set(params::kShowFlt, row.filters);
    set(params::kShowLbl, row.label);
    const StripEditor* filters = editor_->filtersStrip()->variants().current();
    const StripEditor* label = editor_->labelStrip()->variants().current();
    ASSERT_NE(nullptr, filters);
    ASSERT_NE(nullptr, label);
    EXPECT_EQ(169, filters->getContainer()->getViewSize().top);
    EXPECT_EQ(row.labelTop, label->getContainer()->getViewSize().top);
    EXPECT_EQ(frameHeight(), label->getContainer()->getViewSize().bottom);
  }
  // Hiding the strips leaves them where they were, below the window.
  set(params::kStrips, 0.0f);
  EXPECT_EQ(169, frameHeight());
  EXPECT_GE(editor_->filtersStrip()->variants().current()->getContainer()->getViewSize().top, 169);

  // Each strip variant must report the same hint label as its own meter's panel.
  for (MeterType m : kMeterTypes)
    for (bool expanded : {true, false})
      for (const StripVariants* v : switchers(editor_))
        EXPECT_EQ(editor_->panel(m)->getHintLabel(), v->get(m, expanded)->getHintLabel());
}

// The filters strip's control with tag 11 is found by its parent container; a process value above
// one half makes it active, and anything else makes it inactive.
TEST_F(EditorRouting, ProcessGreysAndFreesTheFilterControls) {
  openEditor();
  set(params::kShowFlt, 1.0f);
  CControl* hpSlider = nullptr;
  for (CControl* c : controls(11))
    if (c->getParentView() == editor_->filtersStrip()->variants().current()->getContainer())
      hpSlider = c;
  ASSERT_NE(nullptr, hpSlider);
  auto* active = dynamic_cast<CZTKActiveControl*>(hpSlider);
  ASSERT_NE(nullptr, active);
  for (float process : {1.0f, 0.0f, 1.0f}) {
    set(params::kProcess, process);
    EXPECT_EQ(process > 0.5f ? 1 : 0, active->getActive());
  }
}

// After a layout change, the open back panel must still be the frame's last child and the view hit
// at (300, 200).
TEST_F(EditorRouting, OpenBackPanelStaysOverTheStrips) {
  set(params::kShowFlt, 1.0f);
  set(params::kShowLbl, 1.0f);
  openEditor();
  BackPanel* back = editor_->panel(MeterType::kVU)->getBackPanel();
  ASSERT_NE(nullptr, back);
  back->show();
  set(params::kShowLbl, 0.0f);  // the label strip is laid out again
  CFrame* frame = editor_->getFrame();
  EXPECT_EQ(back->getContainer(), frame->getView(frame->getNbViews() - 1));
  EXPECT_EQ(back->getContainer(), frame->getViewAt(CPoint(300, 200)));
}

// A host may write any value to a switch; the effect reads it as on from one
// half up, and every control of it shows and toggles that.
TEST_F(EditorRouting, OnOffControlsShowWhatTheEffectReadsFromAnyValue) {
  set(params::kShowFlt, 1.0f);
  set(params::kShowLbl, 1.0f);
  openEditor();
  const int32_t switches[] = {0, 4, 6, 7, 8, 9, 10, 12, 13, 15};
  // The values straddle one half: 0.5 reads as on, and 0.49999997f, the nearest float below it,
  // reads as off.
  const float values[] = {0.7f, 0.5f, 0.49999997f, 0.3f};
  for (int32_t index : switches) {
    const float before = effect_->getParameter(index);
    for (float value : values) {
      SCOPED_TRACE(testing::Message() << "parameter " << index << " at " << value);
      set(index, ranges::onOff(value) != 0 ? 1.0f : 0.0f);
      const Image plain = Image::render(editor_->getFrame());
      // GTEST_SKIP returns from the whole test, not just from this loop.
      if (plain.empty()) GTEST_SKIP() << "no offscreen drawing";
      set(index, value);
      const Image written = Image::render(editor_->getFrame());
      ASSERT_EQ(plain.height, written.height);
      EXPECT_EQ(compareImages(plain, written, 0, CRect(0, 0, plain.width, plain.height)).differing,
                0);
    }
    set(index, before);
  }

  // A click on the strip toggles turns off what shows as on.
  const struct {
    int32_t index;
    CCoord x, y;
  } toggles[] = {{params::kShowFlt, 579, 174}, {params::kShowLbl, 579, 227}};
  for (const auto& t : toggles) {
    SCOPED_TRACE(testing::Message() << "toggle " << t.index);
    set(params::kShowFlt, 1.0f);
    set(t.index, 0.7f);
    CPoint p(t.x, t.y);
    editor_->getFrame()->platformOnMouseDown(p, CButtonState(kLButton));
    editor_->getFrame()->platformOnMouseUp(p, CButtonState(kLButton));
    EXPECT_EQ(0, ranges::onOff(effect_->getParameter(t.index)));
  }
}

}  // namespace

// Another instance writes a VU and a PPM option while PPM is shown. One idle must take up only the
// PPM change; the VU change arrives once VU is shown and the editor idles again.
TEST_F(EditorRouting, IdleBringsOnlyTheShownEngineInLineWithTheSharedSettings) {
  openEditor();
  set(params::kMeter, 1.0f);  // PPM shown
  // Another instance of the session changes a VU and a PPM option.
  Templete other(editorHostCallback);
  other.setParameter(params::kVuIntegration, 0.9f);
  other.setParameter(params::kPpmAttack, 0.8f);
  // The other instance's write must not already be visible here, or the idle would prove nothing.
  ASSERT_NE(effect_->getParameter(params::kPpmAttack), 0.8f);
  idle();
  EXPECT_FLOAT_EQ(effect_->getParameter(params::kPpmAttack), 0.8f);
  EXPECT_NE(effect_->getParameter(params::kVuIntegration), 0.9f);
  set(params::kMeter, 0.0f);
  idle();
  EXPECT_FLOAT_EQ(effect_->getParameter(params::kVuIntegration), 0.9f);
}
