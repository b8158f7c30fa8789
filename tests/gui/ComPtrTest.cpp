// The COM reference holder is plain C++: a counted stand-in shows every
// AddRef and Release it makes, on any platform.
#include "gui/toolkit/win32/ComPtr.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// Counted imitates the AddRef and Release pair. It starts at one reference, like an object COM has
// just handed out. It also counts every Release and how often the count reached zero, so each test
// can check exactly what the holder did.
struct Counted {
  int references = 1;  // as COM hands objects out
  int releases = 0;
  int freed = 0;  // times the count reached zero: a real object would be gone
  unsigned long AddRef() { return static_cast<unsigned long>(++references); }
  unsigned long Release() {
    ++releases;
    if (--references == 0) ++freed;
    return static_cast<unsigned long>(references);
  }
};

TEST(ComPtr, TakesOverOneReferenceAndGivesItBackOnce) {
  Counted object;
  {
    // Building a holder from a raw pointer adopts the reference the object already has, with no
    // AddRef. The count stays 1, and leaving the scope releases it once, down to 0.
    ComPtr<Counted> held(&object);
    EXPECT_EQ(1, object.references);
  }
  EXPECT_EQ(0, object.references);
  EXPECT_EQ(1, object.releases);
}

TEST(ComPtr, CopiesAndSharesTakeReferencesOfTheirOwn) {
  Counted object;
  {
    ComPtr<Counted> first(&object);
    ComPtr<Counted> copy(first);
    ComPtr<Counted> assigned;
    assigned = first;
    // Unlike the constructor, share adds a reference. The first holder adopts 1, and the copy, the
    // assignment and the share add one each, which makes 4.
    ComPtr<Counted> shared = ComPtr<Counted>::share(&object);
    EXPECT_EQ(4, object.references);
  }
  EXPECT_EQ(0, object.references);
  // Four holders release four times, and only the last of those releases takes the count to zero.
  EXPECT_EQ(1, object.freed);

  Counted lent;
  { ComPtr<Counted> borrowed = ComPtr<Counted>::share(&lent); }
  EXPECT_EQ(1, lent.references);  // the lender's reference stays
}

TEST(ComPtr, TheOnlyHolderSurvivesAssignmentToItself) {
  Counted object;
  {
    ComPtr<Counted> only(&object);
    ComPtr<Counted>& alias = only;
    // With a single holder, a Release before the AddRef would take the count to zero here. The
    // checks require the object to stay unfreed and still held.
    only = alias;
    EXPECT_EQ(0, object.freed);
    EXPECT_EQ(&object, only.get());
  }
  EXPECT_EQ(1, object.freed);
}

TEST(ComPtr, MovesAndDetachLeaveTheCountAlone) {
  Counted object;
  ComPtr<Counted> first(&object);
  ComPtr<Counted> moved(std::move(first));
  EXPECT_FALSE(first);
  ComPtr<Counted> assigned;
  assigned = std::move(moved);
  EXPECT_FALSE(moved);
  EXPECT_EQ(1, object.references);
  // detach hands out the pointer together with its reference and empties the holder without a
  // Release. The count stays 1 and no release is recorded.
  EXPECT_EQ(&object, assigned.detach());
  EXPECT_FALSE(assigned);
  EXPECT_EQ(1, object.references);
  EXPECT_EQ(0, object.releases);
}

TEST(ComPtr, PutReleasesWhatWasHeldBeforeTheCallFillsIt) {
  Counted old;
  Counted made;
  ComPtr<Counted> held(&old);
  // put releases what was held first, so old goes to 0. It returns the address of the now null
  // slot for an out-parameter call to fill. The filled pointer is adopted as is, so reset takes
  // made from 1 to 0.
  Counted** out = held.put();
  EXPECT_EQ(0, old.references);
  EXPECT_EQ(nullptr, *out);
  *out = &made;
  EXPECT_EQ(&made, held.get());
  held.reset();
  EXPECT_EQ(0, made.references);
  EXPECT_FALSE(held);
}

}  // namespace
