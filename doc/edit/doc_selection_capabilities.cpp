// ktDoc: what the current selection allows to add. The draw view enables its measure,
// constraint, annotation and construction commands from one 64-bit mask: a bit is set
// when the selection has the right kinds of items, no equivalent item exists yet, and,
// for constraints, the engine agrees beforehand that the constraint could still be
// added. The conditions are independent of each other; the computation only reads the
// document and the engine (the searches run without showing what they find).

#include "doc/edit/equivalence_search.h"
#include "doc/edit/selection_type_combos.h"
#include "doc/items/values/arc_distance.h"
#include "doc/items/values/point_proportional.h"
#include "doc/items/vector.h"
#include "doc/model/doc_result_collectors.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/graph/graph_type_codes.h"

#include <initializer_list>

namespace qb {

namespace {

// The bits set for every non-empty selection; no command of the view uses them.
constexpr int kCapabilityAlwaysBits[] = {2, 6, 25, 30, 31, 33, 35, 42, 44, 51, 53};

bool CapabilityHasAnyCode(const ktSelectionType& type, std::initializer_list<int> codes) {
    for (const int code : codes)
        if (type.Contains(code)) return true;
    return false;
}

bool CapabilityIsLineLike(const HBGObject& object) { return GObjectAsLineLike(object) != nullptr; }

bool CapabilityIsCircle(const HBGObject& object) { return object && object->type_code() == gtype::kCircle; }

// The objects of the selection queries, each with whether its query applied and every
// object it names exists.
struct CapabilitySelection {
    ktItemWeakRef single;
    HBGObject singleObject;
    bool hasSingle = false;

    ktItemWeakRef first, second, third;
    HBGObject firstObject, secondObject, thirdObject;
    bool twoApply = false;
    bool hasTwo = false;
    bool threeApply = false;
    bool hasThree = false;

