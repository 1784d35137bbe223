#pragma once

// The equivalence search: before an action adds an item it looks for an item that already
// expresses the same thing (a second segment between the same two points, a second
// distance measure between the same two objects), and returns that one instead -- shown
// again if it was hidden. Each visitor inspects the item kinds of one kind of addition and
// runs once over all items in item-set order (ktDoc::FindAndShowEquivalent). The searches
// the add actions run on every add (segments, distances, perimeters, a point's label) are
// handed only the items the item set's relation index names as able to match, in that
// same order (ktDoc::FindEquivalentLineSegment and its neighbours): same answer, without
// a walk over the whole document on every add.
//
// Every visitor's per-kind visits forward to its public check, which takes the visited
// item and its reference; the check holds the criterion and the match rule. Unless a
// visitor says otherwise the first match in visiting order wins and is never replaced.

#include "doc/model/doc.h"
#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_region.h"

#include <vector>

namespace qb {

// What all searches share: the result reference and the first-match rule.
class ktEquivalenceSearchVisitor : public ktItemVisitor {
public:
    ktItemWeakRef GetResult() const { return result_; }

protected:
    bool HasLiveResult() const { return !result_.expired(); }
    void SetResult(const ktItemWeakRef& item) { result_ = item; }

private:
    ktItemWeakRef result_;
};

// A hidden point within the tolerance of a position (strictly, in x and in y). The last
// match wins: an add reuses the hidden point entered last.
class ktDoc::FindEquivalentHiddenPointVisitor : public ktEquivalenceSearchVisitor {
public:
    FindEquivalentHiddenPointVisitor(const s_point& position, HBReal tolerance)
        : position_(position), tolerance_(tolerance) {}

    void VisitPoint(ktPoint& item, const ktItemWeakRef& self) override;
    void Check(ktItem& item, const ktItemWeakRef& self);

private:
    s_point position_;
    HBReal tolerance_;
};

// The segment (or vector) item between two point objects, in either direction.
class ktDoc::FindEquivalentLineSegmentVisitor : public ktEquivalenceSearchVisitor {
public:
    // An object that is no point takes part as an empty handle and so matches nothing.
    FindEquivalentLineSegmentVisitor(ktDoc* document, const HBGObject& a, const HBGObject& b);

    void VisitLineSegment(ktLineSegment& item, const ktItemWeakRef& self) override;
    void VisitVector(ktVector& item, const ktItemWeakRef& self) override;
    // typeCode: the engine kind the item's object must be (11 segment, 14 vector).
    void Check(ktItem& item, const ktItemWeakRef& self, int typeCode);

private:
    HBGObject a_;
    HBGObject b_;
};

// Items whose first parent's engine object is the given one (the measures, constraints
// and annotations of one object). The derived classes say which kinds take part.
class ktDoc::FindEquivalentParentObjectVisitor : public ktEquivalenceSearchVisitor {
public:
    // requiredTypeCode: when not 0, the parent object must also be of that engine kind.
    FindEquivalentParentObjectVisitor(ktDoc* document, const HBGObject& object, int requiredTypeCode = 0);

