#pragma once

// ktPolygon: the item of a polygon engine object. Its position and sides are read from the
// engine object by the views and the document writer.

#include <string>
#include <vector>

#include "doc/items/item.h"
#include "engine/numeric/s_region.h"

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

    // The outline the polygon view fills and strokes, emptied first: one point per side
    // (its first vertex), but a side along a curve (an arc of a curve approximation) runs
    // along the curve from its curve point at one end to the other, sampled inside the
    // visible region at the resolution of one device pixel (its world size). Without a
    // valid region or a positive pixel size a curved side gives its first vertex too.
    // Sides the engine removed are left out; an engine object that is no polygon gives
    // no outline.
    void BuildOutline(std::vector<s_point>& out, const s_region& visible, const HBReal& pixelSize) const;

  private:
    HBGObject polygon_;
};

}  // namespace qb
