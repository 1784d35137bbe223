#pragma once

// ktMidpointConstraint: one point held at the middle of two others, realised by an engine
// midpoint (type 65). The item stores no parents of its own: they are the three objects
// of the engine midpoint (first end, second end, midpoint), turned into items on request.

#include <string>

#include "doc/items/item.h"
#include "engine/graph/hb_gobject.h"

namespace qb {

class ktMidpointConstraint : public ktItem {
  public:
    explicit ktMidpointConstraint(const HBGObject& object) : object_(object) {}

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    int GetCategory() const override;
    // Always three entries: the items of the first end, the second end and the midpoint,
    // each empty when its object has no item (or the engine object is no midpoint).
    void GetParents(ktItemWeakList& parents, const ItemLookup& lookup) const override;
    HBGObject GetEngineObject() const override { return object_; }
    // "midpoint".
    std::wstring GetKindName() const override;
    int GetConstraintKind() const override;

    // The engine midpoint's objects; empty unless the engine object is a midpoint.
    HBGObject GetFirstEnd() const;
    HBGObject GetSecondEnd() const;
    HBGObject GetMidpoint() const;
    // The midpoint of a and b (either order) and, unless m is empty, with m at the middle.
    // False for an empty a or b, or an engine object that is no midpoint.
    bool Matches(const HBGObject& a, const HBGObject& b, const HBGObject& m) const;

  private:
    HBGObject object_;
};

}  // namespace qb