    void Check(ktItem& item, const ktItemWeakRef& self);

protected:
    ktDoc* document_;

private:
    HBGObject object_;
    int requiredTypeCode_;
};

class ktDoc::FindEquivalentAreaVisitor : public FindEquivalentParentObjectVisitor {
public:
    using FindEquivalentParentObjectVisitor::FindEquivalentParentObjectVisitor;
    void VisitAreaMeasure(ktAreaMeasure& item, const ktItemWeakRef& self) override;
};

class ktDoc::FindEquivalentPerimeterVisitor : public FindEquivalentParentObjectVisitor {
public:
    using FindEquivalentParentObjectVisitor::FindEquivalentParentObjectVisitor;
    void VisitPerimeterMeasure(ktPerimeterMeasure& item, const ktItemWeakRef& self) override;
};

class ktDoc::FindEquivalentCircleRadiusVisitor : public FindEquivalentParentObjectVisitor {
public:
    using FindEquivalentParentObjectVisitor::FindEquivalentParentObjectVisitor;
    void VisitCircleRadiusAnnotation(ktCircleRadiusAnnotation& item, const ktItemWeakRef& self) override;
    void VisitCircleRadiusMeasure(ktCircleRadiusMeasure& item, const ktItemWeakRef& self) override;
    void VisitCircleRadiusConstraint(ktCircleRadiusConstraint& item, const ktItemWeakRef& self) override;
};

class ktDoc::FindEquivalentDirectionVisitor : public FindEquivalentParentObjectVisitor {
public:
    using FindEquivalentParentObjectVisitor::FindEquivalentParentObjectVisitor;
    void VisitDirectionAnnotation(ktDirectionAnnotation& item, const ktItemWeakRef& self) override;
    void VisitDirectionConstraint(ktDirectionConstraint& item, const ktItemWeakRef& self) override;
    void VisitDirectionMeasure(ktDirectionMeasure& item, const ktItemWeakRef& self) override;
};

// The coordinate items of a point: the first parent is the point item of the object.
class ktDoc::FindEquivalentCoordinateVisitor : public FindEquivalentParentObjectVisitor {
public:
    FindEquivalentCoordinateVisitor(ktDoc* document, const HBGObject& point);
    void VisitCoordinateAnnotation(ktCoordinateAnnotation& item, const ktItemWeakRef& self) override;
    void VisitCoordinateConstraint(ktCoordinateConstraint& item, const ktItemWeakRef& self) override;
    void VisitCoordinateMeasure(ktCoordinateMeasure& item, const ktItemWeakRef& self) override;
};

// The coefficient annotations and measures of a vector (coefficient constraints are not
// searched: a constraint does not stand in for a measure here).
class ktDoc::FindEquivalentVectorVisitor : public FindEquivalentParentObjectVisitor {
public:
    FindEquivalentVectorVisitor(ktDoc* document, const HBGObject& vector);
    void VisitVectorCoefficientAnnotation(ktVectorCoefficientAnnotation& item,
                                          const ktItemWeakRef& self) override;
    void VisitVectorCoefficientMeasure(ktVectorCoefficientMeasure& item, const ktItemWeakRef& self) override;
};

// The distance annotations, constraints and measures between two objects, either order.
class ktDoc::FindEquivalentDistanceVisitor : public ktEquivalenceSearchVisitor {
public:
    FindEquivalentDistanceVisitor(ktDoc* document, const HBGObject& a, const HBGObject& b);

    void VisitDistanceAnnotation(ktDistanceAnnotation& item, const ktItemWeakRef& self) override;
    void VisitDistanceConstraint(ktDistanceConstraint& item, const ktItemWeakRef& self) override;
    void VisitDistanceMeasure(ktDistanceMeasure& item, const ktItemWeakRef& self) override;
    void Check(ktItem& item, const ktItemWeakRef& self);

private:
    ktDoc* document_;
    HBGObject a_;
    HBGObject b_;
};

// The angle annotations, constraints and measures between lines a and b, either order.
// The first form also needs the item's quadrant, read in the order a, b, to be the given
// one (first match wins); the survey form takes every angle between the two lines, the
// last one as its result, and marks the quadrants they use (bit q0 + 2 q1).
class ktDoc::FindEquivalentAngleVisitor : public ktEquivalenceSearchVisitor {
public:
    FindEquivalentAngleVisitor(ktDoc* document, const dvAngleQuadrant& quadrant, const HBGObject& a,
                               const HBGObject& b);
    // The survey form.
    FindEquivalentAngleVisitor(ktDoc* document, const HBGObject& a, const HBGObject& b);

    void VisitAngleAnnotation(ktAngleAnnotation& item, const ktItemWeakRef& self) override;
    void VisitAngleConstraint(ktAngleConstraint& item, const ktItemWeakRef& self) override;
    void VisitAngleMeasure(ktAngleMeasure& item, const ktItemWeakRef& self) override;
    void Check(ktItem& item, const ktItemWeakRef& self);
    // The survey's used quadrants, one bit each.
    int GetUsedQuadrants() const { return usedQuadrants_; }

private:
    dvAngleQuadrant quadrant_;
    bool survey_;
    HBGObject a_;
    HBGObject b_;
    int usedQuadrants_ = 0;
};

// The label attached to a point item; further labels are skipped once one is found.
class ktDoc::FindLabelForPointVisitor : public ktEquivalenceSearchVisitor {
public:
    FindLabelForPointVisitor(ktDoc* document, const ktItemWeakRef& point)
        : document_(document), point_(point) {}

    void VisitLabel(ktLabel& item, const ktItemWeakRef& self) override;
    void Check(ktItem& item, const ktItemWeakRef& self);
    bool IsFound() const { return found_; }

private:
    ktDoc* document_;
    ktItemWeakRef point_;
    bool found_ = false;
};

// The point item in a region nearest the region's middle; ties keep the first.
class ktDoc::FindPointVisitor : public ktEquivalenceSearchVisitor {
public:
    explicit FindPointVisitor(const s_region& region);

