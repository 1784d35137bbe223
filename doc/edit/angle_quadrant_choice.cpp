#include "doc/edit/angle_quadrant_choice.h"

#include "doc/edit/equivalence_search.h"
#include "doc/items/line_items.h"
#include "doc/model/selection_type.h"
#include "engine/numeric/math_constants.h"

namespace qb {

namespace {

// The line reaches out from the crossing along the arm: its far end on the arm lies
// beyond the crossing. An end within 1e-8 of the crossing is at it; a line without ends
// reaches out both ways.
bool ArmLeavesCrossing(const dvArmRay& arm, const s_point& crossing) {
    if (!arm.secondFound) return true;
    const s_vector out = arm.second - crossing;
    if (out.Length() < HBReal(1e-8)) return false;
    return Dot(out, arm.direction) > HBReal(0);
}

}  // namespace

bool AngleQuadrantDistance(const ktItemWeakRef& first, const ktItemWeakRef& second,
                           const dvAngleQuadrant& quadrant, const s_point& point, HBReal& distance) {
    const ktItemLock<ktLine> a(first);
    const ktItemLock<ktLine> b(second);
    if (!a || !b) return false;
    s_point crossing;
    if (!a->GetIntersection(*b, crossing)) return false;

    // The bisector as the angle items draw it: the sum of the two arms, or for nearly
    // opposite arms their difference turned a quarter turn.
    s_vector u;
    s_vector w;
    quadrant.GetOrderedArmDirections(a->GetNumericLine(), b->GetNumericLine(), u, w);
    const s_vector bisector = Dot(u, w) >= HBReal(0) ? s_vector(u + w) : s_vector(w.y - u.y, u.x - w.x);
    HBReal off = HBReal::Abs(bisector.Angle() - (point - crossing).Angle());
    if (off > HBReal(kPi)) off = HBReal(kTwoPi) - off;

    dvArmRay firstArm;
    dvArmRay secondArm;
    quadrant.GetArmRays(a.Get(), b.Get(), firstArm, secondArm);
    if (!ArmLeavesCrossing(firstArm, crossing) || !ArmLeavesCrossing(secondArm, crossing)) off = off + HBReal(kPi);
    distance = off;
    return true;
}

bool ChooseFreeAngleQuadrant(ktDoc& document, const ktItemWeakRef& first, const ktItemWeakRef& second,
                             dvAngleQuadrant& quadrant, const s_point& point) {
    if (!FindSelectionType(first, second).Contains(12)) return false;
    const ktItemPtr a = first.lock();
    const ktItemPtr b = second.lock();
    if (!a || !b) return false;
    const HBGObject objectA = a->GetEngineObject();
    const HBGObject objectB = b->GetEngineObject();
    if (!objectA || !objectB) return false;

    ktDoc::FindEquivalentAngleVisitor survey(&document, objectA, objectB);
    document.VisitItems(survey, false);
    const int used = survey.GetUsedQuadrants();

    bool found = false;
    HBReal best(0);
    dvAngleQuadrant chosen;
    for (int i = 0; i < 4; ++i) {
        if ((used >> i) & 1) continue;
        const dvAngleQuadrant candidate(i % 2 == 1, i / 2 == 1);
        HBReal distance(0);
        if (!AngleQuadrantDistance(first, second, candidate, point, distance)) continue;
        if (!found || distance < best) {
            found = true;
            best = distance;
            chosen = candidate;
        }
    }
    if (found) quadrant = chosen;
    return found;
}

}  // namespace qb
