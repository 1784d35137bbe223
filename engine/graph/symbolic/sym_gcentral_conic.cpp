/*
 * Gives a conic its exact parametric geometry and picks the construction step that will place it.
 * Points, tangents and parameters are worked out in the conic's axis frame and turned by the
 * direction (c, s) about its base point; point_at and parameter_of_conic_point must therefore keep
 * the same conventions. The step choice reads the constraint count and the categories of the open
 * edges in list order, and yields a step name. ChooseSymConicStep then either reports that a step
 * exists or builds the one named.
 */
#include "engine/graph/symbolic/sym_gcentral_conic.h"

#include <array>
#include <cstring>

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/construct/construction.h"
#include "engine/construct/sym_conic_constructions.h"
#include "engine/construct/sym_transform_construction_steps.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/geometry/sym_vector_arithmetic.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/graph_type_codes.h"

namespace qb {

// --- SymGBasicEllipse -------------------------------------------------------------------

SymGBasicEllipse::SymGBasicEllipse(SymGeometricSolver* solver)
    : SymGCurve(solver), value_(solver) {}

void SymGBasicEllipse::shape_parameters(SymScalar& a, SymScalar& b, SymScalar& c,
                                        SymScalar& s) const {
    value_.AxesAndDirection(&a, &b, &c, &s);
}

SymPoint SymGBasicEllipse::point_at(const SymScalar& t) const {
    const int32_t kind = value_.Kind();
    // A conic of another kind has no parametrisation here, and its point is the origin of the
    // plane.
    if (kind != kSymConicEllipse && kind != kSymConicHyperbola && kind != kSymConicParabola) {
        return SymPoint(SymScalar(0), SymScalar(0));
    }
    SymScalar a, b, c, s;
    shape_parameters(a, b, c, s);
    const SymPoint origin = value_.BasePoint();
    if (kind == kSymConicParabola) {
        // With a = 1 and t = 2 the local point is u = 4, v = 4, which satisfies v^2 = 4au. The
        // offset v runs along (s, -c), unlike in the other two kinds, and t = 0 gives the base
        // point, the vertex.
        const SymScalar u = a * t * t;
        const SymScalar v = SymScalar(2) * a * t;
        return SymPoint(u * c + v * s + origin.X(), u * s - v * c + origin.Y());
    }
    const SymScalar cosine = Cos(t, false);
    const SymScalar sine = Sin(t, false);
    // For a hyperbola u = a / cos t and v = b tan t, so (u/a)^2 - (v/b)^2 = 1. The sign of cos t
    // selects the branch, and t must stay away from the zeros of the cosine.
    const SymScalar u = kind == kSymConicEllipse ? a * cosine : a / cosine;
    const SymScalar v = kind == kSymConicEllipse ? b * sine : b * sine / cosine;
    return SymPoint(u * c - v * s + origin.X(), u * s + v * c + origin.Y());
}

// The normal is the gradient of the conic's equation at the point, so the line is a tangent only
// when the point lies on the curve. The parameter argument is not used.
SymLine SymGBasicEllipse::tangent_through(const SymPoint& point, const SymScalar&) const {
    const SymScalar x = point.X();
    const SymScalar y = point.Y();
    const int32_t kind = value_.Kind();
    if (value_.DefinedByPoints() && (kind == kSymConicEllipse || kind == kSymConicHyperbola)) {
        // The equation g u^2 + f v^2 = 1 in the axis frame (f negative for a hyperbola),
        // multiplied out: A x^2 + B xy + C y^2 + D x + E y + F.
        SymScalar a, b, h, l;
        shape_parameters(a, b, h, l);
        const SymScalar g = Reciprocal(a * a);
        const SymScalar f = kind == kSymConicEllipse ? Reciprocal(b * b) : -Reciprocal(b * b);
        const SymPoint centre = value_.BasePoint();
        // (p, q) is the centre turned into the axis frame, so that u = h x + l y - p and v = h y -
        // l x - q. Squaring these gives the coefficients below; F is not computed because the
        // gradient drops it.
        const SymScalar p = h * centre.X() + l * centre.Y();
        const SymScalar q = h * centre.Y() - l * centre.X();
        const SymScalar A = g * h * h + f * l * l;
        const SymScalar C = f * h * h + g * l * l;
        const SymScalar B = SymScalar(2) * (g - f) * h * l;
        const SymScalar D = SymScalar(-2) * (g * p * h - f * q * l);
        const SymScalar E = SymScalar(-2) * (g * p * l + f * q * h);
        // For a = 2, b = 1, axis along x and centre (0, 0), A is 1/4 and C is 1; at the point (2,
        // 0) the normal is (1, 0), which gives the line x = 2.
        const SymVector normal(SymScalar(2) * A * x + B * y + D, B * x + SymScalar(2) * C * y + E,
                               false);
        return SymLine(normal, SymVector(point));
    }
    // The stored coefficients: a x^2 + 2b xy + c y^2 + 2d x + 2e y + f, that is
    // (A, H, B, G, F, C) in the conic's own letters; half the gradient.
    const SymVector normal(
        value_.CoefficientA() * x + value_.CoefficientH() * y + value_.CoefficientG(),
        value_.CoefficientH() * x + value_.CoefficientB() * y + value_.CoefficientF(), false);
    // Half the gradient is enough, since a common factor in the normal does not change the line
    // through the point.
    return SymLine(normal, SymVector(point));
}

// Both paths succeed. The exact one returns the conic's own equation, and the other builds a
// temporary conic from the present numeric coefficients and takes its equation.
bool SymGBasicEllipse::implicit_equation(SymScalar& out, bool exact) const {
    if (exact) {
        out = value_.Equation();
        return true;
    }
    // The numeric storage order c0 .. c5 (x^2, y^2, xy, x, y, 1; halved mixed and linear
    // terms) is the exact conic's order A, B, H, G, F, C.
    const s_ellipse numeric = numeric_conic_value();
    const SymEllipse general(solver(), SymScalar(numeric.coef[0]), SymScalar(numeric.coef[1]),
                             SymScalar(numeric.coef[2]), SymScalar(numeric.coef[3]),
                             SymScalar(numeric.coef[4]), SymScalar(numeric.coef[5]));
    out = general.Equation();
    return true;
}

SymScalar SymGBasicEllipse::parameter_of_point(const gobject& point) const {
    // In an evaluation the provider answers, so that an animation of the point wins.
    if (solver()) return SymGCurve::parameter_of_point(point);
    const SymBasicGeomObj* part = SymBasicGeomObjOf(const_cast<gobject*>(&point));
    // A point without a symbolic part has no exact position to invert, so the base class answers
    // for it.
    if (!part) return SymGCurve::parameter_of_point(point);
    return parameter_of_conic_point(part->to_point());
}

// Inverts point_at: the offset from the base point is turned back into the axis frame, then solved
// for t according to the kind.
SymScalar SymGBasicEllipse::parameter_of_conic_point(const SymPoint& point) const {
    SymScalar a, b, c, s;
    shape_parameters(a, b, c, s);
    const SymPoint origin = value_.BasePoint();
    const SymScalar wx = point.X() - origin.X();
    const SymScalar wy = point.Y() - origin.Y();
    switch (value_.Kind()) {
        case kSymConicEllipse: {
            const SymScalar u = c * wx + s * wy;
            const SymScalar v = c * wy - s * wx;
            SymScalar t = ATan2(v / b, u / a);
            // ATan2 may return a negative angle, and one full turn moves it into the range from 0
            // up to 2 pi. The point at u = 0, v = -b gives -pi/2 and becomes 3 pi/2. The sign is
            // decided on the number, while the sum stays exact.
            if (t.Value() < HBReal(0.0)) t = t + SymScalar(2) * PiConstant();
            return t;
        }
        case kSymConicHyperbola: {
            const SymScalar u = c * wx + s * wy;
            const SymScalar v = c * wy - s * wx;
            // The two arguments are sin t = (v/b) / (u/a) and cos t = a/u, so the quadrant keeps
            // the branch. The result is not shifted and can be negative.
            return ATan2((v * a) / (u * b), a / u);
        }
        case kSymConicParabola: {
            // The signed offset from the axis along (s, -c), the direction point_at
            // uses, so that the parameter keeps the point's side.
            SymbolicVariableProvider* variables = value_.VariableProvider();
            SymScalar p = a;
            SymScalar h = s * wx - c * wy;
            // The intermediates stand in for p and h only when the conic has a provider; without
            // one the quotient is built from the plain expressions.
            if (variables) {
                p = variables->MakeIntermediateD(p, 0);
                h = variables->MakeIntermediateD(h, 0);
            }
            // Since v = 2at in point_at, t is h / 2p. For a = 1, c = 1, s = 0 and the offset (4,
            // -4), h is 4 and t is 2 again.
            return h / (SymScalar(2) * p);
        }
        default:
            return SymScalar(0);
    }
}

// --- SymGCentralConic -------------------------------------------------------------------

SymGCentralConic::SymGCentralConic(SymGeometricSolver* solver, gobject* firstFocus,
                                   gobject* secondFocus, gobject* pointOnCurve, int32_t kind)
    : gcentral_conic(firstFocus, secondFocus, pointOnCurve, kind), SymGBasicEllipse(solver) {}

SymGCentralConic::SymGCentralConic(SymGeometricSolver* solver, gobject* focus, gobject* vertexPoint)
    : gcentral_conic(focus, vertexPoint), SymGBasicEllipse(solver) {}

bool SymGCentralConic::choose_construction(std::unique_ptr<construction>& out, bool create) {
    return ChooseSymConicStep(*this, out, create);
}

void SymGCentralConic::set_symbolic_conic(const SymEllipse& conic) { set_symbolic_value(conic); }

HBGObject SymGCentralConic::new_conic(gobject* first, gobject* second, gobject* third) const {
    // The two-point constructor expects the focus before the vertex point, so for a parabola the
    // ends are passed in reverse and the third is dropped.
    if (is_parabola()) return HBGObject(new SymGCentralConic(solver(), second, first));
    return HBGObject(new SymGCentralConic(solver(), first, second, third, kind()));
}

int32_t SymGCentralConic::owner_type_code() const { return type_code(); }

s_ellipse SymGCentralConic::numeric_conic_value() const { return value(); }

// --- The symbolic choice ----------------------------------------------------------------

namespace {

// These codes are compared with the same planning categories as the gcategory names, so they must
// stay distinct from those.
constexpr int32_t kEllipseCentre = 22;
constexpr int32_t kEllipseAxis = 23;

// The open edges after a leading image edge, with their categories (-1 when absent).
struct sym_open_edges {
    std::array<edge*, 6> e{};
    std::array<int32_t, 6> category{-1, -1, -1, -1, -1, -1};
    edge* skipped = nullptr;

