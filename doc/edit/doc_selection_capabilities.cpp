// ktDoc: what the current selection allows to add. The draw view enables its measure,
// constraint, annotation and construction commands from one 64-bit mask: a bit is set
// when the selection has the right kinds of items, no equivalent item exists yet, and,
// for constraints, the engine agrees beforehand that the constraint could still be
// added. The conditions are independent of each other; the computation only reads the
// document and the engine (the searches run without showing what they find).

#include "doc/edit/equivalence_search.h"
#include "doc/edit/intersection_search.h"
#include "doc/edit/selection_type_combos.h"
#include "doc/items/congruence.h"
#include "doc/items/values/arc_distance.h"
#include "doc/items/values/point_proportional.h"
#include "doc/items/vector.h"
#include "doc/model/doc_result_collectors.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/graph/graph_type_codes.h"

#include <initializer_list>
#include <set>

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
    // The first two of three selected items (first and second are those of two).
    ktItemWeakRef first3, second3;
    HBGObject firstObject, secondObject, thirdObject;
    bool twoApply = false;
    bool hasTwo = false;
    bool threeApply = false;
    bool hasThree = false;

    HBGObject pointObject, otherObject;
    bool hasPointAndOther = false;
};

CapabilitySelection GatherCapabilitySelection(ktDoc& document) {
    CapabilitySelection sel;
    sel.hasSingle = document.GetSingleSelection(sel.single);
    if (sel.hasSingle) {
        sel.singleObject = document.GetEngineObject(sel.single);
        sel.hasSingle = static_cast<bool>(sel.singleObject);
    }
    sel.twoApply = document.GetTwoSelections(sel.first, sel.second);
    if (sel.twoApply) {
        sel.firstObject = document.GetEngineObject(sel.first);
        sel.secondObject = document.GetEngineObject(sel.second);
        sel.hasTwo = sel.firstObject && sel.secondObject;
    }
    sel.threeApply = document.GetThreeSelections(sel.first3, sel.second3, sel.third);
    if (sel.threeApply) {
        sel.thirdObject = document.GetEngineObject(sel.third);
        sel.hasThree = document.GetEngineObject(sel.first3) && document.GetEngineObject(sel.second3) && sel.thirdObject;
    }
    ktItemWeakRef pointItem, otherItem;
    if (document.GetPointAndOtherSelection(pointItem, otherItem)) {
        sel.pointObject = document.GetEngineObject(pointItem);
        sel.otherObject = document.GetEngineObject(otherItem);
        sel.hasPointAndOther = sel.pointObject && sel.otherObject;
    }
    return sel;
}

// The tic marks of one kind (congruence or parallel) that sit on any of the given items,
// as the mark commands refuse a selection with a marked item.
class MarksOnItemsSearch : public ktItemVisitor {
  public:
    MarksOnItemsSearch(const ktItemWeakList& items, bool parallel)
        : items_(items.begin(), items.end()), parallel_(parallel) {}

    void VisitCongruenceAnnotation(ktCongruenceAnnotation& item, const ktItemWeakRef& self) override {
        if (!parallel_ && items_.count(item.GetMarkedItem()) != 0) found_.push_back(self);
    }
    void VisitParallelAnnotation(ktParallelAnnotation& item, const ktItemWeakRef& self) override {
        if (parallel_ && items_.count(item.GetAnnotatedItem()) != 0) found_.push_back(self);
    }

    const ktItemWeakList& GetFound() const { return found_; }

  private:
    std::set<ktItemWeakRef, std::owner_less<ktItemWeakRef>> items_;
    bool parallel_;
    ktItemWeakList found_;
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

