/*
 * Ranks the four quadrants of two lines by their distance from a point and picks the nearest one
 * that a filter lets through. For a document, the filter comes from a bit mask of the quadrants
 * that its angle items already use, gathered by a visitor before the ranking starts. Two known
 * picked arms bypass both mask and ranking and name the quadrant directly. Results are written to
 * the caller's quadrant only on success.
 */
#include "doc/edit/angle_quadrant_choice.h"

#include "doc/edit/equivalence_search.h"
#include "doc/items/line_items.h"
#include "doc/model/selection_type.h"

namespace qb {

bool AngleQuadrantDistance(const ktItemWeakRef& first, const ktItemWeakRef& second,
                           const dvAngleQuadrant& quadrant, const s_point& point, HBReal& distance) {
    const ktItemLock<ktLine> a(first);
    const ktItemLock<ktLine> b(second);
    if (!a || !b) return false;
    // The document's own measure of a click, with the geometry the angle items are drawn with.
    return AngleOffsetForPoint(*a, *b, quadrant, point, distance);
}

ktPickedArms PickedArmsOf(const ktItemWeakRef& first, const ktItemWeakRef& second) {
    ktPickedArms arms;
    const ktItemLock<ktLine> a(first);
    const ktItemLock<ktLine> b(second);
    // A failed lookup is answered with fresh arms, so nothing it may have written before failing
    // reaches the caller.
    if (a && b && !GetPickedArms(*a, *b, arms)) arms = ktPickedArms();
    return arms;
}

bool NearestFreeAngleQuadrant(const ktItemWeakRef& first, const ktItemWeakRef& second, const s_point& point,
                              const ktPickedArms& arms, const std::function<bool(const dvAngleQuadrant&)>& isFree,
                              dvAngleQuadrant& quadrant) {
    const auto nearest = [&](bool agreeingOnly, dvAngleQuadrant& chosen) {
        bool found = false;
        HBReal best(0);
        for (int i = 0; i < 4; ++i) {
            // The low bit of i is the first flag and the high bit the second, so i = 2 gives
            // (0,1).
            const dvAngleQuadrant candidate(i % 2 == 1, i / 2 == 1);
            if (!isFree(candidate) || (agreeingOnly && !arms.Allows(candidate))) continue;
            HBReal distance(0);
            // One failed measure ends the whole pass, even after an earlier candidate was stored
            // in chosen; that is why the result goes to a local first.
            if (!AngleQuadrantDistance(first, second, candidate, point, distance)) return false;
            if (!found || distance < best) {
                found = true;
                best = distance;
                chosen = candidate;
            }
        }
        return found;
    };
    dvAngleQuadrant chosen;
    // The second pass drops the arms condition and runs only when the first found nothing.
    if (!nearest(true, chosen) && !nearest(false, chosen)) return false;
    quadrant = chosen;
    return true;
}

namespace {

// The quadrants the angle items between the two items already take, one bit each
// (q0 + 2 q1); -1 when the items are not two straight items with engine objects.
int TakenAngleQuadrants(ktDoc& document, const ktItemWeakRef& first, const ktItemWeakRef& second) {
    if (!FindSelectionType(first, second).Contains(12)) return -1;
    const ktItemPtr a = first.lock();
    const ktItemPtr b = second.lock();
    if (!a || !b) return -1;
    const HBGObject objectA = a->GetEngineObject();
    const HBGObject objectB = b->GetEngineObject();
    if (!objectA || !objectB) return -1;
    ktDoc::FindEquivalentAngleVisitor survey(&document, objectA, objectB);
    document.VisitItems(survey, false);
    return survey.GetUsedQuadrants();
}

bool ChooseFreeAngleQuadrantAgreeing(ktDoc& document, const ktItemWeakRef& first, const ktItemWeakRef& second,
                                     dvAngleQuadrant& quadrant, const s_point& point, const ktPickedArms& arms) {
    const int taken = TakenAngleQuadrants(document, first, second);
    if (taken < 0) return false;
    const auto isFree = [taken](const dvAngleQuadrant& candidate) {
        // The same numbering as the mask: taken = 5 has bits 0 and 2 set, so (0,0) and (0,1) are
        // refused while (1,0) and (1,1) stay free.
        const int bit = (candidate.GetFirstFlag() ? 1 : 0) + (candidate.GetSecondFlag() ? 2 : 0);
        return ((taken >> bit) & 1) == 0;
    };
    return NearestFreeAngleQuadrant(first, second, point, arms, isFree, quadrant);
}

}  // namespace

bool ChooseFreeAngleQuadrant(ktDoc& document, const ktItemWeakRef& first, const ktItemWeakRef& second,
                             dvAngleQuadrant& quadrant, const s_point& point) {
    return ChooseFreeAngleQuadrantAgreeing(document, first, second, quadrant, point, ktPickedArms());
}

bool ChoosePickedAngleQuadrant(ktDoc& document, const ktItemWeakRef& first, const ktItemWeakRef& second,
                               dvAngleQuadrant& quadrant, const s_point& point) {
    const ktPickedArms arms = PickedArmsOf(first, second);
    if (!arms.IsKnown()) return ChooseFreeAngleQuadrantAgreeing(document, first, second, quadrant, point, arms);
    // This path never calls TakenAngleQuadrants, so it has to make the selection type check
    // itself.
    if (!FindSelectionType(first, second).Contains(12)) return false;
    quadrant = arms.GetQuadrant();
    return true;
}

}  // namespace qb
