#pragma once

// SymPoint: the symbolic value of a position (kind 5). A SymVector that differs only
// where a point must look like one (its content MathML, its kind) and in the class
// of the copies it makes: simplified, substituted and converted copies of a point are
// points, its AsVector and NumericExpression copies plain vectors.

#include <memory>

#include "engine/geometry/sym_vector.h"

namespace qb {

class SymPoint final : public SymVector {
  public:
    // The vector's representation is cloned (a polar or unit one stays so).
    explicit SymPoint(const SymVector& v) : SymVector(v) {}
    // Cartesian.
    SymPoint(SymScalar x, SymScalar y) : SymVector(std::move(x), std::move(y), false) {}
    // Takes the representation (not null).
    explicit SymPoint(std::unique_ptr<SymBaseVector> representation)
        : SymVector(std::move(representation)) {}
    SymPoint(const SymPoint& other) = default;
    SymPoint& operator=(const SymPoint& other) = default;

    std::unique_ptr<SymExpressionObject> MakeSameKind(
        std::unique_ptr<SymBaseVector> representation) const override;
    std::unique_ptr<SymExpressionObject> MakeSameKindFromComponents(
        const SymScalar& x, const SymScalar& y) const override;

    // A 1 x 2 matrix: <matrix><matrixrow> x y </matrixrow></matrix>.
    std::wstring ToMathMLContent(int32_t digits) const override;
    int32_t Kind() const override { return kSymExpressionPoint; }
    // (x, y) in one bracketed row (engine/geometry/vector_layouts.cpp).
    MUIRef BuildLayout(const LayoutOptions& options) const override;
    std::unique_ptr<SymExpressionObject> Clone() const override;
};

}  // namespace qb
