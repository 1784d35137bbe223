/*
 * Checks when an intrusive handle retains, hands over and releases its pointee. The count lives in
 * the object itself, so tests read it through a raw pointer or any remaining handle. A local
 * counter, raised by the constructor and lowered by the destructor, shows deletion; it is declared
 * before the handles because destructors still write to it.
 */
#include "engine/expr/counted_ref.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace qb {
namespace test_counted_ref {

// Counts live instances so that tests see exactly when a pointee is deleted.
class Tracked : public RefCountObject {
public:
    explicit Tracked(int* alive) : alive_(alive) { ++*alive_; }
    ~Tracked() override { --*alive_; }

private:
    int* alive_;
};

class TrackedChild : public Tracked {
public:
    using Tracked::Tracked;
};

TEST(CountedRef, CountsHandlesAndDeletesWithTheLast) {
    int alive = 0;
    auto* p = new Tracked(&alive);
    // A new object starts at zero and the raw pointer holds no count, so the first handle brings
    // it to 1.
    EXPECT_EQ(p->RefCount(), 0);
    {
        CountedRef<Tracked> a(p);
        EXPECT_EQ(p->RefCount(), 1);
        {
            CountedRef<Tracked> b = a;
            CountedRef<Tracked> c(b);
            EXPECT_EQ(p->RefCount(), 3);
        }
        EXPECT_EQ(p->RefCount(), 1);
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}

TEST(CountedRef, AssignmentOfTheSamePointeeKeepsTheCount) {
    int alive = 0;
    auto* p = new Tracked(&alive);
    CountedRef<Tracked> a(p);
    CountedRef<Tracked> b(p);
    ASSERT_EQ(p->RefCount(), 2);

    a = *&a;  // NOLINT: self-assignment is the case under test
    EXPECT_EQ(p->RefCount(), 2);
    a = b;
    EXPECT_EQ(p->RefCount(), 2);
    // Both handles share one pointee, so the move gives up b's count: 2 becomes 1 and the object
    // survives.
    a = std::move(b);
    EXPECT_EQ(p->RefCount(), 1);
    EXPECT_FALSE(b);
    EXPECT_EQ(alive, 1);
}

TEST(CountedRef, AssignmentReleasesTheOldPointee) {
    int alive = 0;
    CountedRef<Tracked> a(new Tracked(&alive));
    CountedRef<Tracked> b(new Tracked(&alive));
    ASSERT_EQ(alive, 2);
    // The first object's only handle leaves it, so alive drops from 2 to 1 while the second
    // object's count rises to 2.
    a = b;
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a->RefCount(), 2);

    a.Reset();
    EXPECT_FALSE(a);
    EXPECT_EQ(b->RefCount(), 1);
    b = nullptr;
    EXPECT_EQ(alive, 0);
}

TEST(CountedRef, HandleOfTheBaseSharesTheDerivedPointee) {
    int alive = 0;
    CountedRef<TrackedChild> child(new TrackedChild(&alive));
    CountedRef<Tracked> base = child;
    EXPECT_EQ(child->RefCount(), 2);
    // The move transfers child's count, leaving base and moved at 2; a copy would give 3.
    CountedRef<Tracked> moved = std::move(child);
    EXPECT_EQ(moved->RefCount(), 2);
    base.Reset();
    moved.Reset();
    EXPECT_EQ(alive, 0);
}

TEST(CountedRef, DefaultHandleIsNullForOrdinaryObjects) {
    CountedRef<Tracked> none;
    EXPECT_FALSE(none);
    CountedRef<Tracked> copy = none;
    EXPECT_FALSE(copy);
}

TEST(CountedRef, CopiedObjectStartsWithItsOwnCount) {
    int alive = 0;
    CountedRef<Tracked> a(new Tracked(&alive));
    // The count is not copied: the new object starts at 0 and b makes it 1.
    CountedRef<Tracked> b(new Tracked(*a));
    EXPECT_EQ(b->RefCount(), 1);
    *b = *a;
    EXPECT_EQ(b->RefCount(), 1);
    EXPECT_EQ(a->RefCount(), 1);
}

// With a 16-bit count, 32767 handles would wrap it; the object is pinned instead of
// being deleted under the remaining handles.
TEST(CountedRef, SaturatedCountPinsTheObject) {
    int alive = 0;
    auto* p = new Tracked(&alive);
    {
        std::vector<CountedRef<Tracked>> handles(40000, CountedRef<Tracked>(p));
        EXPECT_EQ(p->RefCount(), RefCountObject::kPinnedCount);
        // Dropping 39990 handles must not lower a pinned count.
        handles.resize(10);
        EXPECT_EQ(alive, 1);
        EXPECT_EQ(p->RefCount(), RefCountObject::kPinnedCount);
    }
    EXPECT_EQ(alive, 1);
    delete p;  // the test cleans up what the pin kept alive
    EXPECT_EQ(alive, 0);
}

}  // namespace test_counted_ref
}  // namespace qb
