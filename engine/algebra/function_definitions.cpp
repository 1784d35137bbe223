/*
 * Builds function bodies from a counter and a drawing range: the counter gives two phases, the
 * phases and the range give numeric coefficients, and each coefficient becomes a named variable
 * inside the symbolic body. Sines and cosines of the phases keep the coefficients bounded as the
 * counter grows. The x range needs its maximum above its minimum, since its width is inverted.
 */
#include "engine/algebra/function_definitions.h"

namespace qb {

namespace {

struct ShapeParameters {
    double p;  // n * 1.2
    double q;  // n * 0.7 - 2
};

ShapeParameters ParametersOf(int32_t n) {
    return {static_cast<double>(n) * 1.2, static_cast<double>(n) * 0.7 - 2.0};
}

// The shape constant: a new variable name[subscript] with the value.
SymScalar Constant(const std::wstring& name, const wchar_t* subscript, const HBReal& value) {
    return SymScalar(HBName(name, subscript), value);
}

SymScalar ParameterX() { return SymScalar(HBName(std::wstring(L"X")), HBReal(0.0)); }

}  // namespace

SymFunction MakeSineDefinition(const std::wstring& name, int32_t n, const HBReal& xMin,
                               const HBReal& xMax, const HBReal& yMin, const HBReal& yMax) {
    const ShapeParameters s = ParametersOf(n);
    const HBReal halfY = (yMax - yMin) * HBReal(0.5);
    const HBReal sinQ = HBReal::Sin(HBReal(s.q));
    // The cosine keeps the factor within [0.5, 1]: a y range of 0 to 5 gives an amplitude from
    // 1.25 to 2.5.
    const HBReal a = (HBReal(0.25) * HBReal::Cos(HBReal(s.p)) + HBReal(0.75)) * halfY;
    const HBReal b = (sinQ + HBReal(2.0)) * HBReal::Reciprocal((xMax - xMin) * HBReal(0.25));
    const HBReal c(s.q);
    const HBReal d = sinQ * halfY + (yMax + yMin) * HBReal(0.5);

    // One handle must serve both the body and SymFunctionBody: a second ParameterX() call would
    // build another variable named X.
    const SymScalar x = ParameterX();
    const SymScalar body = Constant(name, L"a", a) *
                               Sin(Constant(name, L"b", b) * x + Constant(name, L"c", c), false) +
                           Constant(name, L"d", d);
    return SymFunction(new SymFunctionBody(body, x));
}

SymFunction MakeBumpDefinition(const std::wstring& name, int32_t n, const HBReal& xMin,
                               const HBReal& xMax, const HBReal& yMin, const HBReal& yMax) {
    const ShapeParameters s = ParametersOf(n);
    const HBReal halfY = (yMax - yMin) * HBReal(0.5);
    const HBReal quarterX = (xMax - xMin) * HBReal(0.25);
    // cos - 1 lies in [-2, 0], so the parabola's vertex falls in the left half of the x range:
    // between -6 and 0 for [-6, 6].
    const HBReal a =
        (HBReal::Cos(HBReal(s.p)) - HBReal(1.0)) * quarterX + (xMax + xMin) * HBReal(0.5);
    const HBReal b = HBReal::Sin(HBReal(s.p)) * halfY + (yMax + yMin) * HBReal(0.5);
    // For [-6, 6] quarterX is 3 and k^2 is 1/12, so the bell falls to exp(-3), about 0.05, at both
    // ends.
    const HBReal k = HBReal(0.5) * HBReal::Reciprocal(HBReal::Sqrt(quarterX));
    const HBReal u = HBReal::Cos(HBReal(s.p * 2.0 - 1.0));
    const HBReal v = HBReal::Sin(HBReal(s.q * 2.0 - 1.0)) * halfY;

    const SymScalar x = ParameterX();
    SymScalar bump =
        Pow(x - Constant(name, L"a", a), SymScalar(2)) / SymScalar(4) + Constant(name, L"b", b);
    if (n % 2 != 0) bump = -bump;
    const SymScalar bell = Exp(-Pow(x * Constant(name, L"k", k), SymScalar(2)));
    const SymScalar body = (bump * bell + Constant(name, L"u", u) * x) + Constant(name, L"v", v);
    return SymFunction(new SymFunctionBody(body, x));
}

SymFunction MakeGenericFunction(const HBName& name, int32_t variant) {
    const SymFunction definition = MakeBumpDefinition(name.GetText(), variant, HBReal(-6.0),
                                                      HBReal(6.0), HBReal(0.0), HBReal(5.0));
    return SymFunction(new SymGenericFunction(name, definition));
}

}  // namespace qb