    const CapabilitySelection sel = GatherCapabilitySelection(*this);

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
            const HBGObject a = GetEngineObject(sel.first3);
            const HBGObject b = GetEngineObject(sel.second3);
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

ktItemWeakList ktDoc::FindCapabilityEquivalents(int bit) {
    ktItemWeakList found;
    const ktSelectionType type = GetSelectionType();
    if (engine_ == nullptr || type.primary == 1) return found;
    const CapabilitySelection sel = GatherCapabilitySelection(*this);
    const auto has = [&type](std::initializer_list<int> codes) { return CapabilityHasAnyCode(type, codes); };
    const auto search = [this, &found](ktEquivalenceSearchVisitor&& visitor) {
        VisitItems(visitor, false);
        const ktItemWeakRef item = visitor.GetResult();
        if (!item.expired()) found.push_back(item);
    };
    switch (bit) {
        case 0:
        case 3:
        case 4: {
            // Refused only when all four angles between the lines are taken: each of them.
            if (!has({12}) || !sel.hasTwo) break;
            FindEquivalentAngleVisitor survey(this, sel.firstObject, sel.secondObject);
            VisitItems(survey, false);
            if (survey.GetUsedQuadrants() != 0xF) break;
            for (int quadrant = 0; quadrant < 4; ++quadrant)
                search(FindEquivalentAngleVisitor(this, dvAngleQuadrant(quadrant % 2 != 0, quadrant / 2 != 0),
                                                  sel.firstObject, sel.secondObject));
            break;
        }
        case 5:
        case 39:
            if (!IsTypeComboF(type.primary, type.secondary, type.tertiary) || !sel.hasSingle) break;
            if (const ktItemWeakRef item = bit == 5 ? FindEquivalentArea(sel.singleObject)
                                                    : FindEquivalentPerimeter(sel.singleObject);
                !item.expired())
                found.push_back(item);
            break;
        case 7:
        case 8:
        case 9:
            if (!has({4}) || !sel.hasSingle) break;
            if (const ktItemWeakRef item = FindEquivalentCircleRadius(sel.singleObject); !item.expired())
                found.push_back(item);
            break;
        case 12:
        case 13:
        case 14:
            if (has({2}) && sel.hasSingle) search(FindEquivalentCoordinateVisitor(this, sel.singleObject));
            break;
        case 16:
        case 17:
        case 18:
            if (has({3}) && sel.hasSingle) search(FindEquivalentDirectionVisitor(this, sel.singleObject));
            break;
        case 19:
        case 20:
        case 21:
            if (has({10}) && sel.hasSingle && bit != 20) search(ktArcDistanceSearch(sel.singleObject));
            if (has({12, 19, 11}) && sel.hasTwo)
                if (const ktItemWeakRef item = FindEquivalentDistance(sel.firstObject, sel.secondObject);
                    !item.expired())
                    found.push_back(item);
            break;
        case 27:
            if (has({19, 20}) && sel.hasPointAndOther)
                search(FindEquivalentIncidenceVisitor(this, sel.pointObject, sel.otherObject));
            break;
        case 10:
        case 37: {
            // The marks already on the selected items (one, two or three of them, as the
            // refusal asks).
            if (GetSelectionCount() > 3) break;
            MarksOnItemsSearch marks(GetSelectedItems(), bit == 37);
            VisitItems(marks, false);
            found = marks.GetFound();
            break;
        }
        case 28: {
            // The crossing points already marked, when no other crossing can exist.
            if (!has({27, 26, 14, 13, 12}) || !sel.hasTwo || CanAddIntersection(sel.firstObject, sel.secondObject))
                break;
            FindEquivalentIntersectionVisitor crossings(sel.firstObject, sel.secondObject);
            VisitItems(crossings, false);
            for (const HBGObject& point : crossings.GetPoints())
                if (const ktItemWeakRef item = FindItemForObject(point, true); !item.expired())
                    found.push_back(item);
            break;
        }
        case 40:
            if (has({12}) && sel.hasTwo)
                search(FindEquivalentPerpendicularVisitor(this, sel.firstObject, sel.secondObject));
            break;
        case 45:
            if (has({19, 20}) && sel.hasPointAndOther)
                search(ktPointProportionalSearch(sel.pointObject, sel.otherObject));
            break;
        case 49:
            if (IsLineCurveSelection(type) && sel.hasTwo)
                search(FindEquivalentTangencyVisitor(this, sel.firstObject, sel.secondObject));
            break;
        case 54:
        case 55:
        case 56:
            if (has({7}) && sel.hasSingle) search(FindEquivalentVectorVisitor(this, sel.singleObject));
            break;
        default:
            break;
    }
    return found;
}

}  // namespace qb