    explicit sym_open_edges(vertex& conic) {
        const auto* list = conic.incident_edges();
        // Without an edge list the slots stay null with category -1, which matches none of the
        // category tests in ChooseName.
        if (!list) return;
        size_t n = 0;
        for (gobject* object : list->unconstructed()) {
            // The cast is unchecked and relies on the unconstructed list of a vertex holding edges
            // only.
            auto* open = static_cast<edge*>(object);
            // Only an image edge met before any recorded edge is set aside, and only one; a later
            // image edge takes a slot like the others.
            if (n == 0 && !skipped && object->planning_category() == gcategory::kImage) {
                skipped = open;
                continue;
            }
            if (n == e.size()) break;
            e[n] = open;
            category[n] = object->planning_category();
            ++n;
        }
    }
    // p(i) for i = 1 .. 5.
    edge* p(int i) const { return e[i - 1]; }
    // The index starts at 1 and is not range-checked.
    int32_t cat(int i) const { return category[i - 1]; }
};

// Patterns are matched by position, so the order of the open edges matters. An empty name means
// that no step fits; null_construction is a real choice and counts as a success.
const char* ChooseName(SymGCentralConic& conic) {
    const sym_open_edges open(conic);
    const bool fixed = conic.has_pin(gpin::kFixed | gpin::kPinned);
    gobject* self = &conic;
    // Detects a curve point that is also the focus; such pairs are refused below. A missing edge
    // never counts as the same.
    auto leads_to_same = [self](edge* a, edge* b) {
        return a && b && a->other_end(self) == b->other_end(self);
    };
    using namespace gcategory;
    // The count is not the number of edges: two focus edges are matched under 4, and a single
    // equation edge under 5.
    switch (conic.constraint_count()) {
        case 0:
            return "SymNullConicConstruction";
        case 1:
            if (fixed) return "";
            if (open.cat(1) == kEllipseAxis) return "SymConstructEllipseAx";
            if (open.cat(1) == kOnCurve) return "SymConstructCentralConicOncurve";
            return "";
        case 2:
            // Among the counts 1 to 5, a fixed or pinned conic gets a step only here, and it is
            // the null step.
            if (fixed) return "null_construction";
            if (open.cat(1) == kEllipseCentre) return "SymConstructEllipseC";
            if (open.cat(1) == kEllipseAxis && open.cat(2) == kEllipseTangency) {
                return "SymConstructEllipseAxT";
            }
            // This needs the dependency to be the sole open edge and the conic to be its first
            // end.
            if (open.cat(1) == kDependency && !open.p(2) && open.p(1)->first() == self) {
                return "null_construction";
            }
            if (open.cat(1) == kImage && !open.p(2)) return "SymConstructTransformationImage";
            if (open.cat(1) == kConicFocus) return "SymConstructCentralConicFocus";
            if (open.cat(1) == kOnCurve && open.cat(2) == kOnCurve) {
                return "SymConstructCentralConicOncurve2";
            }
            return "";
        case 3:
            if (fixed || !open.p(2)) return "";
            if (open.p(3) && open.cat(1) == kOnCurve && open.cat(2) == kOnCurve &&
                open.cat(3) == kOnCurve) {
                return "SymConstructCentralConicOncurve3";
            }
            // Exactly two open edges are required, with the curve point ahead of the focus.
            if (!open.p(3) && open.cat(1) == kOnCurve && open.cat(2) == kConicFocus &&
                !leads_to_same(open.p(1), open.p(2))) {
                return "SymConstructCentralConicOncurveFocus";
            }
            return "";
        case 4:
            if (fixed || !open.p(2)) return "";
            if (open.p(4) && open.cat(1) == kOnCurve && open.cat(2) == kOnCurve &&
                open.cat(3) == kOnCurve && open.cat(4) == kOnCurve) {
                return "SymConstructCentralConicOncurve4";
            }
            if (!open.p(3) && open.cat(1) == kConicFocus && open.cat(2) == kConicFocus) {
                return "SymConstructCentralConicFocusFocus";
            }
            return "";
        case 5:
            if (fixed || !open.p(1)) return "";
            // Two foci and a curve point do not suit a parabola, so its kind is excluded, and
            // neither focus may be the curve point itself.
            if (open.p(3) && open.cat(1) == kOnCurve && open.cat(2) == kConicFocus &&
                open.cat(3) == kConicFocus && conic.symbolic_value().Kind() != kSymConicParabola &&
                !leads_to_same(open.p(2), open.p(1)) && !leads_to_same(open.p(3), open.p(1))) {
                return "SymConstructCentralConicOncurveFocusFocus";
            }
            if (open.p(5) && open.cat(1) == kOnCurve && open.cat(2) == kOnCurve &&
                open.cat(3) == kOnCurve && open.cat(4) == kOnCurve && open.cat(5) == kOnCurve) {
                return "SymConstructCentralConicOncurve5";
            }
            if (!open.p(2) && open.cat(1) == kEquation) return "SymConstructConicEquation";
            return "";
        default:
            return "";
    }
}

}  // namespace

const char* SymConicStepName(SymGCentralConic& conic) { return ChooseName(conic); }

bool ChooseSymConicStep(SymGCentralConic& conic, std::unique_ptr<construction>& out, bool create) {
    const char* name = ChooseName(conic);
    // With create false this is a pure query: it answers whether a step exists and leaves out
    // untouched.
    if (name[0] == '\0') return false;
    if (!create) return true;
    if (std::strcmp(name, "SymNullConicConstruction") == 0) {
        out = std::make_unique<SymNullConicConstruction>(&conic, conic.solver());
        return true;
    }
    if (std::strcmp(name, "null_construction") == 0) {
        out = std::make_unique<null_construction>(&conic);
        return true;
    }
    // The edges are read afresh, so the conic's open edges must not change between choosing the
    // name and this point.
    const sym_open_edges open(conic);
    if (std::strcmp(name, "SymConstructTransformationImage") == 0) {
        out = MakeSymTransformationImage(conic.solver(), &conic, open.p(1));
        return true;
    }
    // Slots without an edge are passed as null, and the image edge set aside earlier travels
    // separately.
    out = MakeSymConicStep(name, conic, {open.p(1), open.p(2), open.p(3), open.p(4), open.p(5)},
                           open.skipped);
    // A name was already chosen, so failing to build its step is raised as an error and not
    // reported as false, which would mean that no step fits.
    if (!out) throw NotImplementedError(name);
    return true;
}

}  // namespace qb
