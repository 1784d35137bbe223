/*
 * Converts between a pair of arm flags and the forms other code needs: condition signs, a start
 * angle, arm directions and rays along line items. The sign, start angle and ordered arm
 * conversions depend on NormalsInOrder, so they must be given the two lines in the same order each
 * time.
 */
#include "doc/items/values/angle_quadrant.h"

#include "doc/items/line_items.h"
#include "engine/numeric/math_constants.h"

namespace qb {

bool dvAngleQuadrant::NormalsInOrder(const s_line& l1, const s_line& l2) {
    // CompareAngles answers 0 for the same direction, 1 for counter-clockwise, -1 for
    // clockwise and -2 for opposite directions, all within its 1e-8 tolerance.
    const int order = HBReal::CompareAngles(l1.NormalAngle(), l2.NormalAngle());
    return order == 0 || order == 1;
}

// The signs are crossed over: a decides the second flag and b the first. With normals in order, a
// = 1 and b = 1 give first set and second clear; out of order, the same signs give the reverse.
void dvAngleQuadrant::SetFromSigns(const s_line& l1, const s_line& l2, int a, int b) {
    const bool inOrder = NormalsInOrder(l1, l2);
    second_ = (inOrder ? a : -a) < 0;
    first_ = (inOrder ? b : -b) > 0;
}

// Exact inverse of SetFromSigns for the same lines, so the two must be changed together. Flags
// (true, false) give 1 and 1 in order, -1 and -1 out of order.
void dvAngleQuadrant::GetSigns(const s_line& l1, const s_line& l2, int& r, int& s) const {
    r = second_ ? -1 : 1;
    s = first_ ? 1 : -1;
    if (!NormalsInOrder(l1, l2)) {
        r = -r;
        s = -s;
    }
}

void dvAngleQuadrant::GetFlagSigns(const s_line&, const s_line&, int& s1, int& s2) const {
    s1 = first_ ? 1 : -1;
    s2 = second_ ? 1 : -1;
}

void dvAngleQuadrant::GetStartAngle(HBReal& angle, const s_line& l1, const s_line& l2) const {
    if (first_ && second_) {
        angle = HBReal(0.0);
    } else if (!first_ && !second_) {
        angle = HBReal(kPi);
    } else if (NormalsInOrder(l1, l2)) {
        angle = HBReal(first_ ? kHalfPi : -kHalfPi);
    } else {
        angle = HBReal(first_ ? -kHalfPi : kHalfPi);
    }
}

void dvAngleQuadrant::LineDirection(s_vector& direction, const s_line& line) {
    direction = s_vector(line.n.y, HBReal::Negate(line.n.x)).Unit();
}

void dvAngleQuadrant::GetArmDirections(const s_line& l1, const s_line& l2, s_vector& d1,
                                       s_vector& d2) const {
    LineDirection(d1, l1);
    LineDirection(d2, l2);
    if (!first_) d1 = d1.Negated();
    if (!second_) d2 = d2.Negated();
}

// Example: normals (0,1) and (1,0) are in order, with directions (1,0) and (0,-1). With both flags
// set u is (0,-1) and w is (1,0), a quarter turn counter-clockwise. Clearing both flags swaps
// twice and keeps the order.
void dvAngleQuadrant::GetOrderedArmDirections(const s_line& l1, const s_line& l2, s_vector& u,
                                              s_vector& w) const {
    s_vector d1;
    s_vector d2;
    GetArmDirections(l1, l2, d1, d2);
    // Turning one arm round swaps which of the two comes first counter-clockwise.
    bool inOrder = NormalsInOrder(l1, l2);
    if (!first_) inOrder = !inOrder;
    if (!second_) inOrder = !inOrder;
    if (inOrder) {
        u = d2;
        w = d1;
    } else {
        u = d1;
        w = d2;
    }
}

bool dvAngleQuadrant::GetArmRay(const ktLine* line, bool flag, dvArmRay& arm) {
    if (line == nullptr) return false;
    const s_vector direction = line->GetDirection();
    s_point start;
    s_point end;
    const bool startFound = line->GetStartPosition(start);
    const bool endFound = line->GetEndPosition(end);
    // An end that was not found is reset to the default point, so the ray never carries a
    // half-written position.
    if (!startFound) start = s_point();
    if (!endFound) end = s_point();
    if (flag) {
        arm = {direction, start, startFound, end, endFound};
    } else {
        arm = {direction.Negated(), end, endFound, start, startFound};
    }
    return true;
}

bool dvAngleQuadrant::GetArmRays(const ktLine* first, const ktLine* second, dvArmRay& firstArm,
                                 dvArmRay& secondArm) const {
    // If only the second line is missing, firstArm has already been filled in although the result
    // is false.
    return GetArmRay(first, first_, firstArm) && GetArmRay(second, second_, secondArm);
}

}  // namespace qb
