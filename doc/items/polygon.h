#pragma once

// ktPolygon: the item of a polygon engine object. Its position and sides are read from the
// engine object by the views and the document writer.

#include <string>

#include "doc/items/item.h"

namespace qb {

class ktPolygon : public ktItem {
  public:
    explicit ktPolygon(HBGObject polygon);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    int GetCategory() const override;
    HBGObject GetEngineObject() const override;
    // The mean of the positions of its vertices (those the engine removed left out; selected
    // ones count); false for an engine object that is no polygon or a polygon without a
    // vertex.
    bool GetPosition(s_point& position) const override;
    std::wstring GetKindName() const override;

  private:
    HBGObject polygon_;
};

}  // namespace qb
