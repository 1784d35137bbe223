// ktDoc: the general equation of a curve kind that the document proposes when a line,
// circle or conic is tied to an equation, with fresh coefficient names the user edits
// afterwards (the engine recognises the kind of the edited equation).

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/model/doc.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/nodes/relation_rvalue.h"

#include <vector>

namespace qb {

namespace {

// Curve kinds of an item's curve.
constexpr int kTemplateCircle = 1;
constexpr int kTemplateLine = 2;
constexpr int kTemplateConic = 3;
// The line-equation style written y = m x + b.
constexpr int kSlopeInterceptStyle = 1;
// The display kind whose default line-equation style decides the line template.
constexpr int kCalculationOutputKind = 4;

// The coefficients the engine names as one group, each with its initial value; empty
// when the engine hands out no such group.
std::vector<SymScalar> TemplateCoefficients(constraint_engine& engine, int group, const std::vector<double>& initial) {
    std::vector<HBName> names;
    std::vector<SymScalar> coefficients;
    if (!engine.NextNameGroup(group, names) || names.size() < initial.size()) return coefficients;
    for (std::size_t index = 0; index < initial.size(); ++index)
        coefficients.emplace_back(names[index], HBReal(initial[index]));
    return coefficients;
}

}  // namespace

SymScalar ktDoc::MakeEquationTemplate(int curveKind) {
    constraint_engine* engine = GetEngine();
    if (engine == nullptr) return SymScalar(0);
    const SymScalar x(HBName(L"X"), HBReal(0.0));
    const SymScalar y(HBName(L"Y"), HBReal(0.0));
    const SymScalar two(2);
    const SymScalar zero(0);
    switch (curveKind) {
    case kTemplateCircle: {
        const auto c = TemplateCoefficients(*engine, 7, {0, 0, 0});
        if (c.empty()) break;
        const SymScalar sum = Pow(x, two) + Pow(y, two) + c[0] * x + c[1] * y + c[2];
        return SymScalar(new EqualRValue(sum, zero));
    }
    case kTemplateLine: {
        if (ktDisplayProperties().GetLineEquationStyle(kCalculationOutputKind) == kSlopeInterceptStyle) {
            const auto c = TemplateCoefficients(*engine, 10, {0, 0});
            if (c.empty()) break;
            return SymScalar(new EqualRValue(y, c[0] * x + c[1]));
        }
        const auto c = TemplateCoefficients(*engine, 6, {0, 0, 0});
        if (c.empty()) break;
        return SymScalar(new EqualRValue(c[0] * x + c[1] * y + c[2], zero));
    }
    case kTemplateConic: {
        // a X² + 2c X Y + b Y² + 2d X + 2e Y + f = 0, starting as the unit circle.
        const auto c = TemplateCoefficients(*engine, 8, {1, 1, 0, 0, 0, -1});
        if (c.empty()) break;
        const SymScalar sum = c[0] * Pow(x, two) + two * c[2] * x * y + c[1] * Pow(y, two) + two * c[3] * x +
                              two * c[4] * y + c[5];
        return SymScalar(new EqualRValue(sum, zero));
    }
    default: break;
    }
    return SymScalar(0);
}

}  // namespace qb
