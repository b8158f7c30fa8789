// Ownership, dirty tracking and repaint of the view tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gui/toolkit/CBitmap.h"
#include "gui/toolkit/CControl.h"
#include "gui/toolkit/CFrame.h"
#include "gui/toolkit/COffscreenContext.h"
#include "gui/toolkit/InvalidRegion.h"
#include "gui/toolkit/SharedPointer.h"
#include "gui/toolkit/ViewLookup.h"
#include "tests/gui/TestBitmaps.h"

namespace {

// Counts live instances through alive and, when draws is given, the draw calls, so tests can
// observe deletion and repaint.
class CountedView : public CView {
 public:
  CountedView(const CRect& r, int* alive, int* draws = nullptr)
      : CView(r), alive_(alive), draws_(draws) {
    ++*alive_;
  }
  ~CountedView() override { --*alive_; }
  void draw(CDrawContext* c) override {
    if (draws_ != nullptr) ++*draws_;
    CView::draw(c);
  }

 private:
  int* alive_;
  int* draws_;
};

// Points the resource store at the test bitmaps before each test and clears the lookup afterwards,
// so it does not outlive the fixture.
class ViewTree : public ::testing::Test {
 protected:
  void SetUp() override { TestBitmaps::install(); }
  void TearDown() override { CResourceStore::setLookup(nullptr); }
};

TEST_F(ViewTree, ContainersOwnTheirChildren) {
  int alive = 0;
  auto* frame = new CFrame(CRect(0, 0, 100, 100), nullptr);
  auto* panel = new CViewContainer(CRect(0, 0, 50, 50));
  auto* kept = new CountedView(CRect(0, 0, 10, 10), &alive);
  auto* dropped = new CountedView(CRect(10, 0, 20, 10), &alive);
  panel->addView(kept);
  panel->addView(dropped);
  frame->addView(panel);
  EXPECT_TRUE(panel->isChild(kept));
  EXPECT_FALSE(frame->isChild(kept));  // direct children only

  panel->removeView(dropped);  // forgets: deleted
  EXPECT_EQ(alive, 1);

  // Removed without forgetting, the panel keeps its children for later.
  frame->removeView(panel, false);
  EXPECT_EQ(alive, 1);
  // A removed container's children lose their frame and get it back when the container is added
  // again.
  EXPECT_EQ(kept->getFrame(), nullptr);
  frame->addView(panel);
  EXPECT_EQ(kept->getFrame(), frame);

  frame->close();  // removes and forgets everything, then the frame itself
  EXPECT_EQ(alive, 0);
}

TEST_F(ViewTree, ViewsRememberTheirBitmaps) {
  auto* bitmap = new CBitmap(9001);
  // Bitmap 9001 must load, at 64 x 48.
  ASSERT_EQ(bitmap->getWidth(), 64);
  ASSERT_EQ(bitmap->getHeight(), 48);
  auto* view = new CView(CRect(0, 0, 64, 48));
  view->setBackground(bitmap);
  bitmap->forget();  // the builder's reference
  // Only the view's reference remains after the builder lets go.
  EXPECT_EQ(bitmap->getNbReference(), 1);
  view->forget();  // deletes the bitmap too; the sanitizer build checks for leaks
}

TEST_F(ViewTree, MissingBitmapHasNoSize) {
  // An id no lookup knows gives an unloaded bitmap of size 0 x 0, not a failure.
  auto* missing = new CBitmap(123456);
  EXPECT_FALSE(missing->isLoaded());
  EXPECT_EQ(missing->getWidth(), 0);
  EXPECT_EQ(missing->getHeight(), 0);
  missing->forget();
}

TEST_F(ViewTree, IdleTurnsDirtyViewsIntoRepaintedRegions) {
  int alive = 0;
  int draws = 0;
  auto* frame = new CFrame(CRect(0, 0, 100, 100), nullptr);
  auto* panel = new CViewContainer(CRect(40, 40, 100, 100));
  auto* view = new CountedView(CRect(5, 5, 15, 15), &alive, &draws);
  panel->addView(view);
  frame->addView(panel);
  auto offscreen = COffscreenContext::create(100, 100);
  // The first idle and full draw paint the new view once and leave nothing invalid.
  frame->idle();
  offscreen->beginDraw();
  // drawInvalid is given the frame's current invalid rectangle as its clip.
  frame->drawInvalid(offscreen->getDrawContext(), frame->getInvalidRect());
  offscreen->endDraw();
  EXPECT_EQ(draws, 1);
  EXPECT_TRUE(frame->getInvalidRect().isEmpty());

  // Setting the flag alone draws nothing ...
  view->setDirty(true);
  EXPECT_TRUE(frame->getInvalidRect().isEmpty());
  EXPECT_EQ(draws, 1);
  // ... until idle turns it into an invalid rectangle in frame coordinates.
  frame->idle();
  // The view's (5,5,15,15) inside the panel at (40,40) becomes (45,45,55,55) in the frame, and the
  // dirty flag is cleared as it turns into invalid area.
  EXPECT_EQ(frame->getInvalidRect(), CRect(45, 45, 55, 55));
  EXPECT_FALSE(view->isDirty());
  offscreen->beginDraw();
  frame->drawInvalid(offscreen->getDrawContext(), frame->getInvalidRect());
  offscreen->endDraw();
  EXPECT_EQ(draws, 2);

  // A view outside the repainted rectangle is not drawn.
  frame->invalidRect(CRect(0, 0, 10, 10));
  offscreen->beginDraw();
  frame->drawInvalid(offscreen->getDrawContext(), frame->getInvalidRect());
  offscreen->endDraw();
  EXPECT_EQ(draws, 2);
  frame->forget();
}

// The region merges an added rectangle with any it overlaps or touches, repeating as grown
// rectangles reach others, and ignores empty ones.
TEST(InvalidRegion, KeepsApartRectanglesApartAndJoinsThoseThatMeet) {
  struct Case {
    const char* what;
    std::vector<CRect> added;
    std::vector<CRect> kept;  // in any order
  };
  const Case cases[] = {
      {"apart",
       {CRect(0, 0, 10, 10), CRect(50, 0, 60, 10)},
       {CRect(0, 0, 10, 10), CRect(50, 0, 60, 10)}},
      {"overlapping", {CRect(0, 0, 10, 10), CRect(5, 5, 20, 20)}, {CRect(0, 0, 20, 20)}},
      {"touching", {CRect(0, 0, 10, 10), CRect(10, 0, 20, 10)}, {CRect(0, 0, 20, 10)}},
      {"one joins two",
       {CRect(0, 0, 10, 10), CRect(30, 0, 40, 10), CRect(8, 2, 32, 4)},
       {CRect(0, 0, 40, 10)}},
      {"grown reaches another",
       {CRect(0, 0, 10, 10), CRect(30, 0, 40, 10), CRect(5, 20, 35, 30), CRect(0, 9, 10, 21)},
       {CRect(0, 0, 40, 30)}},
      {"empty ignored", {CRect(0, 0, 10, 10), CRect(50, 50, 50, 60)}, {CRect(0, 0, 10, 10)}},
  };
  for (const Case& c : cases) {
    InvalidRegion region;
    CRect bounds;
    for (const CRect& r : c.added) {
      region.add(r);
      // bounds is the union of everything added; the region's bounds must match it whatever was
      // merged.
      bounds.unite(r);
    }
    // Compared as a set, since the order the region keeps is not tested.
    std::vector<CRect> kept(region.begin(), region.end());
    EXPECT_EQ(kept.size(), c.kept.size()) << c.what;
    for (const CRect& r : c.kept)
      EXPECT_NE(std::find(kept.begin(), kept.end(), r), kept.end()) << c.what;
    EXPECT_EQ(region.bounds(), bounds) << c.what;
  }
}

TEST(InvalidRegion, WhenFullANewRectangleJoinsTheOneItEnlargesLeast) {
  InvalidRegion region;
  // Fills the region with separate 10 x 10 squares 20 pixels apart along the top; the fourth
  // covers x 60 to 70.
  for (size_t i = 0; i < InvalidRegion::kCapacity; ++i)
    region.add(CRect(i * 20.0, 0, i * 20.0 + 10, 10));
  // (62,20,68,30) lies within the fourth square's x range, so joining it only extends that square
  // down to (60,0,70,30), the least growth of all.
  region.add(CRect(62, 20, 68, 30));  // under the fourth, far from the rest
  EXPECT_EQ(region.size(), InvalidRegion::kCapacity);
  std::vector<CRect> kept(region.begin(), region.end());
  EXPECT_NE(std::find(kept.begin(), kept.end(), CRect(60, 0, 70, 30)), kept.end());
  // The right edge 150 is that of the last square; the new rectangle adds only the height 30.
  EXPECT_EQ(region.bounds(), CRect(0, 0, 150, 30));
}

TEST(InvalidRegion, PaintingForgetsOnlyWhatLiesWhollyInside) {
  InvalidRegion region;
  region.add(CRect(0, 0, 10, 10));
  region.add(CRect(30, 0, 40, 10));
  region.add(CRect(60, 0, 70, 10));
  // The first rectangle lies wholly inside and goes; the second, 30 to 40, reaches past x 35 and
  // stays whole; the third is untouched.
  region.removeWithin(CRect(0, 0, 35, 10));  // the second only in part
  std::vector<CRect> kept(region.begin(), region.end());
  ASSERT_EQ(kept.size(), 2u);
  // The bounds shrink to what is left: 30 to 70.
  EXPECT_EQ(region.bounds(), CRect(30, 0, 70, 10));
  region.removeWithin(CRect(0, 0, 100, 100));
  EXPECT_TRUE(region.isEmpty());
  EXPECT_TRUE(region.bounds().isEmpty());
}

TEST_F(ViewTree, TwoViewsApartRepaintAsTwoParts) {
  int alive = 0;
  int draws = 0;
  auto* frame = new CFrame(CRect(0, 0, 100, 100), nullptr);
  auto* left = new CountedView(CRect(0, 0, 10, 10), &alive, &draws);
  auto* right = new CountedView(CRect(80, 80, 90, 90), &alive, &draws);
  frame->addView(left);
  frame->addView(right);
  auto offscreen = COffscreenContext::create(100, 100);
  offscreen->beginDraw();
  // An initial full paint, whose draw count is then reset.
  frame->drawInvalid(offscreen->getDrawContext(), frame->getViewSize());
  draws = 0;
  left->setDirty(true);
  right->setDirty(true);
  frame->idle();
  // The two dirty views are far apart, so idle keeps them as two rectangles.
  EXPECT_EQ(frame->getInvalidRegion().size(), 2u);
  // Painting only the left part draws only the left view and leaves the right rectangle invalid.
  frame->drawInvalid(offscreen->getDrawContext(), CRect(0, 0, 10, 10));
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(frame->getInvalidRect(), CRect(80, 80, 90, 90));
  offscreen->endDraw();
  frame->forget();
}

// A view that says it paints all of itself.
class OpaqueView : public CountedView {
 public:
  using CountedView::CountedView;
  // Claiming opacity lets the container skip what lies under this view inside the clip.
  bool isOpaque(const CDrawContext&) const override { return true; }
};

TEST_F(ViewTree, WhatAnOpaqueChildCoversIsNotDrawnUnderIt) {
  struct Case {
    const char* what;
    CRect clip;
    bool underDrawn;
  };
  const Case cases[] = {
      {"wholly inside the opaque view", CRect(22, 22, 38, 38), false},
      {"reaching past its edge", CRect(15, 22, 38, 38), true},
      {"the opaque view exactly", CRect(20, 20, 40, 40), false},
  };
  for (const Case& c : cases) {
    int alive = 0;
    int under = 0;
    int over = 0;
    auto* frame = new CFrame(CRect(0, 0, 100, 100), nullptr);
    auto* panel = new CViewContainer(CRect(0, 0, 100, 100));
    // Opaque red background: if it is painted at (30,30), that pixel reads red with full alpha.
    panel->setBackgroundColor(CColor(255, 0, 0, 255));
    auto* below = new CountedView(CRect(10, 10, 50, 50), &alive, &under);
    auto* opaque = new OpaqueView(CRect(20, 20, 40, 40), &alive, &over);
    panel->addView(below);
    panel->addView(opaque);
    frame->addView(panel);
    auto offscreen = COffscreenContext::create(100, 100);
    ASSERT_NE(offscreen, nullptr);
    offscreen->beginDraw();
    frame->drawInvalid(offscreen->getDrawContext(), c.clip);
    offscreen->endDraw();
    EXPECT_EQ(over, 1) << c.what;
    EXPECT_EQ(under, c.underDrawn ? 1 : 0) << c.what;
    // The background is left alone too: the opaque view draws nothing here.
    std::vector<uint8_t> rgba;
    offscreen->getPixels(&rgba);
    // Offset of pixel (30,30) in a 100-pixel-wide RGBA buffer: (30*100+30)*4 = 12120.
    const uint8_t* centre = &rgba[(30 * 100 + 30) * 4];
    // Red at full alpha there means the background under the opaque view was painted.
    EXPECT_EQ(centre[0] == 255 && centre[3] == 255, c.underDrawn) << c.what;
    // below ends clean in every case, whether it was drawn or not.
    EXPECT_FALSE(below->isDirty()) << c.what;
    frame->forget();
  }
}

TEST_F(ViewTree, ControlIsDirtyWhileItsValueDiffersFromTheDrawnOne) {
  auto* frame = new CFrame(CRect(0, 0, 100, 100), nullptr);
  auto* control = new CControl(CRect(0, 0, 10, 10));
  frame->addView(control);
  // Marks the initial value 0 as drawn.
  control->setDirty(false);
  EXPECT_FALSE(control->isDirty());
  control->setValue(0.3f);
  EXPECT_TRUE(control->isDirty());
  // Back at the drawn value the control is clean again, so dirtiness compares with the last drawn
  // value instead of recording every change.
  control->setValue(0.0f);
  EXPECT_FALSE(control->isDirty());  // back where it was drawn
  // Values above 1 are clamped to 1.
  control->setValue(2.0f);
  EXPECT_EQ(control->getValue(), 1.0f);
  frame->idle();
  EXPECT_FALSE(control->isDirty());
  // Idle invalidates the control's whole rectangle and marks it drawn.
  EXPECT_EQ(frame->getInvalidRect(), CRect(0, 0, 10, 10));
  frame->forget();
}

TEST_F(ViewTree, SetViewSizeMovesMouseableAreaUnlessItWasSet) {
  CView a(CRect(0, 0, 10, 10));
  a.setDirty(false);
  // Resizing marks the view dirty and moves a mouseable area that was never set along with it.
  a.setViewSize(CRect(20, 20, 40, 40));
  EXPECT_TRUE(a.isDirty());
  EXPECT_EQ(a.getMouseableArea(), CRect(20, 20, 40, 40));
  a.setMouseableArea(CRect(0, 0, 5, 5));
  // Once set explicitly, the mouseable area stays put through later resizes.
  a.setViewSize(CRect(50, 50, 60, 60));
  EXPECT_EQ(a.getMouseableArea(), CRect(0, 0, 5, 5));
}

TEST(Geometry, PointInsideExcludesRightAndBottomOverlapIncludesTouching) {
  const CRect r(10, 10, 20, 20);
  EXPECT_TRUE(r.pointInside(CPoint(10, 10)));
  // For points the right and bottom edges are outside, yet rectangles meeting at the corner
  // (20,20) count as overlapping; one starting at 21 does not.
  EXPECT_FALSE(r.pointInside(CPoint(20, 15)));
  EXPECT_FALSE(r.pointInside(CPoint(15, 20)));
  EXPECT_TRUE(r.rectOverlap(CRect(20, 20, 30, 30)));
  EXPECT_FALSE(r.rectOverlap(CRect(21, 10, 30, 20)));
  // A default colour is opaque white.
  EXPECT_EQ(CColor(), CColor(255, 255, 255, 255));
}

}  // namespace