    void VisitPoint(ktPoint& item, const ktItemWeakRef& self) override;
    void Check(ktItem& item, const ktItemWeakRef& self);

private:
    s_region region_;
    s_point target_;
    HBReal bestDistance_{-1.0};
};

// Counts the point items standing at exactly the position of a point object (the item
// that owns the object counts too).
class ktDoc::GetEquivalentPointCountVisitor : public ktItemVisitor {
public:
    explicit GetEquivalentPointCountVisitor(const HBGObject& point) : point_(point) {}

    void VisitPoint(ktPoint& item, const ktItemWeakRef& self) override;
    void Check(ktItem& item, const ktItemWeakRef& self);
    int GetCount() const { return count_; }

private:
    HBGObject point_;
    int count_ = 0;
};

// The circle about centre a through point b, in this order (points only).
class ktDoc::FindEquivalentCircleVisitor : public ktEquivalenceSearchVisitor {
public:
    FindEquivalentCircleVisitor(ktDoc* document, const HBGObject& centre, const HBGObject& point);

    void VisitCircle(ktCircle& item, const ktItemWeakRef& self) override;
    void Check(ktItem& item, const ktItemWeakRef& self);

private:
    HBGObject centre_;
    HBGObject point_;
};

// An incidence between objects a and b, either order. The incidence edge of a point on a
// curve counts as well as the plain one, and a circle counts through the incidence it
// keeps for its point on the circle.
class ktDoc::FindEquivalentIncidenceVisitor : public ktEquivalenceSearchVisitor {
public:
    FindEquivalentIncidenceVisitor(ktDoc* document, const HBGObject& a, const HBGObject& b);

    void VisitIncidence(ktIncidence& item, const ktItemWeakRef& self) override;
    void VisitCircle(ktCircle& item, const ktItemWeakRef& self) override;
    void Check(ktItem& item, const ktItemWeakRef& self);
    void CheckCircle(ktItem& item, const ktItemWeakRef& self);

private:
    bool IsIncidenceBetween(const gobject* object) const;

    HBGObject a_;
    HBGObject b_;
};

// A relation kept by the engine as a vertex of its own (midpoint, perpendicular bisector)
// between a and b in either order, and, when c is given, with c as its derived object.
class ktDoc::FindEquivalentMidpointConstraintVisitor : public ktEquivalenceSearchVisitor {
public:
    FindEquivalentMidpointConstraintVisitor(ktDoc* document, const HBGObject& a, const HBGObject& b,
                                            const HBGObject& c = HBGObject());

    void VisitMidpointConstraint(ktMidpointConstraint& item, const ktItemWeakRef& self) override;
    void Check(ktItem& item, const ktItemWeakRef& self);

protected:
    FindEquivalentMidpointConstraintVisitor(ktDoc* document, const HBGObject& a, const HBGObject& b,
                                            const HBGObject& c, int typeCode);

private:
    HBGObject a_;
    HBGObject b_;
    HBGObject c_;
    int typeCode_;
};

class ktDoc::FindEquivalentPerpendicularBisectorConstraintVisitor : public FindEquivalentMidpointConstraintVisitor {
public:
    FindEquivalentPerpendicularBisectorConstraintVisitor(ktDoc* document, const HBGObject& a, const HBGObject& b,
                                                         const HBGObject& c = HBGObject());

    void VisitMidpointConstraint(ktMidpointConstraint& item, const ktItemWeakRef& self) override;
    void VisitPerpendicularBisectorConstraint(ktPerpendicularBisectorConstraint& item,
                                              const ktItemWeakRef& self) override;
};

// Perpendicular constraints (an angle edge between lines a and b) and annotations (whose
// two parents' objects are a and b), either order.
class ktDoc::FindEquivalentPerpendicularVisitor : public ktEquivalenceSearchVisitor {
public:
    FindEquivalentPerpendicularVisitor(ktDoc* document, const HBGObject& a, const HBGObject& b);

