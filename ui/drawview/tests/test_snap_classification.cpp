/*
 * Runs the classifier that turns the ordered list of objects under the pointer into a snap code
 * and up to two engine objects. A figure of named objects wraps each one in an item, and a table
 * of cases picks targets from it by name, in order. Both result handles go in already filled, so a
 * case can tell a handle left alone from one that was cleared or replaced. A last test covers a
 * target that outlives its item.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "doc/items/item.h"
#include "doc/items/item_visitor.h"
#include "engine/graph/gline.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/gsegment.h"
#include "engine/numeric/s_region.h"
#include "ui/drawview/draw_view.h"
#include "ui/views/item_target.h"

namespace qb {
namespace test_snap_classification {

// An engine object that only answers its type code (conics, curves and transforms, whose
// items the program does not have yet).
class TypedObject : public gobject {
public:
    // The code is reported unchecked, so an object built this way has a type but no geometry;
    // cases that need a position or a midpoint use real points, lines and segments instead.
    explicit TypedObject(int code) : code_(code) {}
    int32_t type_code() const override { return code_; }

private:
    int code_;
};

// An item of any engine object.
class ObjectItem : public ktItem {
public:
    // The item shares the handle it is given, so what the classifier returns can be compared with
    // the figure's own handle.
    explicit ObjectItem(HBGObject object) : object_(std::move(object)) {}
    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override { visitor.Visit(*this, self); }
    int GetDisplayKind() const override { return 0; }
    std::wstring GetKindName() const override { return L"object"; }
    HBGObject GetEngineObject() const override { return object_; }

private:
    HBGObject object_;
};

// The objects of the cases, by name: a point, two crossing lines, a segment whose midpoint
// (2, 0) lies in the pick region and one whose midpoint (2, 5) does not, a circle, a
// vector, an ellipse, a locus and the four transforms.
class SnapFigure {
public:
    SnapFigure() {
        const auto point = [](double x, double y) { return new gpoint(s_point(HBReal(x), HBReal(y))); };
        Add("P", HBGObject(point(0, 0)));
        Add("L1", HBGObject(new gline(s_line(HBReal(1.0), HBReal(0.0), HBReal(-2.0)))));
        Add("L2", HBGObject(new gline(s_line(HBReal(0.0), HBReal(1.0), HBReal(0.0)))));
        // Filled before the segments below, which index into it and take raw pointers to their end
        // points.
        ends_ = {HBGObject(point(0, 0)), HBGObject(point(4, 0)), HBGObject(point(0, 5)),
                 HBGObject(point(4, 5))};
        Add("S", HBGObject(new gsegment(ends_[0].get(), ends_[1].get())));
        // Runs from (0, 5) to (4, 5), so its midpoint has y = 5, far above the region's upper edge
        // at 0.5.
        Add("Sfar", HBGObject(new gsegment(ends_[2].get(), ends_[3].get())));
        // Pre1 and Pre2 share code 0, so only their handles tell them apart.
        for (const auto& [name, code] : std::map<std::string, int>{{"C", 5},
                                                                  {"V", 14},
                                                                  {"E", 2},
                                                                  {"Locus", 22},
                                                                  {"Rot", 32},
                                                                  {"Trans", 30},
                                                                  {"Dil", 33},
                                                                  {"Refl", 31},
                                                                  {"Pre1", 0},
                                                                  {"Pre2", 0}})
            Add(name, HBGObject(new TypedObject(code)));
    }

    // Keeps the order of the names, which the classification depends on. A name missing from the
    // figure throws instead of quietly shortening the list.
    ktDrawView::TargetList Targets(const std::vector<std::string>& names) const {
        ktDrawView::TargetList targets;
        for (const std::string& name : names) targets.push_back(std::make_shared<ktItemTarget>(items_.at(name), -1));
        return targets;
    }
    const HBGObject& Object(const std::string& name) const { return objects_.at(name); }
    // The name of the object, "" for none.
    std::string NameOf(const HBGObject& object) const {
        for (const auto& [name, held] : objects_)
            if (held == object) return name;
        // A handle the figure does not know gives "?", so a wrong object is not mistaken for a
        // cleared one.
        return object ? "?" : "";
    }

private:
    void Add(const std::string& name, HBGObject object) {
        objects_[name] = object;
        auto item = std::make_shared<ObjectItem>(object);
        items_[name] = item;
        owned_.push_back(item);
    }

    // Declared first and so destroyed last: these handles outlast the figure's handles to the
    // segments built on them.
    std::vector<HBGObject> ends_;
    std::map<std::string, HBGObject> objects_;
    std::map<std::string, ktItemWeakRef> items_;
    // The map above holds only weak references; without these owning pointers each item would
    // expire as soon as Add returns, and its targets would count as nothing.
    std::vector<ktItemPtr> owned_;
};

struct SnapCase {
    const char* what;
    std::vector<std::string> targets;
    int mask;
    // As the rows show: 0 nothing, 1 a point, 3 a line or segment, 4 two that meet, 5 a curve or
    // ellipse, 6 a transform.
    int code;
    // The objects afterwards; "Pre1" and "Pre2" are what the caller passed in.
    std::string first;
    // An empty string means the handle was cleared, as for codes 1 and 6, while "Pre2" means it
    // was never written, as for a single line.
    std::string second;
};

constexpr int kAll = ktDrawView::kSnapDrawingMask;
// With intersections off, two line-like targets no longer end in code 4, which lets the rows show
// which of the two is kept.
constexpr int kNoIntersections = kAll & ~ktDrawView::kSnapIntersections;

// Order matters: {"L1", "P"} gives the point with code 1, yet {"E", "P"} stays with the ellipse
// and code 5. Likewise {"S", "E"} puts the later ellipse first and moves the segment to second,
// while {"C", "E"} drops the circle.
const SnapCase kSnapCases[] = {
    {"nothing under the pointer", {}, kAll, 0, "Pre1", "Pre2"},
    {"a point before a line: the point, the line never looked at", {"P", "L1"}, kAll, 1, "P", ""},
    {"a line before a point: still the point", {"L1", "P"}, kAll, 1, "P", ""},
    {"a point the mask leaves out", {"P"}, kAll & ~ktDrawView::kSnapPoints, 0, "Pre1", "Pre2"},
    {"one line", {"L1"}, kAll, 3, "L1", "Pre2"},
    {"two lines meet", {"L1", "L2"}, kAll, 4, "L1", "L2"},
    {"two lines without intersections: the first", {"L1", "L2"}, kNoIntersections, 3, "L1", "Pre2"},
    {"a segment with its midpoint in the region replaces a line", {"L1", "S"}, kNoIntersections, 3, "S", "Pre2"},
    {"a segment with its midpoint outside does not", {"L1", "Sfar"}, kNoIntersections, 3, "L1", "Pre2"},
    {"a circle and a line meet", {"C", "L1"}, kAll, 4, "C", "L1"},
    {"a vector the mask leaves out", {"V", "L1"}, kAll & ~ktDrawView::kSnapVectors, 3, "L1", "Pre2"},
    {"a third line-like object is not read", {"L1", "L2", "C"}, kAll, 4, "L1", "L2"},
    {"two lines and then the point where they meet: the point", {"L1", "L2", "P"}, kAll, 1, "P", ""},
    {"a transform after two lines is not read", {"L1", "L2", "Rot"}, kAll | ktDrawView::kSnapRotations, 4, "L1", "L2"},
    {"a locus alone", {"Locus"}, kAll, 5, "Locus", "Pre2"},
    {"a curve only as the first object", {"L1", "Locus"}, kAll, 3, "L1", "Pre2"},
    {"an ellipse pairs with the segment after it", {"E", "S"}, kAll, 5, "E", "S"},
    {"an ellipse takes the point after it without looking", {"E", "P"}, kAll, 5, "E", "Pre2"},
    {"an ellipse after a segment pairs with it", {"S", "E"}, kAll, 5, "E", "S"},
    {"an ellipse after a circle keeps only the ellipse", {"C", "E"}, kAll, 5, "E", "Pre2"},
    {"a rotation is left to the transform tools", {"Rot"}, kAll, 0, "Pre1", "Pre2"},
    {"a rotation they allow", {"Rot"}, kAll | ktDrawView::kSnapRotations, 6, "Rot", ""},
    {"a translation after a line", {"L1", "Trans"}, kAll | ktDrawView::kSnapTranslations, 6, "Trans", ""},
    {"a dilatation", {"Dil"}, ktDrawView::kSnapDilatations, 6, "Dil", ""},
    {"a reflection", {"Refl"}, ktDrawView::kSnapReflections, 6, "Refl", ""},
};

TEST(SnapClassification, TheTableOfTargetSequences) {
    const SnapFigure figure;
    // The pick region around (2, 0).
    const s_region region(s_point(HBReal(1.5), HBReal(-0.5)), s_point(HBReal(2.5), HBReal(0.5)));
    for (const SnapCase& c : kSnapCases) {
        SCOPED_TRACE(c.what);
        // Both handles are set afresh for each case, since the call writes into them and a result
        // would otherwise leak into the next row.
        HBGObject first = figure.Object("Pre1");
        HBGObject second = figure.Object("Pre2");
        const int code = ktDrawView::ClassifySnapTargets(figure.Targets(c.targets), first, second, region, c.mask);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(figure.NameOf(first), c.first);
        EXPECT_EQ(figure.NameOf(second), c.second);
    }
}

TEST(SnapClassification, ATargetWhoseItemIsGoneCountsAsNothing) {
    HBGObject first;
    HBGObject second;
    ktDrawView::TargetList targets;
    {
        // The only owner of the item is this local, so the item dies at the closing brace while
        // its target stays in the list. A living point under the same mask would give code 1.
        auto item = std::make_shared<ObjectItem>(HBGObject(new gpoint(s_point(HBReal(0.0), HBReal(0.0)))));
        targets.push_back(std::make_shared<ktItemTarget>(item, -1));
    }
    EXPECT_EQ(ktDrawView::ClassifySnapTargets(targets, first, second, s_region(), kAll), 0);
    EXPECT_FALSE(first);
}

}  // namespace test_snap_classification
}  // namespace qb
