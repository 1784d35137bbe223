/*
 * Pairs each numeric coordinate or equation edge with an exact value whose components may contain
 * variables. The numeric base is filled from the exact value at construction; after a solve,
 * set_numeric_components writes the new numbers into both, while set_component replaces only an
 * exact part. The coordinate and difference edges offer their components as variables and
 * recompute their numbers in update_variables_done, whereas the line, circle and conic edges hand
 * over the whole equation scalar. measured_component reads the attached geometry, and new_instance
 * creates a plain numeric edge without the exact value.
 */
#include "engine/graph/symbolic/sym_equation_edges.h"

#include "engine/expr/rvalue.h"
#include "engine/expr/sym_scalar_list.h"

namespace qb {
namespace {

// An empty scalar counts as not constant, and the emptiness test must come first because the
// second test goes through the scalar's node.
bool IsConstantScalar(const SymScalar& s) { return !s.IsEmpty() && s->IsConstant(); }

// A list that is too short reads as padded with zeros, so {3} gives the coordinates (3, 0).
HBReal At(const std::vector<HBReal>& values, size_t i) {
    return i < values.size() ? values[i] : HBReal(0.0);
}

// X for any index but 1.
SymScalar VectorComponent(const SymVector& v, int32_t i) { return i == 1 ? v.Y() : v.X(); }

// SetComponents takes both parts, so the one that stays is passed back in. An index other than 0
// or 1 changes nothing, although VectorComponent would answer it with X.
void SetVectorComponent(SymVector& v, int32_t i, const SymScalar& s) {
    if (i == 0) v.SetComponents(s, v.Y());
    if (i == 1) v.SetComponents(v.X(), s);
}

// The components recomputed from the variables' present values; the vector keeps them.
s_vector ReevaluatedNumbers(SymVector& v) {
    SymScalar x = v.X();
    SymScalar y = v.Y();
    // Both parts are re-evaluated before either number is read, so the stored pair and the
    // returned pair come from the same variable values.
    x.Reevaluate();
    y.Reevaluate();
    v.MutableRepresentation().SetNumericValues(x.Value(), y.Value());
    return s_vector(x.Value(), y.Value());
}

}  // namespace

// --- SymCoordinates -------------------------------------------------------------------------

SymCoordinates::SymCoordinates(gobject* point, const SymVector& vector)
    : VectorMeasure(2, point, vector.ToNumeric()), vector_(vector) {}

bool SymCoordinates::any_component_constant() const {
    return IsConstantScalar(vector_.X()) || IsConstantScalar(vector_.Y());
}

bool SymCoordinates::all_components_constant() const {
    return IsConstantScalar(vector_.X()) && IsConstantScalar(vector_.Y());
}

// Keeps the wanted numeric coordinates and the exact vector's numbers equal. The base call is
// qualified because this two-argument overload hides the base function of the same name.
void SymCoordinates::set_coordinates(HBReal x, HBReal y) {
    gcoordinates::set_coordinates(s_vector(x, y));
    vector_.MutableRepresentation().SetNumericValues(x, y);
}

// Only the exact vector changes here; the numeric coordinates follow at the next
// set_numeric_components or update_variables_done.
void SymCoordinates::set_component(int32_t i, const SymScalar& s) {
    SetVectorComponent(vector_, i, s);
}

SymScalar SymCoordinates::component(int32_t i) const { return VectorComponent(vector_, i); }

void SymCoordinates::set_numeric_components(const std::vector<HBReal>& values) {
    set_coordinates(At(values, 0), At(values, 1));
}

// Reads where the point is now, not the wanted coordinates this edge stores.
HBReal SymCoordinates::measured_component(int32_t i) const {
    const s_vector at = first()->as_vector();
    return i == 1 ? at.y : at.x;
}

void SymCoordinates::update_variables_done() {
    gcoordinates::set_coordinates(ReevaluatedNumbers(vector_));
}

// The copy gets the present numbers only, and the second end is ignored because this edge has just
// one.
HBGObject SymCoordinates::new_instance(gobject* firstCopy, gobject*) const {
    return HBGObject(new gcoordinates(firstCopy, coordinates()));
}

// --- SymVectorDifference --------------------------------------------------------------------

SymVectorDifference::SymVectorDifference(gobject* first, gobject* second, const SymVector& vector)
    : VectorMeasure(2, first, second, vector.ToNumeric()), vector_(vector) {}

bool SymVectorDifference::any_component_constant() const {
    return IsConstantScalar(vector_.X()) || IsConstantScalar(vector_.Y());
}

void SymVectorDifference::set_component(int32_t i, const SymScalar& s) {
    SetVectorComponent(vector_, i, s);
}

SymScalar SymVectorDifference::component(int32_t i) const { return VectorComponent(vector_, i); }

void SymVectorDifference::set_numeric_components(const std::vector<HBReal>& values) {
    const HBReal x = At(values, 0);
    const HBReal y = At(values, 1);
    set_difference(s_vector(x, y));
    vector_.MutableRepresentation().SetNumericValues(x, y);
}

HBReal SymVectorDifference::measured_component(int32_t i) const {
    const s_vector d = measure();
    return i == 1 ? d.y : d.x;
}

void SymVectorDifference::update_variables_done() { set_difference(ReevaluatedNumbers(vector_)); }

// Passes the member function for this edge type, so that AcceptSymEdge can route the visitor to
// visit_vector_difference.
void SymVectorDifference::accept(gobjectVisitor& visitor) {
    AcceptSymEdge(*this, visitor, &SymEdgeVisitor::visit_vector_difference);
}

HBGObject SymVectorDifference::new_instance(gobject* firstCopy, gobject* secondCopy) const {
    return HBGObject(new gvector_difference(firstCopy, secondCopy, difference()));
}

// --- SymLineEquation ------------------------------------------------------------------------

SymLineEquation::SymLineEquation(gobject* line, const SymLine& equationLine,
                                 const SymScalar& equation, bool fixedForm)
    : VectorMeasure(3, line, equationLine.ToNumeric()),
      line_(equationLine),
      equation_(equation),
      fixedForm_(fixedForm) {}

bool SymLineEquation::any_coefficient_constant() const {
    // An equation of fixed form answers before its components are looked at, even if some of them
    // are constants.
    if (fixedForm_) return false;
    for (int32_t i = 0; i < count(); ++i) {
        if (IsConstantScalar(component(i))) return true;
    }
    return false;
}

void SymLineEquation::set_component(int32_t i, const SymScalar& s) {
    SymVector normal = line_.Normal();
    switch (i) {
        case 0:
        case 1:
            SetVectorComponent(normal, i, s);
            // The line is rebuilt from a changed copy of its normal, with the old constant carried
            // over; changing the local normal alone would leave line_ as it was.
            line_ = SymLine(normal, line_.Constant());
            break;
        case 2:
            line_ = SymLine(normal, s);
            break;
        default:
            break;
    }
}

SymScalar SymLineEquation::component(int32_t i) const {
    switch (i) {
        case 1:
            return line_.NormalY();
        case 2:
            return line_.Constant();
        default:
            return line_.NormalX();
    }
}

void SymLineEquation::set_numeric_components(const std::vector<HBReal>& values) {
    s_line l(s_vector(At(values, 0), At(values, 1)), At(values, 2));
    // The exact line must take the numbers before Normalize changes l. With values 3, 4, 10, line_
    // receives 3, 4, 10 as they are, and only the numeric edge gets the normalised line.
    line_.SetNumericValues(l);
    l.Normalize();
    set_line(l);
}

HBReal SymLineEquation::measured_component(int32_t i) const {
    const s_line l = first()->as_line();
    switch (i) {
        case 1:
            return l.n.y;
        case 2:
            return l.c;
        default:
            return l.n.x;
    }
}

// The equation goes in as one scalar, not as three separate coefficients.
void SymLineEquation::update_variables(SymScalarList& variables) { variables.Append(equation_); }

HBGObject SymLineEquation::new_instance(gobject* firstCopy, gobject*) const {
    return HBGObject(new gline_equation(firstCopy, as_line()));
}

// --- SymCircleEquation ----------------------------------------------------------------------

SymCircleEquation::SymCircleEquation(gobject* circle, const SymCircle& equationCircle,
                                     const SymScalar& equation)
    : VectorMeasure(3, circle, equationCircle.ToNumeric()),
      circle_(equationCircle),
      equation_(equation) {
    // Coefficients of no real circle from the start: the same numbers as after a solve.
    const SymCircle& c = circle_;
    // An exact circle may lack coefficients, and its numbers are then left as the base constructor
    // set them.
    if (!c.d.IsEmpty() && !c.e.IsEmpty() && !c.f.IsEmpty()) {
        const HBReal cx = c.d.Value() * (HBReal(1.0) / HBReal(-2.0));
        const HBReal cy = c.e.Value() * (HBReal(1.0) / HBReal(-2.0));
        // D = 0, E = 0, F = 1 gives the centre (0, 0) and a squared radius of -1, so the edge
        // starts as not real, with radius 0.
        if (cx * cx + cy * cy - c.f.Value() < HBReal(0.0)) {
            real_ = false;
            set_circle(s_circle(s_point(cx, cy), HBReal(0.0)));
        }
    }
}

bool SymCircleEquation::any_coefficient_constant() const {
    for (int32_t i = 0; i < count(); ++i) {
        if (IsConstantScalar(component(i))) return true;
    }
    return false;
}

void SymCircleEquation::set_component(int32_t i, const SymScalar& s) {
    switch (i) {
        case 0:
            circle_.SetCoefficients(s, circle_.e, circle_.f);
            break;
        case 1:
            circle_.SetCoefficients(circle_.d, s, circle_.f);
            break;
        case 2:
            circle_.SetCoefficients(circle_.d, circle_.e, s);
            break;
        default:
            break;
    }
}

// An index other than 0, 1 or 2 yields the radius, which set_component cannot replace.
SymScalar SymCircleEquation::component(int32_t i) const {
    switch (i) {
        case 0:
            return circle_.d;
        case 1:
            return circle_.e;
        case 2:
            return circle_.f;
        default:
            return circle_.radius;
    }
}

void SymCircleEquation::set_numeric_components(const std::vector<HBReal>& values) {
    // Completing the square gives the centre (-D/2, -E/2). For D = -4, E = -6, F = -3 the centre
    // is (2, 3), q is 4 + 9 + 3 = 16 and the radius is 4.
    const HBReal cx = At(values, 0) * (HBReal(1.0) / HBReal(-2.0));
    const HBReal cy = At(values, 1) * (HBReal(1.0) / HBReal(-2.0));
    const HBReal q = cx * cx + cy * cy - At(values, 2);
    // Coefficients of no real circle keep the centre and give radius 0; the step that
    // reads the edge leaves the circle undefined then.
    real_ = !(q < HBReal(0.0));
    // The root is taken only of a positive q. With q exactly 0 the radius is 0 as well, but real_
    // stays true.
    const HBReal r = q > HBReal(0.0) ? HBReal::Sqrt(q) : HBReal(0.0);
    const s_circle c(s_point(cx, cy), r);
    set_circle(c);
    circle_.centre.MutableRepresentation().SetNumericValues(cx, cy);
    circle_.radius.SetValue(r);
    // The coefficients are stored as solved, not derived back from centre and radius. With D = E =
    // 0 and F = 1 the radius is 0, yet F must remain 1.
    circle_.d.SetValue(At(values, 0));
    circle_.e.SetValue(At(values, 1));
    circle_.f.SetValue(At(values, 2));
}

HBReal SymCircleEquation::measured_component(int32_t i) const {
    const s_circle c = first()->as_circle();
    const s_point centre = c.Center();
    switch (i) {
        case 0:
            return HBReal(-2.0) * centre.x;
        case 1:
            return HBReal(-2.0) * centre.y;
        case 2:
            // The inverse of set_numeric_components: centre (2, 3) with radius 4 gives 4 + 9 - 16
            // = -3 for F.
            return centre.x * centre.x + centre.y * centre.y - c.radius * c.radius;
        default:
            return HBReal(0.0);
    }
}

void SymCircleEquation::update_variables(SymScalarList& variables) { variables.Append(equation_); }

HBGObject SymCircleEquation::new_instance(gobject* firstCopy, gobject*) const {
    return HBGObject(new gcircle_equation(firstCopy, as_circle()));
}

// --- SymEllipseEquation ---------------------------------------------------------------------

SymEllipseEquation::SymEllipseEquation(gobject* conic, const SymEllipse& equationConic,
                                       const SymScalar& equation)
    : VectorMeasure(6, conic, equationConic.ToNumeric()),
      ellipse_(equationConic),
      equation_(equation) {}

bool SymEllipseEquation::any_coefficient_constant() const {
    for (int32_t i = 0; i < count(); ++i) {
        if (IsConstantScalar(component(i))) return true;
    }
    return false;
}

void SymEllipseEquation::set_component(int32_t i, const SymScalar& s) {
    // The index is used directly on a six-element array below, so anything outside 0 to 5 is
    // turned away first.
    if (i < 0 || i > 5) return;
    SymScalar c[6];
    // The conic takes its coefficients only as a full set here, so the other five are read out and
    // written back unchanged.
    ellipse_.GetCoefficients(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5]);
    c[i] = s;
    ellipse_.SetCoefficients(c[0], c[1], c[2], c[3], c[4], c[5]);
}