    HBGObject pointObject, otherObject;
    bool hasPointAndOther = false;
};

}  // namespace

void ktDoc::UpdateSelectionCapabilities() {
    ktOperationsMask result;
    result.outOfDate = false;
    constraint_engine* engine = engine_.get();
    const ktSelectionType type = GetSelectionType();
    if (engine == nullptr || type.primary == 1) {
        operationsMask_ = result;
        return;
    }
    const auto has = [&type](std::initializer_list<int> codes) { return CapabilityHasAnyCode(type, codes); };
    const auto setIf = [&result](bool condition, std::initializer_list<int> bits) {
        if (!condition) return;
        for (const int bit : bits) result.Set(bit);
    };
    const auto nothingFound = [this](ktEquivalenceSearchVisitor& search) {
        VisitItems(search, false);
        return search.GetResult().expired();
    };
    for (const int bit : kCapabilityAlwaysBits) result.Set(bit);

    CapabilitySelection sel;
    sel.hasSingle = GetSingleSelection(sel.single);
    if (sel.hasSingle) {
        sel.singleObject = GetEngineObject(sel.single);
        sel.hasSingle = static_cast<bool>(sel.singleObject);
    }
    sel.twoApply = GetTwoSelections(sel.first, sel.second);
    if (sel.twoApply) {
        sel.firstObject = GetEngineObject(sel.first);
        sel.secondObject = GetEngineObject(sel.second);
        sel.hasTwo = sel.firstObject && sel.secondObject;
    }
    ktItemWeakRef t1, t2, t3;
    sel.threeApply = GetThreeSelections(t1, t2, t3);
    if (sel.threeApply) {
        sel.third = t3;
        sel.thirdObject = GetEngineObject(t3);
        sel.hasThree = GetEngineObject(t1) && GetEngineObject(t2) && sel.thirdObject;
    }
    ktItemWeakRef pointItem, otherItem;
    if (GetPointAndOtherSelection(pointItem, otherItem)) {
        sel.pointObject = GetEngineObject(pointItem);
        sel.otherObject = GetEngineObject(otherItem);
        sel.hasPointAndOther = sel.pointObject && sel.otherObject;
    }

    // Annotated already: the one, two or three selected items are asked in turn; with
    // four or more items no query applies and nothing is refused.
    GetAnnotationParentsVisitor annotated;
    VisitItems(annotated, false);
    const auto anySelectedIn = [&](bool (GetAnnotationParentsVisitor::*test)(const ktItemWeakRef&) const) {
        ktItemWeakRef a, b, c;
        if (GetSingleSelection(a)) return (annotated.*test)(a);
        if (GetTwoSelections(a, b)) return (annotated.*test)(a) || (annotated.*test)(b);
        if (GetThreeSelections(a, b, c)) return (annotated.*test)(a) || (annotated.*test)(b) || (annotated.*test)(c);
        return false;
    };

    const int c0 = type.primary;
    const int c1 = type.secondary;
    const int c2 = type.tertiary;
    const bool figure = type.IsFigure();
    // Transforms refuse arcs and n-gons.
    const bool transformable = IsPlainFigureSelection(type);

    // Two lines: angles (while a quadrant is free), the bisector, perpendicularity.
    if (has({12}) && sel.hasTwo) {
        FindEquivalentAngleVisitor survey(this, sel.firstObject, sel.secondObject);
        VisitItems(survey, false);
        const bool quadrantFree = survey.GetUsedQuadrants() != 0xF;
        setIf(quadrantFree, {0, 4});
        setIf(quadrantFree && engine->CanAddAngle(sel.firstObject, sel.secondObject), {3});
        FindEquivalentPerpendicularVisitor perpendicular(this, sel.firstObject, sel.secondObject);
        setIf(nothingFound(perpendicular) && engine->CanAddAngle(sel.firstObject, sel.secondObject), {40});
    }
    setIf(has({12}), {1});

    // Area and perimeter of a polygon, circle or n-gon.
    if (IsTypeComboF(c0, c1, c2) && sel.hasSingle) {
        setIf(FindEquivalentArea(sel.singleObject).expired(), {5});
        setIf(FindEquivalentPerimeter(sel.singleObject).expired(), {39});
    }
    // A circle's radius.
    if (has({4}) && sel.hasSingle && FindEquivalentCircleRadius(sel.singleObject).expired()) {
        setIf(true, {7, 9});
        setIf(engine->CanAddRadius(sel.singleObject), {8});
    }
    // Congruence.
    setIf(IsTypeComboA(c0, c1, c2) && !anySelectedIn(&GetAnnotationParentsVisitor::HasCongruenceAnnotation), {10});
    setIf(has({13, 18}), {11});
    // A point's coordinates.
    if (has({2}) && sel.hasSingle) {
        FindEquivalentCoordinateVisitor search(this, sel.singleObject);
        if (nothingFound(search)) {
            setIf(true, {12, 14});
            setIf(engine->CanAddCoordinates(sel.singleObject), {13});
        }
    }
    setIf(transformable, {15, 47, 48, 52});
    // A line's direction and slope.
    if (has({3}) && sel.hasSingle) {
        FindEquivalentDirectionVisitor search(this, sel.singleObject);
        if (nothingFound(search)) {
            setIf(true, {16, 18});
            setIf(engine->CanAddDirection(sel.singleObject), {17});
        }
    }
    // Distances: along an arc, or between two objects.
    bool arcLengthFree = false;
    if (has({10}) && sel.hasSingle) {
        ktArcDistanceSearch search(sel.singleObject);
        arcLengthFree = nothingFound(search);
    }
    const bool distanceFree =
        has({12, 19, 11}) && sel.hasTwo && FindEquivalentDistance(sel.firstObject, sel.secondObject).expired();
    setIf(arcLengthFree || distanceFree, {19});
    if (distanceFree) {
        bool canConstrain = engine->CanAddDistanceEdge(sel.firstObject, sel.secondObject);
        if (CapabilityIsLineLike(sel.firstObject) && CapabilityIsLineLike(sel.secondObject))
            canConstrain = canConstrain && engine->CanAddAngle(sel.firstObject, sel.secondObject);
        setIf(canConstrain, {20});
    }
    setIf(arcLengthFree || (distanceFree && has({19, 11})), {21});
    setIf(figure, {22});
    // Equations of a conic, curve, line, circle or locus.
    if (IsTypeComboB(c0, c1, c2) && sel.hasSingle) {
        setIf(true, {24});
        setIf(has({5, 3, 4}) && engine->CanAddEquation(sel.singleObject), {23});
    }
    // A point on a line or curve.
    if (has({19, 20}) && sel.hasPointAndOther) {
        bool pointFree = true;
        if (CapabilityIsLineLike(sel.otherObject) || CapabilityIsCircle(sel.otherObject)) {
            FindLinesOrCirclesIncidentVisitor incident(this, sel.pointObject);
            VisitItems(incident, false);
            // The point already lies on a line or circle that meets the other object as
            // often as the two can meet: putting the point on it too would be one crossing
            // more.
            for (const HBGObject& occupied : incident.GetObjects()) {
                if (occupied.get() == sel.otherObject.get()) continue;
                if (!CanAddIntersection(occupied, sel.otherObject)) pointFree = false;
            }
        }
        FindEquivalentIncidenceVisitor incidence(this, sel.pointObject, sel.otherObject);
        setIf(pointFree && nothingFound(incidence) && engine->CanAddDistance(sel.otherObject, sel.pointObject), {27});
        ktPointProportionalSearch proportional(sel.pointObject, sel.otherObject);
        setIf(nothingFound(proportional) && engine->CanAddPointProportionality(sel.pointObject, sel.otherObject),
              {45});
    }
    // Intersections of two lines, circles or conics.
    setIf(has({27, 26, 14, 13, 12}) && sel.hasTwo && CanAddIntersection(sel.firstObject, sel.secondObject), {28});
    setIf(IsTypeComboI(c0, c1, c2), {32});
    setIf(has({11}), {34, 41});
    setIf(has({19}), {36, 43});
    // Parallels.
    setIf(IsTypeComboJ(c0, c1, c2) && !anySelectedIn(&GetAnnotationParentsVisitor::HasParallelAnnotation), {37});
    if (has({12, 17})) {
        bool parallelAllowed = false;
        if (sel.hasTwo) {
            parallelAllowed = engine->CanAddAngle(sel.firstObject, sel.secondObject);
        } else if (sel.hasThree) {
            const HBGObject a = GetEngineObject(t1);
            const HBGObject b = GetEngineObject(t2);
            parallelAllowed = engine->CanAddAngle(a, b) && engine->CanAddAngle(b, sel.thirdObject) &&
                              engine->CanAddAngle(sel.thirdObject, a);
        }
        setIf(parallelAllowed, {38});
    }
    setIf(engine->CanAddCurvilinearPolygon(), {46});
    // Tangency between a line, circle or conic and a circle.
    if (IsLineCurveSelection(type) && sel.hasTwo) {
        FindEquivalentTangencyVisitor search(this, sel.firstObject, sel.secondObject);
        setIf(nothingFound(search) && engine->CanAddDistance(sel.firstObject, sel.secondObject), {49});
    }
    setIf(IsTypeComboL(type), {50});
    // A vector's coefficients.
    if (has({7}) && sel.hasSingle) {
        FindEquivalentVectorVisitor search(this, sel.singleObject);
        if (nothingFound(search)) {
            setIf(true, {54, 56});
            const ktItemLock<ktVector> vector(sel.single);
            if (vector) {
                gobject* start = vector->GetStartPointObject();
                gobject* end = vector->GetEndPointObject();
                setIf(start != nullptr && end != nullptr &&
                          engine->CanAddVectorDifference(HBGObject(start), HBGObject(end)),
                      {55});
            }
        }
    }
    operationsMask_ = result;
}

ktOperationsMask ktDoc::GetSelectionCapabilities() {
    if (operationsMask_.outOfDate) UpdateSelectionCapabilities();
    return operationsMask_;
}

}  // namespace qb
