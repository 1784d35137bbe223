#pragma once

// What the item tests share: the document's engine-object-to-item lookup as a map, and a
// document-like engine that adds points, lines and segments by their numbers.

#include <map>

#include "doc/items/item.h"
#include "engine/constraint/constraint_engine.h"

namespace qb {
namespace item_test {

class MapItemLookup : public ktItem::ItemLookup {
  public:
    ktItemWeakRef FindItem(const HBGObject& object) const override {
        const auto found = items_.find(object.get());
        return found == items_.end() ? ktItemWeakRef() : found->second;
    }
    void Add(const HBGObject& object, const ktItemPtr& item) { items_[object.get()] = item; }

  private:
    std::map<gobject*, ktItemWeakRef> items_;
};

// An engine with its namespaces, as a document makes it.
class EngineFigure {
  public:
    EngineFigure() { engine.SetupNamespaces(); }

    HBGObject Point(double x, double y) {
        return engine.AddPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y)), false);
    }
    // The line a x + b y + c = 0.
    HBGObject Line(double a, double b, double c) {
        return engine.AddLine(SymScalar(HBReal(a)), SymScalar(HBReal(b)), SymScalar(HBReal(c)),
                              false);
    }
    HBGObject Segment(const HBGObject& first, const HBGObject& second) {
        return engine.AddSegment(first, second, false);
    }

    constraint_engine engine;
};

}  // namespace item_test
}  // namespace qb