SymScalar SymEllipseEquation::component(int32_t i) const {
    SymScalar c[6];
    ellipse_.GetCoefficients(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5]);
    // An index out of range falls back to coefficient 0. The scalar may be empty, and Reevaluate
    // is then skipped.
    SymScalar s = c[(i < 0 || i > 5) ? 0 : i];
    if (!s.IsEmpty()) s.Reevaluate();
    return s;
}

void SymEllipseEquation::set_numeric_components(const std::vector<HBReal>& values) {
    const s_ellipse n(At(values, 0), At(values, 1), At(values, 2), At(values, 3), At(values, 4),
                      At(values, 5));
    set_ellipse(n);
    // The numbers are the exact coefficients' own, not a rescaled drawing.
    ellipse_.SetNumericValues(n, false);
}

HBReal SymEllipseEquation::measured_component(int32_t i) const {
    s_ellipse present;
    // The index is tested before the conic is asked for, and present is read only once
    // current_ellipse has reported success.
    if (i < 0 || i > 5 || !current_ellipse(present)) return HBReal(0.0);
    return present.Coefficient(i);
}

void SymEllipseEquation::update_from_results(SymbolicVariableProvider& provider) {
    // The base call must come first, so that the refresh works from the coefficients as they stand
    // after the results are taken over.
    VectorMeasure::update_from_results(provider);
    ellipse_.RefreshFromCoefficients();
}

void SymEllipseEquation::update_variables(SymScalarList& variables) { variables.Append(equation_); }

HBGObject SymEllipseEquation::new_instance(gobject* firstCopy, gobject*) const {
    return HBGObject(new gellipse_equation(firstCopy, ellipse()));
}

}  // namespace qb
