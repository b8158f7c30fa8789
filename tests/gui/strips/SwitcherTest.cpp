// The six variants of each strip: which one is on screen, that hidden ones
// survive and follow, forwarding rules, failures and clean-up.
#include <gtest/gtest.h>

#include <set>

#include "gui/controls/CHelpHintLabel.h"
#include "gui/controls/CZTKHintControl.h"
#include "gui/strips/StripFiltersEditor.h"
#include "gui/strips/StripLabelEditor.h"
#include "gui/toolkit/CBitmap.h"
#include "gui/toolkit/CViewContainer.h"
#include "tests/gui/strips/StripFixture.h"

namespace {

class Switchers : public StripTest {
 protected:
  // The strip containers attached to the frame, with their frame rectangles.
  std::vector<CRect> attached() const {
    std::vector<CRect> rects;
    for (int32_t i = 0; i < editor->getFrame()->getNbViews(); ++i)
      rects.push_back(editor->getFrame()->getView(i)->getViewSize());
    return rects;
  }
};

TEST_F(Switchers, EachLayoutShowsOneVariantOfEachStripForTheMeter) {
  const struct {
    float meter, showFlt, showLbl;
    int height;
    CCoord labelTop;
  } cases[] = {{0.0f, 1, 1, 261, 222},
               {0.5f, 1, 0, 235, 222},
               {1.0f, 0, 1, 221, 182},
               {0.5f, 0, 0, 195, 182},
               {0.0f, 1, 1, 261, 222}};
  for (const auto& c : cases) {
    effect().setParameter(params::kMeter, c.meter);
    effect().setParameter(params::kShowFlt, c.showFlt);
    effect().setParameter(params::kShowLbl, c.showLbl);
    const MeterType meter = meterTypeFromValue(c.meter);
    EXPECT_EQ(editor->layout(), c.height);
    const auto rects = attached();
    ASSERT_EQ(rects.size(), 2u) << c.meter;
    StripEditor* filters = editor->filters->variants().current();
    StripEditor* label = editor->label->variants().current();
    ASSERT_EQ(filters, editor->filters->variants().get(meter, c.showFlt > 0));
    ASSERT_EQ(label, editor->label->variants().get(meter, c.showLbl > 0));
    EXPECT_EQ(filters->getContainer()->getViewSize(),
              CRect(0, 169, 586, 169 + (c.showFlt > 0 ? 53 : 13)));
    EXPECT_EQ(label->getContainer()->getViewSize(),
              CRect(0, c.labelTop, 586, c.labelTop + (c.showLbl > 0 ? 39 : 13)));
    // The other ten are detached but alive.
    int shown = 0;
    for (auto* switcher : {&editor->filters->variants(), &editor->label->variants()})
      switcher->forEach([&](StripEditor* v) {
        ASSERT_NE(v->getContainer(), nullptr);
        shown += v->isShown() ? 1 : 0;
        EXPECT_EQ(v->isShown(), editor->getFrame()->isChild(v->getContainer()));
      });
    EXPECT_EQ(shown, 2);
  }
}

TEST_F(Switchers, ShowingAgainAndAgainLeaksNothing) {
  std::set<CViewContainer*> containers;
  editor->filters->variants().forEach(
      [&](StripEditor* v) { containers.insert(v->getContainer()); });
  for (int round = 0; round < 50; ++round) {
    editor->filters->showExpanded(CPoint(0, 169), kMeterTypes[round % 3]);
    editor->filters->showCollapsed(CPoint(0, 169), kMeterTypes[(round + 1) % 3]);
  }
  // The same six containers, each held once by its variant, once more by the frame when shown.
  editor->filters->variants().forEach([&](StripEditor* v) {
    EXPECT_EQ(containers.count(v->getContainer()), 1u);
    EXPECT_EQ(v->getContainer()->getNbReference(), v->isShown() ? 2 : 1);
  });
  EXPECT_EQ(attached().size(), 2u);
}

TEST_F(Switchers, OutOfRangeMetersShowNothingAndForwardNothing) {
  // Numbers no meter has, as a corrupt value would carry them.
  for (int meter : {-1, 3}) {
    editor->filters->showExpanded(CPoint(0, 169), static_cast<MeterType>(meter));
    editor->label->showCollapsed(CPoint(0, 222), static_cast<MeterType>(meter));
    EXPECT_TRUE(attached().empty()) << meter;
    EXPECT_EQ(editor->filters->variants().current(), nullptr);
    editor->filters->valueChanged(nullptr);
    editor->label->idle();
  }
}

TEST_F(Switchers, CloseRemovesEverythingAndLaterCallsAreHarmless) {
  editor->label->close();
  editor->filters->close();
  EXPECT_EQ(editor->getFrame()->getNbViews(), 0);
  editor->label->setParameter(params::kStripLabelChanged, 0.0f);
  editor->filters->setProcessState(1.0f);
  editor->filters->showExpanded(CPoint(0, 169), MeterType::kVU);
  editor->label->idle();
  EXPECT_EQ(editor->getFrame()->getNbViews(), 0);
  // And they open again into the same frame.
  editor->filters->open(editor->getFrame());
  editor->label->open(editor->getFrame());
  EXPECT_EQ(editor->layout(), 261);
  EXPECT_EQ(attached().size(), 2u);
}

TEST_F(Switchers, AVariantWithoutFrameOrBitmapBuildsNothing) {
  auto* bitmap = new CBitmap(31000);
  for (bool withFrame : {false, true}) {
    CFrame* frame = withFrame ? editor->getFrame() : nullptr;
    CBitmap* art = withFrame ? nullptr : bitmap;
    StripFiltersEditor filters(editor, &effect());
    EXPECT_FALSE(filters.open(frame, art, true));
    EXPECT_EQ(filters.getContainer(), nullptr);
    filters.showAt(CPoint(0, 169));
    filters.setParameter(params::kHPFreq, 0.5f);
    filters.setProcessState(0.0f);
    filters.hide();
    EXPECT_FALSE(filters.isShown());
    StripLabelEditor label(editor, &effect());
    EXPECT_FALSE(label.open(frame, art, true));
    label.setParameter(params::kStripLabelChanged, 0.0f);
    label.idle();
  }
  bitmap->forget();
}

TEST_F(Switchers, EachSkinWritesHintsIntoItsOwnPanelsLine) {
  CHelpHintLabel* lines[3] = {};
  for (auto*& l : lines) l = new CHelpHintLabel(CRect(304, 0, 496, 14));
  editor->filters->linkHintLabels(lines[0], lines[1], lines[2]);
  editor->label->linkHintLabels(lines[0], lines[1], lines[2]);
  int checked = 0;
  for (auto* switcher : {&editor->filters->variants(), &editor->label->variants()})
    for (MeterType m : kMeterTypes)
      for (bool expanded : {false, true}) {
        StripEditor* v = switcher->get(m, expanded);
        CHelpHintLabel* line = lines[static_cast<int>(m)];
        EXPECT_EQ(v->getHintLabel(), line);
        CViewContainer* c = v->getContainer();
        for (int32_t i = 0; i < c->getNbViews(); ++i)
          if (auto* h = dynamic_cast<CZTKHintControl*>(c->getView(i))) {
            EXPECT_EQ(h->getHintLabel(), line);
            ++checked;
          }
      }
  EXPECT_GT(checked, 12);  // every variant has its toggle at least
  editor->filters->linkHintLabels(nullptr, nullptr, nullptr);
  editor->label->linkHintLabels(nullptr, nullptr, nullptr);
  for (auto* l : lines) l->forget();
}

}  // namespace
