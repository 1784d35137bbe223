// Visitor dispatch: every built item class calls the visit of its own class with itself and
// its weak reference; the visits of axis lines, infinite lines and segments fall back to the
// line visit, and every visit to the generic one.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "doc/items/incidence.h"
#include "doc/items/item_visitor.h"
#include "doc/items/label.h"
#include "doc/items/line_items.h"
#include "doc/items/polygon.h"

namespace qb {
namespace test_item_visitor {

// One of every item class built, each over no engine object (dispatch reads none).
std::vector<ktItemPtr> OneOfEachItem() {
    return {
        std::make_shared<ktLineSegment>(HBGObject()), std::make_shared<ktLineInfinite>(HBGObject()),
        std::make_shared<ktLineAxis>(HBGObject(), 0), std::make_shared<ktPolygon>(HBGObject()),
        std::make_shared<ktIncidence>(HBGObject()),   std::make_shared<ktLabel>(),
    };
}

// Records the visit each item arrives at, with the item and reference it was given.
class RecordingVisitor : public ktItemVisitor {
  public:
    void Visit(ktItem& item, const ktItemWeakRef& self) override { Record("item", item, self); }
    void VisitLineSegment(ktLineSegment& item, const ktItemWeakRef& self) override {
        Record("segment", item, self);
    }
    void VisitLineInfinite(ktLineInfinite& item, const ktItemWeakRef& self) override {
        Record("infinite line", item, self);
    }
    void VisitLineAxis(ktLineAxis& item, const ktItemWeakRef& self) override {
        Record("axis line", item, self);
    }
    void VisitPolygon(ktPolygon& item, const ktItemWeakRef& self) override {
        Record("polygon", item, self);
    }
    void VisitIncidence(ktIncidence& item, const ktItemWeakRef& self) override {
        Record("incidence", item, self);
    }
    void VisitLabel(ktLabel& item, const ktItemWeakRef& self) override {
        Record("label", item, self);
    }

    struct Call {
        std::string visit;
        ktItem* item;
        ktItemWeakRef self;
    };
    std::vector<Call> calls;

  private:
    void Record(const char* visit, ktItem& item, const ktItemWeakRef& self) {
        calls.push_back({visit, &item, self});
    }
};

TEST(ItemVisitorDispatch, EachClassCallsItsOwnVisitWithItselfAndItsReference) {
    const std::vector<ktItemPtr> items = OneOfEachItem();
    const std::vector<std::string> expected = {"segment", "infinite line", "axis line",
                                               "polygon", "incidence",     "label"};
    RecordingVisitor visitor;
    for (const ktItemPtr& item : items) item->Accept(visitor, item);
    ASSERT_EQ(visitor.calls.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(visitor.calls[i].visit, expected[i]);
        EXPECT_EQ(visitor.calls[i].item, items[i].get());
        EXPECT_EQ(visitor.calls[i].self.lock(), items[i]);
    }
}

// Overrides the line visit only.
class LineVisitor : public ktItemVisitor {
  public:
    void Visit(ktItem& /*item*/, const ktItemWeakRef& /*self*/) override { ++others; }
    void VisitLine(ktLine& item, const ktItemWeakRef& /*self*/) override {
        lines.push_back(item.GetKindName());
    }
    std::vector<std::wstring> lines;
    int others = 0;
};

TEST(ItemVisitorDispatch, StraightLinesFallBackToTheLineVisit) {
    LineVisitor visitor;
    for (const ktItemPtr& item : OneOfEachItem()) item->Accept(visitor, item);
    const std::vector<std::wstring> expected = {L"line segment", L"infinite line", L"axis line"};
    EXPECT_EQ(visitor.lines, expected);
    EXPECT_EQ(visitor.others, 3);
}

// Overrides the generic visit only.
class CountingVisitor : public ktItemVisitor {
  public:
    void Visit(ktItem& /*item*/, const ktItemWeakRef& /*self*/) override { ++count; }
    int count = 0;
};

TEST(ItemVisitorDispatch, TheGenericVisitSeesEveryItemOnce) {
    CountingVisitor visitor;
    const std::vector<ktItemPtr> items = OneOfEachItem();
    for (const ktItemPtr& item : items) item->Accept(visitor, item);
    EXPECT_EQ(visitor.count, static_cast<int>(items.size()));
}

}  // namespace test_item_visitor
}  // namespace qb