    void VisitPerpendicularConstraint(ktPerpendicularConstraint& item, const ktItemWeakRef& self) override;
    void VisitPerpendicularAnnotation(ktPerpendicularAnnotation& item, const ktItemWeakRef& self) override;
    void CheckConstraint(ktItem& item, const ktItemWeakRef& self);
    void CheckAnnotation(ktItem& item, const ktItemWeakRef& self);

private:
    ktDoc* document_;
    HBGObject a_;
    HBGObject b_;
};

// A tangency whose edge relates a and b, either order.
class ktDoc::FindEquivalentTangencyVisitor : public ktEquivalenceSearchVisitor {
public:
    FindEquivalentTangencyVisitor(ktDoc* document, const HBGObject& a, const HBGObject& b);

    void VisitTangency(ktTangency& item, const ktItemWeakRef& self) override;
    void Check(ktItem& item, const ktItemWeakRef& self);

private:
    HBGObject a_;
    HBGObject b_;
};

// The lines and circles a point lies on through incidences, in visiting order.
class ktDoc::FindLinesOrCirclesIncidentVisitor : public ktItemVisitor {
public:
    FindLinesOrCirclesIncidentVisitor(ktDoc* document, const HBGObject& point);

    void VisitIncidence(ktIncidence& item, const ktItemWeakRef& self) override;
    void Check(ktItem& item, const ktItemWeakRef& self);
    const std::vector<HBGObject>& GetObjects() const { return objects_; }

private:
    HBGObject point_;
    std::vector<HBGObject> objects_;
};

// The axis line of an axis kind (0 horizontal, 1 vertical). The last match wins.
class ktDoc::FindEquivalentAxisVisitor : public ktEquivalenceSearchVisitor {
public:
    explicit FindEquivalentAxisVisitor(int axisKind) : axisKind_(axisKind) {}

    void VisitLineAxis(ktLineAxis& item, const ktItemWeakRef& self) override;

private:
    int axisKind_;
};

// The regular n-gon about centre a with first vertex b, in this order.
class ktDoc::FindEquivalentNgonVisitor : public ktEquivalenceSearchVisitor {
public:
    FindEquivalentNgonVisitor(ktDoc* document, const HBGObject& centre, const HBGObject& vertex);

    void VisitNgon(ktNgon& item, const ktItemWeakRef& self) override;
    void Check(ktItem& item, const ktItemWeakRef& self);

private:
    HBGObject centre_;
    HBGObject vertex_;
};

// The locus that traces the object with an equal parameter on the circle-envelope side
// (-1: no circle envelope); also notes whether it met a locus of the same object and
// parameter on the other side. The first match wins.
class ktDoc::FindEquivalentLocusVisitor : public ktEquivalenceSearchVisitor {
public:
    FindEquivalentLocusVisitor(const HBGObject& traced, const SymScalar& parameter, int side)
        : traced_(traced), parameter_(parameter), side_(side) {}
    void VisitLocus(ktLocus& item, const ktItemWeakRef& self) override;
    bool OtherSideFound() const { return otherSideFound_; }

private:
    HBGObject traced_;
    SymScalar parameter_;
    int side_;
    bool otherSideFound_ = false;
};

// The function-equation constraint whose first parent is the function item.
class FindConstraintForFunctionVisitor : public ktEquivalenceSearchVisitor {
public:
    FindConstraintForFunctionVisitor(ktDoc* document, const ktItemWeakRef& function)
        : document_(document), function_(function) {}

    void VisitFunctionEquationConstraint(ktFunctionEquationConstraint& item, const ktItemWeakRef& self) override;
    void Check(ktItem& item, const ktItemWeakRef& self);
    bool IsFound() const { return found_; }

private:
    ktDoc* document_;
    ktItemWeakRef function_;
    bool found_ = false;
};

// The first arc-length annotation or measure of the arc object.
class ktArcDistanceSearch final : public ktEquivalenceSearchVisitor {
public:
    explicit ktArcDistanceSearch(const HBGObject& arc) : arc_(arc) {}
    void VisitArcDistanceAnnotation(ktArcDistanceAnnotation& item, const ktItemWeakRef& self) override;
    void VisitArcDistanceMeasure(ktArcDistanceMeasure& item, const ktItemWeakRef& self) override;

private:
    HBGObject arc_;
};

// The proportional-point constraint that places the point on the path (in this order).
class ktPointProportionalSearch final : public ktEquivalenceSearchVisitor {
public:
    ktPointProportionalSearch(const HBGObject& point, const HBGObject& path) : point_(point), path_(path) {}
    void VisitPointProportional(ktPointProportional& item, const ktItemWeakRef& self) override;

private:
    HBGObject point_;
    HBGObject path_;
};

}  // namespace qb
