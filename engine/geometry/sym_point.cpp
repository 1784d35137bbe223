/*
 * Gives a point its own factories, clone and content markup, so that code working through the
 * vector interface gets points back.
 */
#include "engine/geometry/sym_point.h"

namespace qb {

std::unique_ptr<SymExpressionObject> SymPoint::MakeSameKind(
    std::unique_ptr<SymBaseVector> representation) const {
    return std::make_unique<SymPoint>(std::move(representation));
}

std::unique_ptr<SymExpressionObject> SymPoint::MakeSameKindFromComponents(
    const SymScalar& x, const SymScalar& y) const {
    // Passing two scalars selects the Cartesian constructor, so a polar or unit form does not
    // survive here.
    return std::make_unique<SymPoint>(x, y);
}

std::wstring SymPoint::ToMathMLContent(int32_t digits) const {
    return L"<matrix><matrixrow>" + X().Node().ToMathMLContent(digits) +
           Y().Node().ToMathMLContent(digits) + L"</matrixrow></matrix>";
}

std::unique_ptr<SymExpressionObject> SymPoint::Clone() const {
    return std::make_unique<SymPoint>(*this);
}

}  // namespace qb
