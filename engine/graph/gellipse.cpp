/*
 * Implements conic curves as objects of a figure: gellipse simply holds a numeric conic, while
 * gcentral_conic derives it from other objects. Curve queries work on the stored value:
 * nearest_point projects, project_point adds the parameter, and curvature_circle_at builds on that
 * parameter. In the derived conic the definers decide, so refreshing, copying and imaging handle
 * them first and rebuild the value through conic_through. Its edges stay null until link makes
 * them, and unlink drops them again. The two range functions at the end bound the parameters of a
 * standard curve that a view can show.
 */
#include "engine/graph/gellipse.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/construct/conic_constructions.h"
#include "engine/construct/construction.h"
#include "engine/graph/basic_value_evaluation.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/construction_choice.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/graph_engine_services.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"
#include "engine/graph/transform_source.h"
#include "engine/numeric/central_conic_constructions.h"
#include "engine/numeric/s_region.h"
#include "engine/numeric/solve_linear_with_quadric.h"
#include "engine/numeric/transform.h"

namespace qb {
namespace {

// Applies to coefficients already scaled so that the largest magnitude is 1, so it is a relative
// tolerance on the equation and not a distance in the figure.
constexpr double kSameValueTolerance = 0.001;
// The "on-curve" mark of a conic's own on-curve edge.
constexpr int32_t kConicOnCurveMode = 99;

// The range test relies on the conic and circle type codes being contiguous, with kEllipse the
// lowest and kCircle the highest.
bool IsConicType(int32_t typeCode) {
    return typeCode >= gtype::kEllipse && typeCode <= gtype::kCircle;
}

// The conic of another conic or circle object (type codes 2 to 5).
bool ConicOf(const gobject& object, s_ellipse& out) {
    // An object that can state its own conic is asked first; the circle conversion is the fallback
    // for the two circle types. On false, out carries no usable conic.
    if (object.numeric_conic(out)) return true;
    if (object.type_code() == gtype::kBasicCircle || object.type_code() == gtype::kCircle) {
        out = CircleAsConic(object.as_circle());
        return true;
    }
    return false;
}

// The six coefficients in a scale-free form: signs normalised, divided by the largest
// magnitude. Equal curves whose equations differ by a factor give equal forms.
std::array<HBReal, 6> ScaleFreeCoefficients(const s_ellipse& conic) {
    // For example (1, 1, 0, 0, 0, -4) and (2, 2, 0, 0, 0, -8) both describe the circle of radius
    // 2, and both end as 0.25, 0.25, 0, 0, 0, 1 in magnitude.
    std::array<HBReal, 6> c;
    conic.GetNormalizedCoefficients(c[0], c[1], c[2], c[3], c[4], c[5]);
    HBReal largest(0.0);
    for (const HBReal& v : c) largest = std::max(largest, HBReal::Abs(v));
    // An all-zero equation is left as it is, since dividing by its largest magnitude would give
    // NaN.
    if (largest > HBReal(0.0)) {
        for (HBReal& v : c) v = v / largest;
    }
    return c;
}

bool SameCurve(const s_ellipse& a, const s_ellipse& b) {
    const auto ca = ScaleFreeCoefficients(a);
    const auto cb = ScaleFreeCoefficients(b);
    for (int i = 0; i < 6; ++i) {
        // Overflowed or undefined coefficients never count as equal, not even to themselves.
        if (!ca[i].IsFinite() || !cb[i].IsFinite()) return false;
        if (!(HBReal::Abs(ca[i] - cb[i]) <= HBReal(kSameValueTolerance))) return false;
    }
    return true;
}

// The derivatives of the standard curve of the kind at t (s_ellipse::PointAtParameter's
// parametrisation before the frame map).
void StandardDerivatives(ConicKind kind, HBReal t, s_vector& first, s_vector& second) {
    const HBReal c = HBReal::Cos(t);
    const HBReal s = HBReal::Sin(t);
    switch (kind) {
        case ConicKind::Ellipse:  // (cos t, sin t)
            first = s_vector(HBReal::Negate(s), c);
            second = s_vector(HBReal::Negate(c), HBReal::Negate(s));
            return;
        case ConicKind::Hyperbola: {  // (1 / cos t, tan t)
            const HBReal sec = HBReal::Reciprocal(c);
            const HBReal tan = s * sec;
            first = s_vector(sec * tan, sec * sec);
            second = s_vector(sec * (tan * tan + sec * sec), HBReal(2.0) * sec * sec * tan);
            return;
        }
        default:  // Parabola: (t / 2, t^2 / 4)
            first = s_vector(HBReal(0.5), t * HBReal(0.5));
            second = s_vector(HBReal(0.0), HBReal(0.5));
            return;
    }
}

// The extreme coordinates of a conic along the line where the equation's derivative by
// the other coordinate vanishes: false unless the line meets the conic twice.
bool ExtremePoints(const quadratic_form& form, HBReal a, HBReal b, HBReal c, s_point& p1,
                   s_point& p2) {
    int status = 0;
    const int count = IntersectConicWithLine(form, a, b, c, p1, p2, status);
    return status == 0 && count == 2;
}

// The bounding box of the four corners of the view mapped by the map.
s_region MappedBox(const s_region& view, const transform& map) {
    const std::array<s_point, 4> corners = {
        s_point(view.left, view.bottom), s_point(view.right, view.bottom),
        s_point(view.right, view.top), s_point(view.left, view.top)};
    const s_point first = transform::ApplyToPoint(map, corners[0]);
    HBReal xmin = first.x, xmax = first.x, ymin = first.y, ymax = first.y;
    for (const s_point& corner : corners) {
        const s_point p = transform::ApplyToPoint(map, corner);
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    return s_region(xmin, ymin, xmax, ymax);
}

}  // namespace

// --- gellipse ---------------------------------------------------------------------------

gellipse::gellipse() = default;

gellipse::gellipse(const s_ellipse& value) : value_(value) {}

// Both flags are raised together with the value, so a conic that was undefined before becomes
// usable again; use store_value where the flags must stay as they are.
void gellipse::set_conic_value(const s_ellipse& value) {
    value_ = value;
    set_flag2(gflag2::kExists, true);
    set_flag(gflag::kDefined, true);
}

bool gellipse::is_proper_curve() const noexcept {
    return value_.kind == ConicKind::Ellipse || value_.kind == ConicKind::Hyperbola ||
           value_.kind == ConicKind::Parabola;
}

int32_t gellipse::type_code() const { return gtype::kEllipse; }

void gellipse::move_by(const s_vector& offset) {
    value_.Translate(offset);
    // bounding_box and tangent_line_at read the equation's coefficients, so these have to follow
    // the move.
    value_.UpdateCoefficients();
}

int32_t gellipse::ce_type() const { return gcategory::kConic; }

void gellipse::save_state() {
    saved_ = value_;
    save_flag_words();
}

// Exchanges instead of restoring: the current state becomes the saved one, so a second call brings
// it back. Value and flag words must be swapped together, as save_state stored them together.
int32_t gellipse::swap_saved_state() {
    std::swap(value_, saved_);
    swap_saved_flags();
    return 0;
}

// Shared with gcentral_conic, whose copies differ only in how the new object is built. Recording
// the memoised copy is what lets a later copy_into return the same object instead of a duplicate.
gobject* gellipse::adopt_copy(gob_list& target, const HBGObject& copy) {
    copy->set_flag_word(flag_word());
    copy->set_status_word(status_word());
    copy->set_second_flag_word(second_flag_word());
    copy->set_pin_word(pin_word());
    target.append(copy.get());
    set_memoised_copy(copy.get());
    return copy.get();
}

gobject* gellipse::copy_into(gob_list& target) {
    if (memoised_copy()) return memoised_copy();
    return adopt_copy(target, HBGObject(new gellipse(value_)));
}

bool gellipse::choose_construction(std::unique_ptr<construction>& out, bool create) {
    return ChooseConicStep(*this, out, create);
}

void gellipse::apply_transform(const transform& t) {
    // ApplyTransform classifies the mapped equation again and leaves kind 4 when it
    // describes no conic.
    value_.ApplyTransform(t);
}

gobject* gellipse::make_image(GraphEngineServices& engine, gobject& transformObject,
                              HBObjectCreationHandler* handler) {
    // The check comes before anything is created, so an object without a numeric transform leaves
    // the engine unchanged.
    const transform* t = NumericTransformOf(transformObject);
    if (!t) return nullptr;
    HBGObject image(new gellipse(TransformConic(*t, value_)));
    image->copy_flags_from(*this);
    engine.AddObject(image.get());
    engine.AddImageEdges(&transformObject, this, image.get(), 2);
    // The handler is told last, when the image already has its flags and edges.
    if (handler) handler->Created(HBGObject(this), image);
    return image.get();
}

// Reads this conic's value and writes only to the target; a target that is not a conic is left
// untouched.
void gellipse::transform_into(gobject& target, const transform& t, bool useInverse, int32_t) const {
    gellipse* conic = AsConic(&target);
    if (!conic) return;
    conic->set_conic_value(TransformConic(useInverse ? t.Inverse() : t, value_));
}

bool gellipse::bounding_box(s_region& out) const {
    // Only an ellipse is bounded: the quadratic part is definite.
    const HBReal c0 = value_.Coefficient(0);
    const HBReal c1 = value_.Coefficient(1);
    const HBReal c2 = value_.Coefficient(2);
    // With c2 as half the xy coefficient, this determinant is positive for ellipses, zero for
    // parabolas and negative for hyperbolas. An equation that passes but has no real points is
    // turned away by ExtremePoints.
    if (!(c0 * c1 - c2 * c2 > HBReal(0.0))) return false;
    const quadratic_form form = value_.QuadraticForm();
    // For x^2/4 + y^2 = 1 the coefficients are (0.25, 1, 0, 0, 0, -1). The first line is y = 0 and
    // meets the curve at x = -2 and 2; the second is x = 0 and meets it at y = -1 and 1. The box
    // is thus 4 wide and 2 high.
    s_point x1, x2, y1, y2;
    // Vertical tangents: d/dy = c2 x + c1 y + c4 = 0; horizontal: c0 x + c2 y + c3 = 0.
    if (!ExtremePoints(form, c2, c1, value_.Coefficient(4), x1, x2)) return false;
    if (!ExtremePoints(form, c0, c2, value_.Coefficient(3), y1, y2)) return false;
    out = s_region(s_point(x1.x, y1.y), s_point(x2.x, y2.y));
    return true;
}

bool gellipse::intersects_region(const s_region& region) const {
    return region.IntersectsConic(value_);
}

bool gellipse::same_value_as(const gobject& other) const {
    if (!IsConicType(other.type_code())) return false;
    s_ellipse conic;
    return ConicOf(other, conic) && SameCurve(value_, conic);
}

// Replaces the value but not the flags, and does nothing when the other object yields no conic.
void gellipse::copy_value_from(const gobject& other) {
    if (!IsConicType(other.type_code())) return;
    s_ellipse conic;
    if (ConicOf(other, conic)) value_ = conic;
}

bool gellipse::same_category_and_free(const gobject& other) const {
    return IsConicType(other.type_code());
}

s_point gellipse::point_at_parameter(HBReal parameter) const {
    return value_.PointAtParameter(parameter);
}

void gellipse::project_point(s_point& foot, const s_point& point, HBReal& parameter) const {
    foot = nearest_point(point);
    // For a line pair or an unclassified conic only the foot is set; the parameter keeps the
    // caller's value. The check also ensures that the default case below is reached by parabolas
    // alone.
    if (!is_proper_curve()) return;
    // The parameter of the foot in the standard curve of the kind.
    const s_point q = transform::ApplyToPoint(value_.FrameTransform().Inverse(), foot);
    switch (value_.kind) {
        case ConicKind::Ellipse:
            parameter = HBReal::NormalizeAngle(HBReal::Atan2(q.y, q.x));
            return;
        case ConicKind::Hyperbola: {
            // (1 / cos t, tan t): cos t = 1 / X, sin t = Y / X.
            const HBReal inverse = HBReal::Reciprocal(q.x);
            // Keeping the sign of 1 / X picks the right branch. For X = -2, Y = 1.732 the call is
            // Atan2(-0.866, -0.5), so t is -120 degrees, and 1 / cos t = -2, tan t = 1.732 lead
            // back to the same point.
            parameter = HBReal::Atan2(q.y * inverse, inverse);
            return;
        }
        default: {  // Parabola (t / 2, t^2 / 4).
            const s_vector w = value_.point2 - value_.point1;
            // X is t / 2, so t is 2X. When the two points that shape the parabola lie closer than
            // 1e-4 (the square is compared), the frame gives no usable X and the parameter is set
            // to 0.
            parameter = Dot(w, w) < HBReal(1e-8) ? HBReal(0.0) : HBReal(2.0) * q.x;
            return;
        }
    }
}

bool gellipse::numeric_conic(s_ellipse& out) const {
    out = value_;
    return true;
}

s_point gellipse::nearest_point(const s_point& point) const {
    return value_.ProjectOntoCurve(point);
}

// The point need not lie on the curve: it is projected first and the tangent is taken at its foot.
// On the unit circle, (3, 0) projects to (1, 0), the normal is (1, 0) and the constant -1, which
// is the line x = 1.
s_line gellipse::tangent_line_at(const s_point& point, HBReal) const {
    const s_point q = nearest_point(point);
    // The gradient of the equation, halved: (c0 x + c2 y + c3, c2 x + c1 y + c4).
    const auto& c = value_.coef;
    s_vector normal(c[0] * q.x + c[2] * q.y + c[3], c[2] * q.x + c[1] * q.y + c[4]);
    // The gradient vanishes at a singular point, such as the crossing of a line pair, and
    // normalising it there would divide by zero.
    if (normal.Length() < HBReal(1e-12)) {
        normal = s_vector(HBReal(1.0), HBReal(0.0));
    } else {
        normal.Normalize();
    }
    s_line line;
    line.n = normal;
    // The constant is chosen so that n . p + c is zero at the foot, which puts the foot on the
    // line.
    line.c = HBReal::Negate(Dot(normal, q));
    return line;
}

// For the ellipse with semi-axes 2 and 1 at (2, 0), t is 0, r' = (0, 1) and r'' = (-2, 0). The
// cross product is 2 and the squared speed 1, so k = 0.5, the centre is (1.5, 0) and the radius
// 0.5.
s_circle gellipse::curvature_circle_at(const s_point& point, bool& failed) const {
    failed = false;
    HBReal a, b;
    value_.SemiAxes(a, b);
    const bool parabola = value_.kind == ConicKind::Parabola;
    // For a parabola only the first semi-axis is tested; the second is ignored.
    if (!is_proper_curve() || HBReal::Abs(a) < HBReal(1e-8) ||
        (!parabola && HBReal::Abs(b) < HBReal(1e-8))) {
        failed = true;
        // A placeholder unit circle; callers must look at failed before using the result.
        return s_circle(HBReal(0.0), HBReal(0.0), HBReal(1.0));
    }
    s_point foot;
    HBReal t(0.0);
    project_point(foot, point, t);
    // r' and r'' of the curve: the frame's linear part applied to the standard ones.
    s_vector d1, d2;
    StandardDerivatives(value_.kind, t, d1, d2);
    const transform frame = value_.FrameTransform();
    d1 = transform::ApplyToVector(frame, d1);
    d2 = transform::ApplyToVector(frame, d2);
    const HBReal cross = Cross(d1, d2);
    const HBReal speed2 = Dot(d1, d1);
    // Guards the division below. Near the ends of a hyperbola's branch cos t tends to zero and the
    // derivatives can overflow, while a vanishing cross product would mean an infinite radius.
    if (!cross.IsFinite() || !speed2.IsFinite() || IsNearlyZero(cross) || IsNearlyZero(speed2)) {
        failed = true;
        return s_circle(HBReal(0.0), HBReal(0.0), HBReal(1.0));
    }
    // The centre lies along the left normal of r' at |r'|^2 / (r' x r'').
    const HBReal k = speed2 / cross;
    const s_point on = point_at_parameter(t);
    const s_point centre(on + k * s_vector(HBReal::Negate(d1.y), d1.x));
    // k carries the sign of the turning direction, which puts the centre on the concave side; the
    // radius needs its magnitude. Their product is |r'|^3 / |r' x r''|.
    return s_circle(centre, HBReal::Abs(k) * HBReal::Sqrt(speed2));
}

// --- gcentral_conic ---------------------------------------------------------------------

gcentral_conic::gcentral_conic(gobject* firstFocus, gobject* secondFocus, gobject* pointOnCurve,
                               int32_t kind)
    : first_(firstFocus), second_(secondFocus), third_(pointOnCurve), kind_(kind) {
    // All three definers must be non-null, since their positions are read at once. No edges exist
    // yet; link makes them.
    store_value(conic_through(first_->as_point(), second_->as_point(), third_->as_point(), kind));
    set_flag2(gflag2::kExists, true);
    set_flag(gflag::kDefined, true);
}

// The arguments come focus first, but the vertex is stored as the first definer. Storing the focus
// twice keeps third_ non-null, so loops over the three definers need no special case.
gcentral_conic::gcentral_conic(gobject* focus, gobject* vertexPoint)
    : first_(vertexPoint), second_(focus), third_(focus), kind_(2) {
    store_value(conic_through(first_->as_point(), second_->as_point(), s_point(), 2));
    set_flag2(gflag2::kExists, true);
    set_flag(gflag::kDefined, true);
}

s_ellipse gcentral_conic::conic_through(const s_point& first, const s_point& second,
                                        const s_point& third, int32_t kind) {
    if (kind == 2) {
        s_ellipse parabola;
        // Construct takes the focus before the vertex, the reverse of the definer order. The third
        // point is unused for a parabola.
        return s_ellipse::Construct(parabola, second, first);
    }
    return CentralConicFromFociAndPoint(first, second, third, static_cast<ConicKind>(kind));
}

void gcentral_conic::refresh_from_definers() {
    s_vector f1, f2;
    value().Foci(f1, f2);
    s_point a = first_->as_point();
    s_point b = second_->as_point();
    // With current foci (-1, 0) and (1, 0) the difference is (-2, 0). Definers at (3, 0) and (1,
    // 0) differ by (2, 0), the dot product is -4, and the two are exchanged before the conic is
    // built.
    if (Dot(f1 - f2, a - b) < HBReal(0.0)) std::swap(a, b);
    if (is_parabola()) {
        s_ellipse parabola = conic_through(a, b, s_point(), 2);
        // The factor is taken from the old value, so this has to happen before set_conic_value
        // replaces it.
        parabola.ScaleCoefficients(value().ScaleFactorTo(parabola));
        set_conic_value(parabola);
        return;
    }
    set_conic_value(conic_through(a, b, third_->as_point(), kind_));
}

bool gcentral_conic::definer_positions_at(const SymScalar& variable, HBReal value, s_point& first,
                                          s_point& second, s_point& third) const {
    const SymScalar variables[] = {variable};
    const HBReal values[] = {value};
    const VariableValues at{variables, values};
    auto position = [&](gobject* definer, s_point& out) {
        const SymBasicGeomObj* part = SymBasicGeomObjOf(definer);
        // A definer without a symbolic part counts as a failure, just like a position that cannot
        // be evaluated.
        return part && EvaluatePointAt(*part, at, out);
    };
    // If the first position fails, the second is not evaluated and keeps the caller's value, so
    // the outputs are complete only when the result is true.
    bool finite = position(first_.get(), first) && position(second_.get(), second);
    if (is_parabola()) {
        third = s_point();
    } else {
        finite = position(third_.get(), third) && finite;
    }
    return finite;
}

int32_t gcentral_conic::type_code() const { return gtype::kCentralConic; }

// Deleting any definer deletes the conic. True is returned only when the mark is newly set, so
// passes over the figure can repeat until nothing changes.
bool gcentral_conic::spread_deletion_mark() {
    if (has_flag(gflag::kMarkedForDeletion)) return false;
    for (const HBGObject* definer : {&first_, &second_, &third_}) {
        if ((*definer)->has_flag(gflag::kMarkedForDeletion)) {
            set_flag(gflag::kMarkedForDeletion, true);
            return true;
        }
    }
    return false;
}

// The opposite direction to spread_deletion_mark: a conic being deleted offers its edges and
// definers for removal, tentatively, because another object may still need them. True means that
// at least one mark was new.
bool gcentral_conic::spread_deletion_to_parts() {
    if (!has_flag(gflag::kMarkedForDeletion)) return false;
    bool changed = false;
    auto mark = [&changed](gobject* object) {
        if (object && !object->has_flag(gflag::kTentativeMark)) {
            object->set_flag(gflag::kTentativeMark, true);
            changed = true;
        }
    };
    mark(firstFocusEdge_.get());
    mark(secondFocusEdge_.get());
    if (!is_parabola()) mark(onCurveEdge_.get());
    mark(first_.get());
    mark(second_.get());
    mark(third_.get());
    return changed;
}

// A conic that stays withdraws the tentative marks from its definers. A definer shared with a
// deleted conic therefore survives, provided this runs after that conic's
// spread_deletion_to_parts.
void gcentral_conic::clear_tentative_marks() {
    if (has_flag(gflag::kMarkedForDeletion)) return;
    first_->set_flag(gflag::kTentativeMark, false);
    second_->set_flag(gflag::kTentativeMark, false);
    third_->set_flag(gflag::kTentativeMark, false);
}

// Only the edge handles are released; the definers stay, so the value can still be refreshed and
// link can make new edges.
void gcentral_conic::unlink() {
    firstFocusEdge_.reset();
    secondFocusEdge_.reset();
    onCurveEdge_.reset();
}

void gcentral_conic::clear_part_marks() {
    // The edges are null before link and after unlink, hence the tests.
    if (firstFocusEdge_) firstFocusEdge_->set_flag(gflag::kTentativeMark, false);
    if (secondFocusEdge_) secondFocusEdge_->set_flag(gflag::kTentativeMark, false);
    if (!is_parabola() && onCurveEdge_) onCurveEdge_->set_flag(gflag::kTentativeMark, false);
}

gobject* gcentral_conic::copy_into(gob_list& target) {
    if (memoised_copy()) return memoised_copy();
    gobject* first = first_->copy_into(target);
    gobject* second = second_->copy_into(target);
    gobject* third = third_->copy_into(target);
    // A conic cannot exist without its definers, so one failed copy gives up the whole copy. The
    // edges are not copied; the new conic gets its own through link.
    if (!first || !second || !third) return nullptr;
    return adopt_copy(target, new_conic(first, second, third));
}

void gcentral_conic::link(GraphEngineServices& engine) {
    firstFocusEdge_ = HBGObject(new gconic_focus(this, first_.get(), 0));
    secondFocusEdge_ = HBGObject(new gconic_focus(this, second_.get(), 1));
    engine.RegisterEdge(static_cast<edge*>(firstFocusEdge_.get()));
    engine.RegisterEdge(static_cast<edge*>(secondFocusEdge_.get()));
    // The focus edges already tie a parabola to both its definers, and onCurveEdge_ stays null.
    if (is_parabola()) return;
    onCurveEdge_ = HBGObject(new gon_curve(third_.get(), this, kConicOnCurveMode));
    engine.RegisterEdge(static_cast<edge*>(onCurveEdge_.get()));
}

gobject* gcentral_conic::make_image(GraphEngineServices& engine, gobject& transformObject,
                                    HBObjectCreationHandler* handler) {
    // The transform serves only as a check here. The engine maps the definers, and the image
    // computes its value from theirs, so it keeps depending on them.
    if (!NumericTransformOf(transformObject)) return nullptr;
    gobject* first = engine.ImageOf(&transformObject, first_.get(), handler, true);
    gobject* second = engine.ImageOf(&transformObject, second_.get(), handler, true);
    // A parabola's third definer is its focus again, so the image of the second is reused instead
    // of requesting another.
    gobject* third =
        is_parabola() ? second : engine.ImageOf(&transformObject, third_.get(), handler, true);
    if (!first || !second || !third) return nullptr;
    HBGObject image = new_conic(first, second, third);
    image->copy_flags_from(*this);
    engine.AddObject(image.get());
    engine.AddImageEdges(&transformObject, this, image.get(), 0);
    if (handler) handler->Created(HBGObject(this), image);
    return image.get();
}

void gcentral_conic::mark_implied_removals() {
    if (!is_marked_for_deletion()) return;
    first_->set_flag2(gflag2::kImpliedRemoval, true);
    second_->set_flag2(gflag2::kImpliedRemoval, true);
    if (!is_parabola()) third_->set_flag2(gflag2::kImpliedRemoval, true);
}

// The foci do not count, and a parabola answers false for each of its definers.
bool gcentral_conic::is_defining_object(const gobject& other) const {
    return !is_parabola() && &other == third_.get();
}

// copy_into leaves memoised copies on the definers as well as on the conic; if they were not
// cleared too, the next copy would reuse objects from an earlier target list.
void gcentral_conic::clear_copy() {
    gobject::clear_copy();
    first_->clear_copy();
    second_->clear_copy();
    third_->clear_copy();
}

HBGObject gcentral_conic::new_conic(gobject* first, gobject* second, gobject* third) const {
    // The parabola constructor takes the focus first, so the definer order (vertex, focus) is
    // turned round here.
    if (is_parabola()) return HBGObject(new gcentral_conic(second, first));
    return HBGObject(new gcentral_conic(first, second, third, kind_));
}

// --- Visible parameter ranges -----------------------------------------------------------

namespace {

// Just above 1, the smallest x on the branch: a box starting to the left of it begins at t = 0,
// and ACosh is not given an argument below 1.
constexpr double kHyperbolaEdge = 1.000000000001;
constexpr double kRangeEdge = 1e-12;

}  // namespace

// Works in standard coordinates: x = cosh t and y = sinh t both grow with t >= 0, so each side of
// the box gives an interval and the result is their overlap. A box with x from 0 to 2 and y from
// -1 to 1 gives [0, 1.317] and [0, 0.881], hence [0, 0.881]. This t is not the parameter of
// point_at_parameter. On false, t0 and t1 are not written.
bool HyperbolaParameterRange(const s_region& view, const transform& standardToConic, HBReal& t0,
                             HBReal& t1) {
    const s_region box = MappedBox(view, standardToConic.Inverse());
    if (box.right < HBReal(kHyperbolaEdge)) return false;
    const HBReal tx0 = box.left < HBReal(kHyperbolaEdge) ? HBReal(0.0) : HBReal::ACosh(box.left);
    const HBReal tx1 = HBReal::ACosh(box.right);
    if (box.top < HBReal(kRangeEdge)) return false;
    const HBReal ty0 = box.bottom < HBReal(kRangeEdge) ? HBReal(0.0) : HBReal::ASinh(box.bottom);
    const HBReal ty1 = HBReal::ASinh(box.top);
    t0 = std::max(tx0, ty0);
    t1 = std::min(tx1, ty1);
    return true;
}

// The same overlap with x = t and y = t^2. A box with x from -1 to 3 and y from 1 to 4 gives [0,
// 3] from x and [1, 2] from y, hence [1, 2]. Negative lower bounds become 0 before Sqrt is
// reached.
bool ParabolaParameterRange(const s_region& view, const transform& standardToConic, HBReal& t0,
                            HBReal& t1) {
    const s_region box = MappedBox(view, standardToConic.Inverse());
    if (box.right < HBReal(kRangeEdge)) return false;
    const HBReal tx0 = box.left < HBReal(kRangeEdge) ? HBReal(0.0) : box.left;
    const HBReal tx1 = box.right;
    if (box.top < HBReal(kRangeEdge)) return false;
    const HBReal ty0 = box.bottom < HBReal(kRangeEdge) ? HBReal(0.0) : HBReal::Sqrt(box.bottom);
    const HBReal ty1 = HBReal::Sqrt(box.top);
    t0 = std::max(tx0, ty0);
    t1 = std::min(tx1, ty1);
    return true;
}

}  // namespace qb
