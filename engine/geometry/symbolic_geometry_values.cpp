/*
 * Supplies the two callbacks through which the expression holder makes vectors and points and
 * reads their coordinates, and registers them together with the curve implicitizer.
 */
#include "engine/geometry/symbolic_geometry_values.h"

#include "engine/expr/sym_expression.h"
#include "engine/geometry/sym_parametric_curve.h"
#include "engine/geometry/sym_point.h"

namespace qb {

namespace {

std::unique_ptr<SymExpressionObject> MakeValue(int32_t kind, const SymScalar& x,
                                               const SymScalar& y) {
    switch (kind) {
        case kSymExpressionVector:
            return std::make_unique<SymVector>(x, y, false);
        case kSymExpressionPoint:
            return std::make_unique<SymPoint>(x, y);
        default:
            // Null tells the caller that this factory does not make the kind.
            return nullptr;
    }
}

bool ValueCoordinates(const SymExpressionObject& value, SymScalar& x, SymScalar& y) {
    const auto* vector = dynamic_cast<const SymVector*>(&value);
    // On failure x and y stay as the caller left them.
    if (vector == nullptr) return false;
    x = vector->X();
    y = vector->Y();
    return true;
}

// Registration takes the address of this object, so it needs static storage rather than a local.
const SymGeometryValueFactory kVectorAndPointFactory{&MakeValue, &ValueCoordinates};

}  // namespace

void RegisterSymbolicVectorsAndPoints() {
    RegisterSymGeometryValueFactory(&kVectorAndPointFactory);
    // The implicitize operation of the simplification needs the parametric curves.
    RegisterCurveImplicitizer();
}

}  // namespace qb
