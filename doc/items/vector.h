#pragma once

// ktVector: a directed segment between two points, the face of an engine vector (type
// code 14). Everything but its ends and its display kind is the segment's; the ends are
// read from the vector object, which knows its start and end points.

#include "doc/items/line_items.h"

namespace qb {

class ktVector : public ktLineSegment {
  public:
    explicit ktVector(HBGObject vector);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    std::wstring GetKindName() const override;
    // The vector object's start and end points; none when the object is not a vector.
    gobject* GetStartPointObject() const override;
    gobject* GetEndPointObject() const override;

    // True when the engine object is a vector with both ends, both handles hold points,
    // and they are its two ends in either order (the search for an equivalent segment).
    bool HasEndPointObjects(const HBGObject& p, const HBGObject& q) const;
};

}  // namespace qb
