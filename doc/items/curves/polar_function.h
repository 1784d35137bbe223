#pragma once

// ktPolarFunction: the curve r(θ) of a polar equation. The engine keeps it as a parametric
// curve (r cos θ, r sin θ), so it draws itself as one; it places its position at the middle
// of its range, where a polar curve is least likely to sit in the pole.

#include <string>

#include "doc/items/curves/parametric_curve.h"

namespace qb {

class ktPolarFunction : public ktParametricCurve {
  public:
    ktPolarFunction(const HBGObject& curve, HBReal domainStart, HBReal domainEnd)
        : ktParametricCurve(curve, domainStart, domainEnd) {}

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    // While the position is held: the cached one. Otherwise the curve's point at the middle
    // of the range; where that has no value, the position search of the function family.
    bool GetPosition(s_point& position) const override;
    std::wstring GetKindName() const override;
    int GetFunctionKind() const override { return kPolarKind; }

    // The radius as entered (for the file), when the engine object is a polar function.
    bool GetRadiusExpression(SymScalar& radius) const;
};

}  // namespace qb
