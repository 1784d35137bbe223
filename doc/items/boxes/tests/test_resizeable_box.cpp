// The box base: resizing by grabbed edges (with and without the aspect rule), moving,
// selection through the grab mask, equivalence by 0.0001 steps and the anchor that ties an
// unpinned box to the figure.

#include <gtest/gtest.h>

#include <memory>

#include "doc/items/item_visitor.h"
#include "doc/items/boxes/resizeable_box.h"

namespace qb {
namespace test_resizeable_box {

// The smallest concrete box: the base's behaviour is what is tested.
class ProbeBox : public ktResizeableBox {
  public:
    explicit ProbeBox(const ktBoxRect& rect) : ktResizeableBox(rect) {}
    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override { visitor.Visit(*this, self); }
    int GetDisplayKind() const override { return 22; }
    std::wstring GetKindName() const override { return L"probe box"; }
};

// Another item kind, for the equivalence search.
class NotABox : public ktItem {
  public:
    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override { visitor.Visit(*this, self); }
    int GetDisplayKind() const override { return 0; }
    std::wstring GetKindName() const override { return L"not a box"; }
};

// A view whose world sits `shift` further along on the page than the model says, and
// whose zoom-and-pan doubles box coordinates and moves them by (pan, pan).
class ShiftedSpace : public ktBoxSpace {
  public:
    s_point ModelToBox(const s_point& m) const override {
        return s_point(m.x + HBReal(shift), HBReal(-1.0) * m.y + HBReal(shift));
    }
    s_point BoxToModel(const s_point& b) const override {
        return s_point(b.x - HBReal(shift), HBReal(-1.0) * (b.y - HBReal(shift)));
    }
    s_point BoxToDevice(const s_point& b) const override {
        return s_point(HBReal(2.0) * b.x + HBReal(pan), HBReal(2.0) * b.y + HBReal(pan));
    }
    double shift = 0.0;
    double pan = 0.0;
};

// Holds the Shift key down for one scope.
class ShiftHeld {
  public:
    ShiftHeld() { ktResizeableBox::SetShiftKeyQuery([] { return true; }); }
    ~ShiftHeld() { ktResizeableBox::SetShiftKeyQuery(nullptr); }
    ShiftHeld(const ShiftHeld&) = delete;
    ShiftHeld& operator=(const ShiftHeld&) = delete;
};

s_vector V(double x, double y) { return s_vector(HBReal(x), HBReal(y)); }

void ExpectRect(const ktBoxRect& r, double x, double y, double w, double h) {
    EXPECT_DOUBLE_EQ(r.x, x);
    EXPECT_DOUBLE_EQ(r.y, y);
    EXPECT_DOUBLE_EQ(r.width, w);
    EXPECT_DOUBLE_EQ(r.height, h);
}

TEST(ResizeableBox, StartsUnselectedWithTheRectanglesOwnAspectAndNoAnchor) {
    const ProbeBox box({1, 2, 30, 10});
    EXPECT_FALSE(box.IsSelected());
    EXPECT_EQ(box.GetGrabMask(), 0);
    EXPECT_EQ(box.GetAspectMode(), 3);
    EXPECT_DOUBLE_EQ(box.GetAspectRatio(), 3.0);
    EXPECT_FALSE(box.HasBoxAnchor());
    EXPECT_TRUE(box.GetShowHandles());
}

TEST(ResizeableBox, SelectionIsTheWholeBoxGrabbed) {
    ProbeBox box({0, 0, 10, 10});
    box.SetSelected(true);
    EXPECT_TRUE(box.IsSelected());
    EXPECT_EQ(box.GetGrabMask(), ktResizeableBox::kGrabWhole);
    box.SetSelected(false);
    EXPECT_FALSE(box.IsSelected());
    box.SetGrabMask(ktResizeableBox::kGrabRight);
    EXPECT_TRUE(box.IsSelected());
}

TEST(ResizeableBox, GrabbedEdgesMoveAndTheRectangleIsNormalised) {
    struct Case {
        int mask;
        double dx, dy;
        double x, y, w, h;
    };
    // The box (0, 0, 10, 20).
    const Case cases[] = {
        {ktResizeableBox::kGrabRight, 5, 99, 0, 0, 15, 20},
        {ktResizeableBox::kGrabLeft, 15, 0, 10, 0, 5, 20},  // past the right edge
        {ktResizeableBox::kGrabTop, 7, 4, 0, 4, 10, 16},
        {ktResizeableBox::kGrabBottom, 0, -25, 0, -5, 10, 5},  // past the top edge
        {ktResizeableBox::kGrabRight | ktResizeableBox::kGrabBottom, 2, 3, 0, 0, 12, 23},
        {ktResizeableBox::kGrabLeft | ktResizeableBox::kGrabTop, -1, -2, -1, -2, 11, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        ProbeBox box({0, 0, 10, 20});
        box.SetGrabMask(c.mask);
        box.ApplyViewDrag(V(c.dx, c.dy), 1);
        ExpectRect(box.GetRect(), c.x, c.y, c.w, c.h);
    }
}

TEST(ResizeableBox, ShiftKeepsTheAspectByMode) {
    struct Case {
        int mode;
        int mask;
        double dx, dy;
        double w, h;
    };
    // The box (0, 0, 20, 10) with ratio 2.
    const Case cases[] = {
        {3, ktResizeableBox::kGrabRight, 10, 0, 30, 15},
        {3, ktResizeableBox::kGrabBottom, 0, 10, 40, 20},
        {1, ktResizeableBox::kGrabBottom, 0, 10, 20, 10},  // the width leads whatever edge
        {2, ktResizeableBox::kGrabRight, 10, 0, 20, 10},   // the height leads whatever edge
    };
    const ShiftHeld shift;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 100 + c.mask);
        ProbeBox box({0, 0, 20, 10});
        box.SetAspect(c.mode, 2.0);
        box.SetGrabMask(c.mask);
        box.ApplyViewDrag(V(c.dx, c.dy), 1);
        EXPECT_DOUBLE_EQ(box.GetRect().width, c.w);
        EXPECT_DOUBLE_EQ(box.GetRect().height, c.h);
    }
}

TEST(ResizeableBox, WithoutShiftOrWithoutARatioTheAspectIsFree) {
    ProbeBox free({0, 0, 20, 10});
    free.SetGrabMask(ktResizeableBox::kGrabRight);
    free.ApplyViewDrag(V(10, 0), 1);
    ExpectRect(free.GetRect(), 0, 0, 30, 10);

    const ShiftHeld shift;
    ProbeBox noRatio({0, 0, 20, 10});
    noRatio.SetAspect(3, 0.0);
    noRatio.SetGrabMask(ktResizeableBox::kGrabRight);
    noRatio.ApplyViewDrag(V(10, 0), 1);
    ExpectRect(noRatio.GetRect(), 0, 0, 30, 10);

    // A box squashed to no width keeps it: no ratio can be kept from nothing.
    ProbeBox squashed({0, 0, 20, 10});
    squashed.SetGrabMask(ktResizeableBox::kGrabRight);
    squashed.ApplyViewDrag(V(-20, 0), 1);
    ExpectRect(squashed.GetRect(), 0, 0, 0, 10);
}

TEST(ResizeableBox, AWholeBoxOrSeveralItemsMoveAndForgetTheAnchor) {
    ProbeBox whole({1, 1, 10, 10});
    whole.SetSelected(true);
    whole.SetAnchor(s_point(HBReal(5.0), HBReal(5.0)));
    whole.ApplyViewDrag(V(3, -2), 1);
    ExpectRect(whole.GetRect(), 4, -1, 10, 10);
    EXPECT_FALSE(whole.HasBoxAnchor());

    ProbeBox edge({1, 1, 10, 10});
    edge.SetGrabMask(ktResizeableBox::kGrabRight);
    edge.ApplyViewDrag(V(3, -2), 2);
    ExpectRect(edge.GetRect(), 4, -1, 10, 10);
}

TEST(ResizeableBox, AMovedBoxTakesItsNewAnchorFromTheView) {
    ShiftedSpace space;
    ProbeBox box({10, 20, 5, 5});
    box.SetSelected(true);
    box.GetBoxRect(space);
    box.ApplyViewDrag(V(4, 0), 1);
    ExpectRect(box.GetBoxRect(space), 14, 20, 5, 5);
    EXPECT_DOUBLE_EQ(box.GetAnchor().x.GetValue(), 14.0);
    EXPECT_DOUBLE_EQ(box.GetAnchor().y.GetValue(), -20.0);
}

TEST(ResizeableBox, AnUnpinnedBoxFollowsTheFigureAPinnedBoxStays) {
    ShiftedSpace space;
    ProbeBox follows({10, 20, 5, 5});
    ProbeBox pinned({10, 20, 5, 5});
    pinned.GetDisplayProperties().SetPinned(true);
    // The first drawing ties both to the model point under their top-left corner.
    ExpectRect(follows.GetBoxRect(space), 10, 20, 5, 5);
    ExpectRect(pinned.GetBoxRect(space), 10, 20, 5, 5);

    space.shift = 7.0;  // the world moves on the page
    ExpectRect(follows.GetBoxRect(space), 17, 27, 5, 5);
    ExpectRect(pinned.GetBoxRect(space), 10, 20, 5, 5);
    // The pinned box re-anchored where it stays.
    EXPECT_DOUBLE_EQ(pinned.GetAnchor().x.GetValue(), 3.0);
    EXPECT_DOUBLE_EQ(pinned.GetAnchor().y.GetValue(), -13.0);
}

TEST(ResizeableBox, TheDeviceRectangleUsesZoomAndPanOnly) {
    ShiftedSpace space;
    space.shift = 100.0;  // no effect on the device rectangle
    space.pan = 3.0;
    const ProbeBox box({1, 2, 10, 5});
    ExpectRect(box.GetDeviceRect(space), 5, 7, 20, 10);
}

TEST(ResizeableBox, EquivalenceComparesTheRectangleIn0001Steps) {
    const auto box = std::make_shared<ProbeBox>(ktBoxRect{1.0, 2.0, 3.0, 4.0});
    struct Case {
        ktBoxRect other;
        bool equivalent;
    };
    const Case cases[] = {
        {{1.0, 2.0, 3.0, 4.0}, true},
        {{1.00004, 2.0, 3.0, 4.0}, true},     // the same step
        {{1.00009, 2.0, 3.0, 4.00005}, true},
        {{1.0, 2.0, 3.0, 3.99995}, false},    // closer than 0.0001, but the step below
        {{1.0, 2.00015, 3.0, 4.0}, false},
        {{1.0, 2.0, 3.1, 4.0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.other.x + c.other.height);
        const ktItemPtr other = std::make_shared<ProbeBox>(c.other);
        EXPECT_EQ(box->IsEquivalentTo(other), c.equivalent);
    }
    const ktItemPtr notABox = std::make_shared<NotABox>();
    EXPECT_FALSE(box->IsEquivalentTo(notABox));
    EXPECT_FALSE(box->IsEquivalentTo(box));
    EXPECT_FALSE(box->IsEquivalentTo(ktItemWeakRef()));
    // Far out on the page the steps still compare (no integer overflow).
    const auto far = std::make_shared<ProbeBox>(ktBoxRect{1e300, 0, 1, 1});
    const ktItemPtr farther = std::make_shared<ProbeBox>(ktBoxRect{-1e300, 0, 1, 1});
    EXPECT_FALSE(far->IsEquivalentTo(farther));
}

}  // namespace test_resizeable_box
}  // namespace qb
