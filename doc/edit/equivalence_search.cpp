/*
 * Searches the document's items for one that matches given engine objects, a position or a region,
 * and hands it back as a weak reference that is empty when nothing matches. Visit methods select
 * the kinds of item a search cares about, and a check then compares engine objects or parents and
 * stores a hit with SetResult. Many checks stop at the first live hit, while others look for the
 * nearest point, count, or collect. The ktDoc functions build a visitor, run it over the items,
 * often just those attached to one given object, and return its result.
 */
#include "doc/edit/equivalence_search.h"

#include "doc/items/values/angle_measure.h"
#include "doc/items/values/arc_distance.h"
#include "doc/items/values/area_measure.h"
#include "doc/items/circle.h"
#include "doc/items/values/distance.h"
#include "doc/items/label.h"
#include "doc/items/line_items.h"
#include "doc/items/values/perimeter_measure.h"
#include "doc/items/values/point_proportional.h"

#include "engine/graph/gcircle.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/regular_ngons.h"
#include "engine/graph/relation_vertices.h"

#include <type_traits>
#include <vector>

namespace qb {

namespace {

// Only point objects take part in the searches by end points.
HBGObject SearchPointOrEmpty(const HBGObject& object) { return object.AsPoint() != nullptr ? object : HBGObject(); }

// {x, y} equals {a, b} as an unordered pair (a and b present).
bool IsSameSearchPair(const gobject* x, const gobject* y, const HBGObject& a, const HBGObject& b) {
    // Without this test two null pointers would equal two empty handles, and an item with missing
    // ends would match a search with missing arguments.
    if (!a || !b) return false;
    // The comparison is by address and either way round: a search for A and B also finds an item
    // that stores B and A.
    return (x == a.get() && y == b.get()) || (x == b.get() && y == a.get());
}

// The engine objects of the item's parents, in parent order (gone parents give empty
// handles, so indexes stay in place).
std::vector<HBGObject> SearchParentObjects(const ktItem& item, const ktDoc* document) {
    ktItemWeakList parents;
    const ktDoc::ItemLookup lookup(document);
    item.GetParents(parents, lookup);
    std::vector<HBGObject> objects;
    objects.reserve(parents.size());
    for (const ktItemWeakRef& parent : parents) {
        const ktItemPtr locked = parent.lock();
        objects.push_back(locked ? locked->GetEngineObject() : HBGObject());
    }
    return objects;
}

}  // namespace

// --- Hidden point ---------------------------------------------------------------------------

void ktDoc::FindEquivalentHiddenPointVisitor::VisitPoint(ktPoint&, const ktItemWeakRef& self) {
    // The lock keeps the item alive during the check, and a reference that has already expired is
    // skipped.
    if (const ktItemPtr item = self.lock()) Check(*item, self);
}

void ktDoc::FindEquivalentHiddenPointVisitor::Check(ktItem& item, const ktItemWeakRef& self) {
    // Visible points are left out; visibility is read for the item's own display kind.
    if (item.GetDisplayProperties().GetVisible(item.GetDisplayKind())) return;
    const s_point position = item.GetPositionOrOrigin();
    // The tolerance applies to each axis alone, so the accepted area is a square. With a tolerance
    // of 0.1, a point off by 0.09 in both x and y matches although it is about 0.127 away. The
    // test is strict, so a tolerance of 0 matches nothing.
    if (HBReal::Abs(position.x - position_.x) < tolerance_ && HBReal::Abs(position.y - position_.y) < tolerance_)
        SetResult(self);
}

// --- Axis lines -----------------------------------------------------------------------------

void ktDoc::FindEquivalentAxisVisitor::VisitLineAxis(ktLineAxis& item, const ktItemWeakRef& self) {
    // Compares only the kind of axis; no engine object is involved.
    if (item.GetAxisType() == axisKind_) SetResult(self);
}

// --- Line segment ---------------------------------------------------------------------------

ktDoc::FindEquivalentLineSegmentVisitor::FindEquivalentLineSegmentVisitor(ktDoc* /*document*/, const HBGObject& a,
                                                                          const HBGObject& b)
    : a_(SearchPointOrEmpty(a)), b_(SearchPointOrEmpty(b)) {}

// Passes the type code that belongs to this item class, so that the common check can insist on an
// engine object of the same kind.
void ktDoc::FindEquivalentLineSegmentVisitor::VisitLineSegment(ktLineSegment&, const ktItemWeakRef& self) {
    if (const ktItemPtr item = self.lock()) Check(*item, self, gtype::kSegment);
}

void ktDoc::FindEquivalentLineSegmentVisitor::VisitVector(ktVector&, const ktItemWeakRef& self) {
    if (const ktItemPtr item = self.lock()) Check(*item, self, gtype::kVector);
}

// The type code is tested as well as the class, because the cast to gsegment has to serve vectors
// too and cannot tell the two apart. The end points form an unordered pair for both kinds, so the
// direction of a vector plays no part in the match.
void ktDoc::FindEquivalentLineSegmentVisitor::Check(ktItem& item, const ktItemWeakRef& self, int typeCode) {
    // Once a live hit is stored, the remaining items cost no more than this test.
    if (HasLiveResult()) return;
    const HBGObject object = item.GetEngineObject();
    if (!object || object->type_code() != typeCode) return;
    const auto* segment = dynamic_cast<const gsegment*>(object.get());
    if (segment != nullptr && IsSameSearchPair(segment->first_endpoint(), segment->second_endpoint(), a_, b_))
        SetResult(self);
}

// May return a vector item as well as a segment, since the visitor accepts both. An argument that
// is no point was replaced by an empty handle in the constructor, and then nothing matches.
ktItemWeakRef ktDoc::FindEquivalentLineSegment(const HBGObject& a, const HBGObject& b) {
    FindEquivalentLineSegmentVisitor search(this, a, b);
    // Only an item whose segment object joins a and b can match.
    if (itemSet_) itemSet_->VisitSegmentsBetween(search, a, b);
    return search.GetResult();
}

// --- Parent object --------------------------------------------------------------------------

ktDoc::FindEquivalentParentObjectVisitor::FindEquivalentParentObjectVisitor(ktDoc* document,
                                                                            const HBGObject& object,
                                                                            int requiredTypeCode)
    : document_(document), object_(object), requiredTypeCode_(requiredTypeCode) {}

// A required code of 0 accepts any kind of object. Otherwise the code is tested on the object
// searched for, not on the item, so a search begun with the wrong kind of object rejects every
// item.
void ktDoc::FindEquivalentParentObjectVisitor::Check(ktItem& item, const ktItemWeakRef& self) {
    if (HasLiveResult() || !object_) return;
    if (requiredTypeCode_ != 0 && object_->type_code() != requiredTypeCode_) return;
    const std::vector<HBGObject> parents = SearchParentObjects(item, document_);
    // Only the first parent counts. An item that has the object as a later parent may be offered
    // to this check but does not match.
    if (!parents.empty() && parents.front() == object_) SetResult(self);
}

namespace {

// Check is resolved at compile time, so every search class used here needs an accessible Check
// with these two parameters, its own or inherited. The item is locked for the length of the call.
template <class SearchVisitor>
void CheckSearchedItem(SearchVisitor& search, const ktItemWeakRef& self) {
    if (const ktItemPtr item = self.lock()) search.Check(*item, self);
}

}  // namespace

// Only area measures reach the check, so a perimeter measure of the same shape cannot be returned
// by mistake.
void ktDoc::FindEquivalentAreaVisitor::VisitAreaMeasure(ktAreaMeasure&, const ktItemWeakRef& self) {
    CheckSearchedItem(*this, self);
}

void ktDoc::FindEquivalentPerimeterVisitor::VisitPerimeterMeasure(ktPerimeterMeasure&, const ktItemWeakRef& self) {
    CheckSearchedItem(*this, self);
}

// Visits just the items attached to the shape instead of the whole document. The assertion guards
// that shortcut: should the measure class stop being an attached item, the build fails instead of
// the search quietly missing items.
ktItemWeakRef ktDoc::FindEquivalentPerimeter(const HBGObject& shape) {
    FindEquivalentPerimeterVisitor search(this, shape);
    // Only an item with a parent on the shape's object can match; perimeter measures keep
    // their parents.
    static_assert(std::is_base_of_v<ktAttachedItem, ktPerimeterMeasure>);
    if (itemSet_) itemSet_->VisitChildrenOfObject(search, shape);
    return search.GetResult();
}

// Works like FindEquivalentPerimeter, with the same dependence on the measure being an attached
// item.
ktItemWeakRef ktDoc::FindEquivalentArea(const HBGObject& shape) {
    FindEquivalentAreaVisitor search(this, shape);
    // Only an item with a parent on the shape's object can match; area measures keep
    // their parents.
    static_assert(std::is_base_of_v<ktAttachedItem, ktAreaMeasure>);
    if (itemSet_) itemSet_->VisitChildrenOfObject(search, shape);
    return search.GetResult();
}

// The result can be an annotation, a measure or a constraint, because the visitor checks all three
// kinds. A caller that needs one particular kind has to look at the item it gets.
ktItemWeakRef ktDoc::FindEquivalentCircleRadius(const HBGObject& circle) {
    FindEquivalentCircleRadiusVisitor search(this, circle);
    // The radius items keep the circle as their one parent.
    static_assert(std::is_base_of_v<ktAttachedItem, ktCircleRadiusMeasure>);
    if (itemSet_) itemSet_->VisitChildrenOfObject(search, circle);
    return search.GetResult();
}

// The three radius kinds run the same check, so they count as equivalent to one another here.
void ktDoc::FindEquivalentCircleRadiusVisitor::VisitCircleRadiusAnnotation(ktCircleRadiusAnnotation&,
                                                                           const ktItemWeakRef& self) {
    CheckSearchedItem(*this, self);
}

void ktDoc::FindEquivalentCircleRadiusVisitor::VisitCircleRadiusMeasure(ktCircleRadiusMeasure&,
                                                                        const ktItemWeakRef& self) {
    CheckSearchedItem(*this, self);
}

void ktDoc::FindEquivalentCircleRadiusVisitor::VisitCircleRadiusConstraint(ktCircleRadiusConstraint&,
                                                                           const ktItemWeakRef& self) {
    CheckSearchedItem(*this, self);
}

// Annotation, constraint and measure of a direction are likewise interchangeable for this search.
void ktDoc::FindEquivalentDirectionVisitor::VisitDirectionAnnotation(ktDirectionAnnotation&,
                                                                     const ktItemWeakRef& self) {
    CheckSearchedItem(*this, self);
}

void ktDoc::FindEquivalentDirectionVisitor::VisitDirectionConstraint(ktDirectionConstraint&,
                                                                     const ktItemWeakRef& self) {
    CheckSearchedItem(*this, self);
}

void ktDoc::FindEquivalentDirectionVisitor::VisitDirectionMeasure(ktDirectionMeasure&, const ktItemWeakRef& self) {
    CheckSearchedItem(*this, self);
}

// Requires a point: started with any other object, the inherited check rejects every item before
// it reads any parents.
ktDoc::FindEquivalentCoordinateVisitor::FindEquivalentCoordinateVisitor(ktDoc* document, const HBGObject& point)
    : FindEquivalentParentObjectVisitor(document, point, gtype::kPoint) {}

void ktDoc::FindEquivalentCoordinateVisitor::VisitCoordinateAnnotation(ktCoordinateAnnotation&,
                                                                       const ktItemWeakRef& self) {
    CheckSearchedItem(*this, self);
}

void ktDoc::FindEquivalentCoordinateVisitor::VisitCoordinateConstraint(ktCoordinateConstraint&,
                                                                       const ktItemWeakRef& self) {
    CheckSearchedItem(*this, self);
}

void ktDoc::FindEquivalentCoordinateVisitor::VisitCoordinateMeasure(ktCoordinateMeasure&,
                                                                    const ktItemWeakRef& self) {
    CheckSearchedItem(*this, self);
}

// Requires an object with the vector code, so a plain segment between the same end points finds
// nothing.
ktDoc::FindEquivalentVectorVisitor::FindEquivalentVectorVisitor(ktDoc* document, const HBGObject& vector)
    : FindEquivalentParentObjectVisitor(document, vector, gtype::kVector) {}

void ktDoc::FindEquivalentVectorVisitor::VisitVectorCoefficientAnnotation(ktVectorCoefficientAnnotation&,
                                                                          const ktItemWeakRef& self) {
    CheckSearchedItem(*this, self);
}

void ktDoc::FindEquivalentVectorVisitor::VisitVectorCoefficientMeasure(ktVectorCoefficientMeasure&,
                                                                       const ktItemWeakRef& self) {
    CheckSearchedItem(*this, self);
}

// --- Distance -------------------------------------------------------------------------------

ktDoc::FindEquivalentDistanceVisitor::FindEquivalentDistanceVisitor(ktDoc* document, const HBGObject& a,
                                                                    const HBGObject& b)
    : document_(document), a_(a), b_(b) {}

// As with the radius, all three distance kinds lead to one check and any of them can be the
// result.
void ktDoc::FindEquivalentDistanceVisitor::VisitDistanceAnnotation(ktDistanceAnnotation&,
                                                                   const ktItemWeakRef& self) {
    CheckSearchedItem(*this, self);
}

void ktDoc::FindEquivalentDistanceVisitor::VisitDistanceConstraint(ktDistanceConstraint&,
                                                                   const ktItemWeakRef& self) {
    CheckSearchedItem(*this, self);
}

void ktDoc::FindEquivalentDistanceVisitor::VisitDistanceMeasure(ktDistanceMeasure&, const ktItemWeakRef& self) {
    CheckSearchedItem(*this, self);
}

// Takes the first two parents as an unordered pair and ignores further ones. A parent that is gone
// gives a null pointer, which cannot equal a given object, so an item that has lost an end does
// not match.
void ktDoc::FindEquivalentDistanceVisitor::Check(ktItem& item, const ktItemWeakRef& self) {
    if (HasLiveResult()) return;
    const std::vector<HBGObject> parents = SearchParentObjects(item, document_);
    if (parents.size() >= 2 && IsSameSearchPair(parents[0].get(), parents[1].get(), a_, b_)) SetResult(self);
}

// Visiting the children of a alone is enough, because a match needs both objects as parents.
// Exchanging a and b therefore leads to the same matches.
ktItemWeakRef ktDoc::FindEquivalentDistance(const HBGObject& a, const HBGObject& b) {
    FindEquivalentDistanceVisitor search(this, a, b);
    // Only an item with a parent on a can match; the distance items keep their parents.
    static_assert(std::is_base_of_v<ktAttachedItem, ktDistanceAnnotation> &&
                  std::is_base_of_v<ktAttachedItem, ktDistanceConstraint> &&
                  std::is_base_of_v<ktAttachedItem, ktDistanceMeasure>);
    if (itemSet_) itemSet_->VisitChildrenOfObject(search, a);
    return search.GetResult();
}

// --- Angle ----------------------------------------------------------------------------------

ktDoc::FindEquivalentAngleVisitor::FindEquivalentAngleVisitor(ktDoc* /*document*/, const dvAngleQuadrant& quadrant,
                                                              const HBGObject& a, const HBGObject& b)
    : quadrant_(quadrant), survey_(false), a_(a), b_(b) {}

// Starts a survey: there is no quadrant to look for, and the check records instead which quadrants
// between the two lines are already taken.
ktDoc::FindEquivalentAngleVisitor::FindEquivalentAngleVisitor(ktDoc* /*document*/, const HBGObject& a,
                                                              const HBGObject& b)
    : survey_(true), a_(a), b_(b) {}

void ktDoc::FindEquivalentAngleVisitor::VisitAngleAnnotation(ktAngleAnnotation&, const ktItemWeakRef& self) {
    CheckSearchedItem(*this, self);
}

void ktDoc::FindEquivalentAngleVisitor::VisitAngleConstraint(ktAngleConstraint&, const ktItemWeakRef& self) {
    CheckSearchedItem(*this, self);
}

void ktDoc::FindEquivalentAngleVisitor::VisitAngleMeasure(ktAngleMeasure&, const ktItemWeakRef& self) {
    CheckSearchedItem(*this, self);
}

// Serves both modes of the search. Either way the item must be an attached item with both lines
// among its parents; the order in which it holds them is dealt with by asking for its quadrant
// below.
void ktDoc::FindEquivalentAngleVisitor::Check(ktItem& item, const ktItemWeakRef& self) {
    if (!a_ || !b_) return;
    const auto* angle = dynamic_cast<const ktAttachedItem*>(&item);
    if (angle == nullptr || !angle->HasParentLineObjects(a_, b_)) return;
    // The quadrant is asked for in the order a_, b_, so a quadrant to compare with must be stated
    // for the lines in that same order.
    const dvAngleQuadrant quadrant = angle->GetAngleQuadrantFor(a_, b_);
    if (survey_) {
        // Each quadrant has one bit, at position first flag plus twice the second flag. No flag
        // gives 1, the first alone 2, the second alone 4 and both 1 << 3 = 8, so 15 means that all
        // four quadrants are in use.
        usedQuadrants_ |= 1 << ((quadrant.GetFirstFlag() ? 1 : 0) + (quadrant.GetSecondFlag() ? 2 : 0));
        // The survey has no early stop, since a later item may occupy another quadrant.
        SetResult(self);
        return;
    }
    if (!HasLiveResult() && quadrant == quadrant_) SetResult(self);
}

// Both lines must be present, or the check turns every item down. Angles between the same lines
// but in another quadrant are not equivalent.
ktItemWeakRef ktDoc::FindEquivalentAngle(const dvAngleQuadrant& quadrant, const HBGObject& a, const HBGObject& b) {
    FindEquivalentAngleVisitor search(this, quadrant, a, b);
    // Only an item with a parent on line a can match; the angle items keep their lines as
    // parents.
    static_assert(std::is_base_of_v<ktAttachedItem, ktAngleMeasure>);
    if (itemSet_) itemSet_->VisitChildrenOfObject(search, a);
    return search.GetResult();
}

// Asks whether an angle in the given quadrant exists between the lines of an angle item. Nothing
// here excludes that item itself, so its own quadrant can lead back to it. A reference that does
// not lock to an attached item gives false.
bool ktDoc::HasEquivalentAngle(const ktItemWeakRef& angle, const dvAngleQuadrant& quadrant) {
    const ktItemLock<ktAttachedItem> item(angle);
    if (!item) return false;
    // Parents 0 and 1 fix the order of the lines, and the given quadrant is read in that order.
    return !FindEquivalentAngle(quadrant, item->GetParentLineObject(0), item->GetParentLineObject(1)).expired();
}

// --- Label of a point -----------------------------------------------------------------------

void ktDoc::FindLabelForPointVisitor::VisitLabel(ktLabel& label, const ktItemWeakRef& self) {
    // A label's parents are its own list: read in place, as a file's every label asks.
    if (found_ || point_.expired()) return;
    const std::vector<ktItemWeakRef>& parents = label.GetParentVector();
    // Only the first parent is the labelled point; any later parents have no say.
    if (!parents.empty() && SameItem(parents.front(), point_)) {
        SetResult(self);
        found_ = true;
    }
}

// Makes the same decision as VisitLabel but gets the parents through GetParents, for an item that
// is not known to be a label. The two must be changed together, or they would disagree about which
// label belongs to a point.
void ktDoc::FindLabelForPointVisitor::Check(ktItem& item, const ktItemWeakRef& self) {
    if (found_ || point_.expired()) return;
    ktItemWeakList parents;
    const ItemLookup lookup(document_);
    item.GetParents(parents, lookup);
    if (!parents.empty() && SameItem(parents.front(), point_)) {
        SetResult(self);
        found_ = true;
    }
}

ktItemWeakRef ktDoc::FindLabelForPoint(const ktItemWeakRef& point) {
    FindLabelForPointVisitor search(this, point);
    // Only a label whose parent the point is can match (labels keep their parents).
    static_assert(std::is_base_of_v<ktAttachedItem, ktLabel>);
    // Searches by item and not by engine object, so two point items on one object keep separate
    // labels. The locked pointer lives until the if statement ends, which keeps the raw pointer
    // valid throughout the visit.
    if (const ktItemPtr locked = point.lock(); locked && itemSet_) itemSet_->VisitChildrenOf(search, locked.get());
    return search.GetResult();
}

// --- Nearest point in a region --------------------------------------------------------------

ktDoc::FindPointVisitor::FindPointVisitor(const s_region& region)
    : region_(region),
      target_((region.left + region.right) / HBReal(2.0), (region.top + region.bottom) / HBReal(2.0)) {}

void ktDoc::FindPointVisitor::VisitPoint(ktPoint&, const ktItemWeakRef& self) { CheckSearchedItem(*this, self); }

// Among the points inside the region, keeps the one nearest to its centre. In a region from 0 to
// 10 both ways the centre is (5, 5), so a point at (6, 5), at distance 1, beats one at (5, 8), at
// distance 3. Visibility is not considered.
void ktDoc::FindPointVisitor::Check(ktItem& item, const ktItemWeakRef& self) {
    const s_point position = item.GetPositionOrOrigin();
    if (!region_.Contains(position)) return;
    const HBReal distance = Distance(target_, position);
    // A negative best distance stands for no candidate yet, a value no real distance can take. The
    // strict comparison leaves the earlier point in place when two are equally far away.
    if (bestDistance_ < HBReal(0.0) || distance < bestDistance_) {
        bestDistance_ = distance;
        SetResult(self);
    }
}

// --- Points at one position -----------------------------------------------------------------

void ktDoc::GetEquivalentPointCountVisitor::VisitPoint(ktPoint&, const ktItemWeakRef& self) {
    CheckSearchedItem(*this, self);
}

// Counts matches instead of storing one. If the point searched for has an item of its own among
// those visited, that item is counted as well, so a point alone at its place gives 1, not 0.
void ktDoc::GetEquivalentPointCountVisitor::Check(ktItem& item, const ktItemWeakRef&) {
    if (!point_) return;
    const HBGObject object = item.GetEngineObject();
    if (!object) return;
    // The positions must coincide exactly; there is no tolerance as in the hidden point search.
    if (Distance(GetPointPosition(object), GetPointPosition(point_)) == HBReal(0.0)) ++count_;
}

// --- Circle ---------------------------------------------------------------------------------

ktDoc::FindEquivalentCircleVisitor::FindEquivalentCircleVisitor(ktDoc* /*document*/, const HBGObject& centre,
                                                                const HBGObject& point)
    : centre_(SearchPointOrEmpty(centre)), point_(SearchPointOrEmpty(point)) {}

void ktDoc::FindEquivalentCircleVisitor::VisitCircle(ktCircle&, const ktItemWeakRef& self) {
    CheckSearchedItem(*this, self);
}

void ktDoc::FindEquivalentCircleVisitor::Check(ktItem& item, const ktItemWeakRef& self) {
    // The constructor empties a handle that is not a point. Leaving here in that case matters,
    // because an empty handle would otherwise equal a circle whose centre or point is null.
    if (HasLiveResult() || !centre_ || !point_) return;
    const HBGObject object = item.GetEngineObject();
    // A circle object of another class fails the cast and cannot match, even if it has the same
    // centre and radius.
    const auto* circle = dynamic_cast<const gcircle*>(GObjectAsCircle(object));
    // Ordered: a circle about the point through the centre is another circle.
    if (circle != nullptr && circle->centre_object() == centre_.get() && circle->point_on_circle() == point_.get())
        SetResult(self);
}

// --- Incidence ------------------------------------------------------------------------------

ktDoc::FindEquivalentIncidenceVisitor::FindEquivalentIncidenceVisitor(ktDoc* /*document*/, const HBGObject& a,
                                                                      const HBGObject& b)
    : a_(a), b_(b) {}

// Used for the object of an incidence item and for the edge a circle carries. Null gives false, so
// both callers can pass on what they get without testing it first.
bool ktDoc::FindEquivalentIncidenceVisitor::IsIncidenceBetween(const gobject* object) const {
    if (object == nullptr) return false;
    // A point on a curve is tied by the on-curve edge; searching the plain incidence
    // alone would never find those, and the engine would then refuse the duplicate.
    const int32_t type = object->type_code();
    if (type != gtype::kIncidence && type != gtype::kOnCurve) return false;
    const auto* incidence = dynamic_cast<const edge*>(object);
    return incidence != nullptr && IsSameSearchPair(incidence->first(), incidence->second(), a_, b_);
}

void ktDoc::FindEquivalentIncidenceVisitor::VisitIncidence(ktIncidence&, const ktItemWeakRef& self) {
    CheckSearchedItem(*this, self);
}

// A circle can itself hold the edge that ties its point to it, so circles are examined besides the
// incidence items.
void ktDoc::FindEquivalentIncidenceVisitor::VisitCircle(ktCircle&, const ktItemWeakRef& self) {
    if (const ktItemPtr item = self.lock()) CheckCircle(*item, self);
}

void ktDoc::FindEquivalentIncidenceVisitor::Check(ktItem& item, const ktItemWeakRef& self) {
    if (HasLiveResult()) return;
    if (IsIncidenceBetween(item.GetEngineObject().get())) SetResult(self);
}

// A hit stores the circle item, so the result of this search is not necessarily an incidence.
// Circles of a class other than gcircle are passed over.
void ktDoc::FindEquivalentIncidenceVisitor::CheckCircle(ktItem& item, const ktItemWeakRef& self) {
    if (HasLiveResult()) return;
    const HBGObject object = item.GetEngineObject();
    const auto* circle = dynamic_cast<const gcircle*>(GObjectAsCircle(object));
    if (circle != nullptr && IsIncidenceBetween(circle->incidence_edge())) SetResult(self);
}

// --- Midpoint and perpendicular bisector -----------------------------------------------------

ktDoc::FindEquivalentMidpointConstraintVisitor::FindEquivalentMidpointConstraintVisitor(ktDoc* document,
                                                                                        const HBGObject& a,
                                                                                        const HBGObject& b,
                                                                                        const HBGObject& c)
    : FindEquivalentMidpointConstraintVisitor(document, a, b, c, gtype::kMidpoint) {}

// The type code is a parameter so that the perpendicular bisector search can reuse the check with
// a different kind of relation.
ktDoc::FindEquivalentMidpointConstraintVisitor::FindEquivalentMidpointConstraintVisitor(
    ktDoc* /*document*/, const HBGObject& a, const HBGObject& b, const HBGObject& c, int typeCode)
    : a_(a), b_(b), c_(c), typeCode_(typeCode) {}

void ktDoc::FindEquivalentMidpointConstraintVisitor::VisitMidpointConstraint(ktMidpointConstraint&,
                                                                             const ktItemWeakRef& self) {
    CheckSearchedItem(*this, self);
}

// Objects a and b are required and may come in either order, while c is optional: if it is empty,
// any derived object will do, and if it is given, the relation must have produced exactly that
// object.
void ktDoc::FindEquivalentMidpointConstraintVisitor::Check(ktItem& item, const ktItemWeakRef& self) {
    if (HasLiveResult() || !a_ || !b_) return;
    const HBGObject object = item.GetEngineObject();
    // Different relations can rest on the same two objects, so the code has to agree before the
    // objects are compared.
    if (!object || object->type_code() != typeCode_) return;
    const auto* relation = dynamic_cast<const grelation*>(object.get());
    if (relation == nullptr) return;
    if (c_ && relation->derived_object() != c_.get()) return;
    if (IsSameSearchPair(relation->first_object(), relation->second_object(), a_, b_)) SetResult(self);
}

// Inherits the check and changes only the required code; the visit methods that follow exchange
// the kind of item that gets to it.
ktDoc::FindEquivalentPerpendicularBisectorConstraintVisitor::FindEquivalentPerpendicularBisectorConstraintVisitor(
    ktDoc* document, const HBGObject& a, const HBGObject& b, const HBGObject& c)
    : FindEquivalentMidpointConstraintVisitor(document, a, b, c, gtype::kPerpendicularBisector) {}

// Midpoints are no perpendicular bisectors.
void ktDoc::FindEquivalentPerpendicularBisectorConstraintVisitor::VisitMidpointConstraint(ktMidpointConstraint&,
                                                                                         const ktItemWeakRef&) {}

// Hands the item to the inherited check, which now accepts only the bisector code given in the
// constructor.
void ktDoc::FindEquivalentPerpendicularBisectorConstraintVisitor::VisitPerpendicularBisectorConstraint(
    ktPerpendicularBisectorConstraint&, const ktItemWeakRef& self) {
    CheckSearchedItem(*this, self);
}

// --- Perpendicular --------------------------------------------------------------------------

ktDoc::FindEquivalentPerpendicularVisitor::FindEquivalentPerpendicularVisitor(ktDoc* document, const HBGObject& a,
                                                                              const HBGObject& b)
    : document_(document), a_(a), b_(b) {}

// Constraints and annotations need separate checks, since the pair of lines is read from the
// engine edge for the one and from the item's parents for the other.
void ktDoc::FindEquivalentPerpendicularVisitor::VisitPerpendicularConstraint(ktPerpendicularConstraint&,
                                                                             const ktItemWeakRef& self) {
    if (const ktItemPtr item = self.lock()) CheckConstraint(*item, self);
}

void ktDoc::FindEquivalentPerpendicularVisitor::VisitPerpendicularAnnotation(ktPerpendicularAnnotation&,
                                                                             const ktItemWeakRef& self) {
    if (const ktItemPtr item = self.lock()) CheckAnnotation(*item, self);
}

// Matches the two ends of an angle edge. The size of the angle is not looked at, because only
// perpendicular constraints are sent here.
void ktDoc::FindEquivalentPerpendicularVisitor::CheckConstraint(ktItem& item, const ktItemWeakRef& self) {
    if (HasLiveResult()) return;
    const HBGObject object = item.GetEngineObject();
    if (!object || object->type_code() != gtype::kAngle) return;
    const auto* angle = dynamic_cast<const edge*>(object.get());
    if (angle != nullptr && IsSameSearchPair(angle->first(), angle->second(), a_, b_)) SetResult(self);
}

// Compares the first two parents in either order; an annotation with fewer than two parents cannot
// match.
void ktDoc::FindEquivalentPerpendicularVisitor::CheckAnnotation(ktItem& item, const ktItemWeakRef& self) {
    if (HasLiveResult()) return;
    const std::vector<HBGObject> parents = SearchParentObjects(item, document_);
    if (parents.size() >= 2 && IsSameSearchPair(parents[0].get(), parents[1].get(), a_, b_)) SetResult(self);
}

// --- Tangency -------------------------------------------------------------------------------

ktDoc::FindEquivalentTangencyVisitor::FindEquivalentTangencyVisitor(ktDoc* /*document*/, const HBGObject& a,
                                                                    const HBGObject& b)
    : a_(a), b_(b) {}

void ktDoc::FindEquivalentTangencyVisitor::VisitTangency(ktTangency&, const ktItemWeakRef& self) {
    CheckSearchedItem(*this, self);
}

// Handles two forms of tangency, an edge between the two objects and a relation that also involves
// the point of tangency. In both forms the two objects may come in either order.
void ktDoc::FindEquivalentTangencyVisitor::Check(ktItem& item, const ktItemWeakRef& self) {
    if (HasLiveResult()) return;
    const HBGObject object = item.GetEngineObject();
    // An edge is decided here for good, match or not. A missing object makes the cast give null
    // and falls through to the test below, which rejects it.
    if (const auto* tangency = dynamic_cast<const edge*>(object.get())) {
        if (IsSameSearchPair(tangency->first(), tangency->second(), a_, b_)) SetResult(self);
        return;
    }
    // A tangent to a curve relates the curve and the tangent line; the point of tangency
    // is the relation's middle object.
    if (object && object->type_code() == gtype::kCurveTangent) {
        const auto* relation = dynamic_cast<const grelation*>(object.get());
        // Takes the first and the derived object, unlike the midpoint check, which pairs the first
        // with the second.
        if (relation != nullptr && IsSameSearchPair(relation->first_object(), relation->derived_object(), a_, b_))
            SetResult(self);
    }
}

// --- Lines and circles through a point ------------------------------------------------------

ktDoc::FindLinesOrCirclesIncidentVisitor::FindLinesOrCirclesIncidentVisitor(ktDoc* /*document*/, const HBGObject& point)
    : point_(point) {}

void ktDoc::FindLinesOrCirclesIncidentVisitor::VisitIncidence(ktIncidence&, const ktItemWeakRef& self) {
    CheckSearchedItem(*this, self);
}

// Collects every suitable curve through the point in objects_ and stores no item as a result, so
// it has no early stop. A curve tied to the point by two visited items is listed twice.
void ktDoc::FindLinesOrCirclesIncidentVisitor::Check(ktItem& item, const ktItemWeakRef&) {
    if (!point_) return;
    const HBGObject object = item.GetEngineObject();
    // Both codes are accepted because a point may be tied to its curve by either kind of edge, as
    // in the incidence search.
    if (!object || (object->type_code() != gtype::kIncidence && object->type_code() != gtype::kOnCurve)) return;
    const auto* incidence = dynamic_cast<const edge*>(object.get());
    // The engine puts the point first.
    if (incidence == nullptr || incidence->first() != point_.get() || incidence->second() == nullptr) return;
    HBGObject curve(incidence->second());
    // An object that is neither line-like nor a circle is dropped, even though the point lies on
    // it.
    if (GObjectAsLineLike(curve) != nullptr || GObjectAsCircle(curve) != nullptr) objects_.push_back(curve);
}

// --- N-gon ----------------------------------------------------------------------------------

ktDoc::FindEquivalentNgonVisitor::FindEquivalentNgonVisitor(ktDoc* /*document*/, const HBGObject& centre,
                                                            const HBGObject& vertex)
    : centre_(centre), vertex_(vertex) {}

void ktDoc::FindEquivalentNgonVisitor::VisitNgon(ktNgon&, const ktItemWeakRef& self) { CheckSearchedItem(*this, self); }

// Centre and first vertex must both agree, in these roles. The same figure begun at another vertex
// is no match, and the number of sides is not compared.
void ktDoc::FindEquivalentNgonVisitor::Check(ktItem& item, const ktItemWeakRef& self) {
    if (HasLiveResult() || !centre_ || !vertex_) return;
    const HBGObject object = item.GetEngineObject();
    const auto* ngon = dynamic_cast<const gngon*>(object.AsNgon());
    if (ngon != nullptr && ngon->centre() == centre_.get() && ngon->first_vertex() == vertex_.get())
        SetResult(self);
}

// --- Constraint of a function ---------------------------------------------------------------

void FindConstraintForFunctionVisitor::VisitFunctionEquationConstraint(ktFunctionEquationConstraint&,
                                                                       const ktItemWeakRef& self) {
    CheckSearchedItem(*this, self);
}

// The function must be the first parent of the constraint. The first hit sets found_, and the
// items visited after it are skipped.
void FindConstraintForFunctionVisitor::Check(ktItem& item, const ktItemWeakRef& self) {
    if (found_ || function_.expired()) return;
    ktItemWeakList parents;
    const ktDoc::ItemLookup lookup(document_);
    item.GetParents(parents, lookup);
    if (!parents.empty() && SameItem(parents.front(), function_)) {
        SetResult(self);
        found_ = true;
    }
}

// Goes through the document's items and not just the children of the function. The output
// reference is written only on success, so after a false result the caller's value is unchanged.
bool ktDoc::FindConstraintForFunction(const ktItemWeakRef& function, ktItemWeakRef& constraint) {
    FindConstraintForFunctionVisitor search(this, function);
    VisitItems(search, false);
    if (!search.IsFound()) return false;
    constraint = search.GetResult();
    return true;
}

// The item itself decides whether it measures the arc. It is used directly through the reference
// passed in, so no lock is needed, and the first live hit ends the comparison.
void ktArcDistanceSearch::VisitArcDistanceAnnotation(ktArcDistanceAnnotation& item, const ktItemWeakRef& self) {
    if (!HasLiveResult() && item.MeasuresArc(arc_)) SetResult(self);
}

// Annotation and measure of an arc count as equivalent, so whichever is visited first becomes the
// result.
void ktArcDistanceSearch::VisitArcDistanceMeasure(ktArcDistanceMeasure& item, const ktItemWeakRef& self) {
    if (!HasLiveResult() && item.MeasuresArc(arc_)) SetResult(self);
}

// Point and path are handed over in fixed roles, and the item does the comparison itself.
void ktPointProportionalSearch::VisitPointProportional(ktPointProportional& item, const ktItemWeakRef& self) {
    if (!HasLiveResult() && item.IsBetween(point_, path_)) SetResult(self);
}

}  // namespace qb
