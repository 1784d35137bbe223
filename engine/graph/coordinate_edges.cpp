/*
 * Holds wanted numeric values as constraint edges and tests them against what the ends report now.
 * A constructor sets the ends and a weight equal to the number of independent values fixed: 2 for
 * a point, a difference or a line, 3 for a circle, 5 for an ellipse. The one-ended edges leave the
 * second end null and ask EndsExist for their existence. When a graph is copied, new_instance
 * carries the stored value over to the copied ends.
 */
#include "engine/graph/coordinate_edges.h"

#include "engine/graph/constraint_edges.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/measure_tolerance.h"

namespace qb {
namespace {

// The tolerance bounds each component, not the length: with tolerance 0.5 a difference of (0.5,
// 0.5) passes although it is about 0.707 long.
bool VectorsAgree(const s_vector& a, const s_vector& b, HBReal tolerance) {
    return WithinToleranceOrEqual(a.x - b.x, tolerance) &&
           WithinToleranceOrEqual(a.y - b.y, tolerance);
}

// Works on a copy, so the stored equation keeps the scale it was given with.
s_line Normalized(s_line line) {
    line.Normalize();
    return line;
}

}  // namespace

gcoordinates::gcoordinates(gobject* point, const s_vector& coordinates)
    : coordinates_(coordinates) {
    set_ends(point, nullptr);
    set_weight(2);
}
int32_t gcoordinates::type_code() const { return gtype::kCoordinates; }
int32_t gcoordinates::ce_type() const { return gcategory::kCoordinates; }
bool gcoordinates::exists() const { return EndsExist(*this); }
s_vector gcoordinates::as_vector() const { return coordinates_; }

bool gcoordinates::holds(HBReal tolerance) const {
    return VectorsAgree(coordinates_, first()->as_vector(), tolerance);
}

HBGObject gcoordinates::new_instance(gobject* firstCopy, gobject*) const {
    return HBGObject(new gcoordinates(firstCopy, coordinates_));
}

gvector_difference::gvector_difference(gobject* first, gobject* second, const s_vector& difference)
    : edge(first, second), difference_(difference) {
    set_weight(2);
}
int32_t gvector_difference::type_code() const { return gtype::kVectorDifference; }
int32_t gvector_difference::ce_type() const { return gcategory::kVectorDifference; }
s_vector gvector_difference::as_vector() const { return difference_; }

// The order of the ends matters: from (1, 2) to (4, 6) gives (3, 4), and swapped ends give (-3,
// -4). A copy must therefore keep first and second in place.
s_vector gvector_difference::measure() const {
    return second()->as_vector() - first()->as_vector();
}

bool gvector_difference::holds(HBReal tolerance) const {
    return VectorsAgree(difference_, measure(), tolerance);
}

HBGObject gvector_difference::new_instance(gobject* firstCopy, gobject* secondCopy) const {
    return HBGObject(new gvector_difference(firstCopy, secondCopy, difference_));
}

gline_equation::gline_equation(gobject* line, const s_line& equation) {
    set_ends(line, nullptr);
    set_line(equation);
    set_weight(2);
}

// Takes the normal as given, without scaling it to unit length; holds normalises copies when it
// compares.
void gline_equation::set_line(const s_line& line) {
    line_.n = line.n;
    line_.c = line.c;
}

int32_t gline_equation::type_code() const { return gtype::kLineEquation; }
int32_t gline_equation::ce_type() const { return gcategory::kEquation; }
bool gline_equation::exists() const { return EndsExist(*this); }
s_line gline_equation::as_line() const { return line_; }

bool gline_equation::holds(HBReal tolerance) const {
    const s_line l1 = Normalized(first()->as_line());
    const s_line l2 = Normalized(line_);
    return VectorsAgree(l1.n, l2.n, tolerance) && WithinToleranceOrEqual(l1.c - l2.c, tolerance);
}

HBGObject gline_equation::new_instance(gobject* firstCopy, gobject*) const {
    return HBGObject(new gline_equation(firstCopy, line_));
}

gcircle_equation::gcircle_equation(gobject* circle, const s_circle& equation) : circle_(equation) {
    set_ends(circle, nullptr);
    set_weight(3);
}
int32_t gcircle_equation::type_code() const { return gtype::kCircleEquation; }
int32_t gcircle_equation::ce_type() const { return gcategory::kEquation; }
bool gcircle_equation::exists() const { return EndsExist(*this); }
s_circle gcircle_equation::as_circle() const { return circle_; }

// Unlike the point test, this one measures the distance of the centres: with tolerance 0.5, a
// centre off by (0.5, 0.5) is about 0.707 away and fails.
bool gcircle_equation::holds(HBReal tolerance) const {
    const s_circle current = first()->as_circle();
    return WithinToleranceOrEqual(CheckedDistance(current.Center(), circle_.Center()), tolerance) &&
           WithinToleranceOrEqual(current.radius - circle_.radius, tolerance);
}

HBGObject gcircle_equation::new_instance(gobject* firstCopy, gobject*) const {
    return HBGObject(new gcircle_equation(firstCopy, circle_));
}

gellipse_equation::gellipse_equation(gobject* ellipse, const s_ellipse& equation)
    : ellipse_(equation) {
    set_ends(ellipse, nullptr);
    set_weight(5);
}
int32_t gellipse_equation::type_code() const { return gtype::kEllipseEquation; }
int32_t gellipse_equation::ce_type() const { return gcategory::kEquation; }
bool gellipse_equation::exists() const { return EndsExist(*this); }

// An edge without a first end answers false and leaves out untouched.
bool gellipse_equation::current_ellipse(s_ellipse& out) const {
    return first() != nullptr && first()->numeric_conic(out);
}

HBGObject gellipse_equation::new_instance(gobject* firstCopy, gobject*) const {
    return HBGObject(new gellipse_equation(firstCopy, ellipse_));
}

}  // namespace qb
