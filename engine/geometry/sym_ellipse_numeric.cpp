// The two crossings between a symbolic conic and the numeric conic it stands for: the
// numeric conic of the cached values, and a numeric conic's values written into the
// cached values, so that both agree before the next symbolic evaluation. Neither builds
// or changes an expression.

#include <array>

#include "engine/geometry/sym_ellipse.h"

namespace qb {

s_ellipse SymEllipse::ToNumeric() const {
    if (definedByPoints_) {
        return s_ellipse(basePoint_.ToNumericPoint(), axisPoint_.ToNumericPoint(),
                         SecondAxisPoint().ToNumericPoint(), ToNumericConicKind(kind_));
    }
    s_ellipse n(CoefficientA().Value(), CoefficientB().Value(), CoefficientH().Value(),
                CoefficientG().Value(), CoefficientF().Value(), CoefficientC().Value());
    if (flipped_) n.FlipOrientation();
    return n;
}

void SymEllipse::SetNumericValues(const s_ellipse& n, bool matchScale) {
    const s_point centre = n.Center();
    basePoint_.MutableRepresentation().SetNumericValues(centre.x, centre.y);
    const s_point axis = n.AxisEnd();
    axisPoint_.MutableRepresentation().SetNumericValues(axis.x, axis.y);
    HBReal a, b;
    n.SemiAxes(a, b);
    HBReal v = b * b;
    if (kind_ == kSymConicHyperbola) v = -v;
    secondAxisSquare_.SetValue(v);

    std::array<HBReal, 6> values;
    n.GetCoefficients(values[0], values[1], values[2], values[3], values[4], values[5]);
    std::array<SymScalar*, 6> own{&a_, &b_, &h_, &g_, &f_, &c_};
    if (matchScale) {
        // An equation is fixed only up to a factor: keep this conic's own scale.
        const HBReal small(1e-8);
        for (size_t i = 0; i < values.size(); ++i) {
            const HBReal mine = own[i]->Value();
            if (HBReal::Abs(values[i]) < small || HBReal::Abs(mine) < small) continue;
            const HBReal r = mine * HBReal::Reciprocal(values[i]);
            for (HBReal& value : values) value = r * value;
            break;
        }
    }
    for (size_t i = 0; i < values.size(); ++i) own[i]->SetValue(values[i]);
}

}  // namespace qb