namespace {

// Views are found again among a container's own children by type and tag,
// counting only the matches: nested children and other types do not count.
TEST(ViewLookup, FindsTheNthMatchingChild) {
  // Only the container is held by a smart pointer; the children belong to it once added.
  auto container = makeOwned<CViewContainer>(CRect(0, 0, 50, 50));
  auto* inner = new CViewContainer(CRect(0, 0, 20, 20));
  inner->addView(new CControl(CRect(0, 0, 5, 5), nullptr, 7));  // nested: not a child
  container->addView(inner);
  auto* first = new CControl(CRect(0, 0, 5, 5), nullptr, 7);
  auto* other = new CControl(CRect(5, 0, 10, 5), nullptr, 8);
  auto* second = new CControl(CRect(10, 0, 15, 5), nullptr, 7);
  for (CControl* c : {first, other, second}) container->addView(c);

  // Without an index the first match is returned; index 1 skips one match.
  EXPECT_EQ(findTagged(container.get(), 7), first);
  EXPECT_EQ(findTagged(container.get(), 7, 1), second);
  // Only two direct children carry tag 7, so index 2 finds nothing.
  EXPECT_EQ(findTagged(container.get(), 7, 2), nullptr);
  EXPECT_EQ(findTagged(container.get(), 9), nullptr);
  EXPECT_EQ(findChild<CViewContainer>(container.get()), inner);
  // Among CControl children inner is not counted, first is index 0 and other is index 1.
  EXPECT_EQ(findChild<CControl>(container.get(), 1), other);
  // A null container gives null rather than failing.
  EXPECT_EQ(findTagged(nullptr, 7), nullptr);
}

}  // namespace
