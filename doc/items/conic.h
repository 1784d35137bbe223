#pragma once

// ktConic: an ellipse, hyperbola or parabola of the figure, defined by points: two foci
// and a point on the curve, or (a parabola) a vertex and a focus. It answers where the
// views place what belongs to the conic (position, axes, anchor) and which points define
// it; its answers follow the engine conic's numeric value.
//
// Conic types (GetConicType): 0 ellipse, 1 hyperbola, 2 parabola, 3 and 4 other kinds of
// the numeric conic (a line pair, a conic known only by its coefficients), 5 no numeric
// conic at all.

#include <string>

#include "doc/items/item.h"
#include "engine/numeric/s_ellipse.h"
#include "engine/numeric/s_region.h"

namespace qb {

class gcentral_conic;
class gobject;

class ktConic : public ktItem {
  public:
    static constexpr int kEllipse = 0;
    static constexpr int kHyperbola = 1;
    static constexpr int kParabola = 2;
    static constexpr int kNoConic = 5;

    explicit ktConic(const HBGObject& conic) : object_(conic) {}

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    // 26 ellipse, 28 hyperbola, 27 parabola, 1 (Line) otherwise.
    int GetDisplayKind() const override;
    int GetCategory() const override;
    // Drawn with the curves.
    int GetDrawCategory() const override;
    HBGObject GetEngineObject() const override { return object_; }
    // The centre (ellipse, hyperbola, other kinds 3); a parabola writes the midpoint of its
    // focus and vertex but answers false; nothing for types 4 and 5.
    bool GetPosition(s_point& position) const override;
    // The centre and the two semi-axis vectors; a parabola: the vertex, the axis toward
    // the focus as the second vector and its turn by -90 degrees as the first.
    bool GetAxisPoints(s_point& centre, s_point& first, s_point& second) const override;
    // The anchor once a click set it; else the vertex of a parabola, the centre minus the
    // second semi-axis of an ellipse or hyperbola.
    bool GetAnchorPoint(s_point& anchor) const override;
    std::wstring GetKindName() const override;

    // By the kind of the engine object's numeric conic; 5 without one.
    int GetConicType() const;
    // The type the engine conic itself records (the file stores this one); 5 when the
    // engine object is not a point-defined conic.
    int GetStoredConicType() const;
    // The defining point objects (first and second focus and the point on the curve; a
    // parabola: vertex and focus); null when the engine object is not a point-defined conic.
    gobject* GetFirstDefiningObject() const;
    gobject* GetSecondDefiningObject() const;
    gobject* GetThirdDefiningObject() const;
    // The centre of the numeric conic; (0, 0) without one.
    s_point GetCenterPosition() const;
    s_point GetFirstDefiningPosition() const;
    s_point GetThirdDefiningPosition() const;
    // An ellipse or hyperbola by these three points in this order.
    bool IsDefinedBy(const HBGObject& a, const HBGObject& b, const HBGObject& c) const;
    // A parabola by this focus and this vertex.
    bool IsParabolaDefinedBy(const HBGObject& focus, const HBGObject& vertex) const;
    // The box covered by an ellipse; an empty region for every other type.
    s_region GetFilledRegion() const;

  private:
    const gcentral_conic* CentralConic() const;
    // The numeric conic of the engine object; false without one.
    bool NumericConic(s_ellipse& conic) const;

    HBGObject object_;
};

}  // namespace qb
