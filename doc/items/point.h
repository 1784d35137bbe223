#pragma once

// The item of a free or constructed point of the figure: the face of one engine point
// (type code 6), whose numeric position it reads and never stores.

#include "doc/items/item.h"

namespace qb {

class ktPoint : public ktItem {
  public:
    explicit ktPoint(HBGObject point);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override { return 0; }
    int GetCategory() const override { return 1; }
    HBGObject GetEngineObject() const override { return object_; }
    // The engine point's numeric position; false without one.
    bool GetPosition(s_point& position) const override;
    std::wstring GetKindName() const override;
    // Another point item at exactly the same numeric position (no tolerance).
    bool IsEquivalentTo(const ktItemWeakRef& other) const override;

  private:
    HBGObject object_;
};

}  // namespace qb
