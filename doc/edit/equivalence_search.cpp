#include "doc/edit/equivalence_search.h"

#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"

#include <vector>

namespace qb {

namespace {

// Only point objects take part in the searches by end points.
HBGObject PointOrEmpty(const HBGObject& object) { return object.AsPoint() != nullptr ? object : HBGObject(); }

// {x, y} equals {a, b} as an unordered pair (a and b present).
bool IsSameObjectPair(const gobject* x, const gobject* y, const HBGObject& a, const HBGObject& b) {
    if (!a || !b) return false;
    return (x == a.get() && y == b.get()) || (x == b.get() && y == a.get());
}

// The engine objects of the item's parents, in parent order (gone parents give empty
// handles, so indexes stay in place).
std::vector<HBGObject> ParentObjects(const ktItem& item, const ktDoc* document) {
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
    if (const ktItemPtr item = self.lock()) Check(*item, self);
}

void ktDoc::FindEquivalentHiddenPointVisitor::Check(ktItem& item, const ktItemWeakRef& self) {
    if (item.GetDisplayProperties().GetVisible(item.GetDisplayKind())) return;
    const s_point position = item.GetPositionOrOrigin();
    if (HBReal::Abs(position.x - position_.x) < tolerance_ && HBReal::Abs(position.y - position_.y) < tolerance_)
        SetResult(self);
}

// --- Line segment ---------------------------------------------------------------------------

ktDoc::FindEquivalentLineSegmentVisitor::FindEquivalentLineSegmentVisitor(ktDoc* document, const HBGObject& a,
                                                                          const HBGObject& b)
    : document_(document), a_(PointOrEmpty(a)), b_(PointOrEmpty(b)) {}

void ktDoc::FindEquivalentLineSegmentVisitor::VisitLineSegment(ktLineSegment&, const ktItemWeakRef& self) {
    if (const ktItemPtr item = self.lock()) Check(*item, self, gtype::kSegment);
}

void ktDoc::FindEquivalentLineSegmentVisitor::VisitVector(ktVector&, const ktItemWeakRef& self) {
    if (const ktItemPtr item = self.lock()) Check(*item, self, gtype::kVector);
}

void ktDoc::FindEquivalentLineSegmentVisitor::Check(ktItem& item, const ktItemWeakRef& self, int typeCode) {
    if (HasLiveResult()) return;
    const HBGObject object = item.GetEngineObject();
    if (!object || object->type_code() != typeCode) return;
    const auto* segment = dynamic_cast<const gsegment*>(object.get());
    if (segment != nullptr && IsSameObjectPair(segment->first_endpoint(), segment->second_endpoint(), a_, b_))
        SetResult(self);
}

ktItemWeakRef ktDoc::FindEquivalentLineSegment(const HBGObject& a, const HBGObject& b) {
    FindEquivalentLineSegmentVisitor search(this, a, b);
    VisitItems(search, false);
    return search.GetResult();
}

// --- Parent object --------------------------------------------------------------------------

ktDoc::FindEquivalentParentObjectVisitor::FindEquivalentParentObjectVisitor(ktDoc* document,
                                                                            const HBGObject& object,
                                                                            int requiredTypeCode)
    : document_(document), object_(object), requiredTypeCode_(requiredTypeCode) {}

void ktDoc::FindEquivalentParentObjectVisitor::Check(ktItem& item, const ktItemWeakRef& self) {
    if (HasLiveResult() || !object_) return;
    if (requiredTypeCode_ != 0 && object_->type_code() != requiredTypeCode_) return;
    const std::vector<HBGObject> parents = ParentObjects(item, document_);
    if (!parents.empty() && parents.front() == object_) SetResult(self);
}

namespace {

template <class SearchVisitor>
void CheckVisitedItem(SearchVisitor& search, const ktItemWeakRef& self) {
    if (const ktItemPtr item = self.lock()) search.Check(*item, self);
}

}  // namespace

void ktDoc::FindEquivalentAreaVisitor::VisitAreaMeasure(ktAreaMeasure&, const ktItemWeakRef& self) {
    CheckVisitedItem(*this, self);
}

void ktDoc::FindEquivalentPerimeterVisitor::VisitPerimeterMeasure(ktPerimeterMeasure&, const ktItemWeakRef& self) {
    CheckVisitedItem(*this, self);
}

void ktDoc::FindEquivalentCircleRadiusVisitor::VisitCircleRadiusAnnotation(ktCircleRadiusAnnotation&,
                                                                           const ktItemWeakRef& self) {
    CheckVisitedItem(*this, self);
}

void ktDoc::FindEquivalentCircleRadiusVisitor::VisitCircleRadiusMeasure(ktCircleRadiusMeasure&,
                                                                        const ktItemWeakRef& self) {
    CheckVisitedItem(*this, self);
}

void ktDoc::FindEquivalentCircleRadiusVisitor::VisitCircleRadiusConstraint(ktCircleRadiusConstraint&,
                                                                           const ktItemWeakRef& self) {
    CheckVisitedItem(*this, self);
}

void ktDoc::FindEquivalentDirectionVisitor::VisitDirectionAnnotation(ktDirectionAnnotation&,
                                                                     const ktItemWeakRef& self) {
    CheckVisitedItem(*this, self);
}

void ktDoc::FindEquivalentDirectionVisitor::VisitDirectionConstraint(ktDirectionConstraint&,
                                                                     const ktItemWeakRef& self) {
    CheckVisitedItem(*this, self);
}

void ktDoc::FindEquivalentDirectionVisitor::VisitDirectionMeasure(ktDirectionMeasure&, const ktItemWeakRef& self) {
    CheckVisitedItem(*this, self);
}

ktDoc::FindEquivalentCoordinateVisitor::FindEquivalentCoordinateVisitor(ktDoc* document, const HBGObject& point)
    : FindEquivalentParentObjectVisitor(document, point, gtype::kPoint) {}

void ktDoc::FindEquivalentCoordinateVisitor::VisitCoordinateAnnotation(ktCoordinateAnnotation&,
                                                                       const ktItemWeakRef& self) {
    CheckVisitedItem(*this, self);
}

void ktDoc::FindEquivalentCoordinateVisitor::VisitCoordinateConstraint(ktCoordinateConstraint&,
                                                                       const ktItemWeakRef& self) {
    CheckVisitedItem(*this, self);
}

void ktDoc::FindEquivalentCoordinateVisitor::VisitCoordinateMeasure(ktCoordinateMeasure&,
                                                                    const ktItemWeakRef& self) {
    CheckVisitedItem(*this, self);
}

ktDoc::FindEquivalentVectorVisitor::FindEquivalentVectorVisitor(ktDoc* document, const HBGObject& vector)
    : FindEquivalentParentObjectVisitor(document, vector, gtype::kVector) {}

void ktDoc::FindEquivalentVectorVisitor::VisitVectorCoefficientAnnotation(ktVectorCoefficientAnnotation&,
                                                                          const ktItemWeakRef& self) {
    CheckVisitedItem(*this, self);
}

void ktDoc::FindEquivalentVectorVisitor::VisitVectorCoefficientMeasure(ktVectorCoefficientMeasure&,
                                                                       const ktItemWeakRef& self) {
    CheckVisitedItem(*this, self);
}

// --- Distance -------------------------------------------------------------------------------

ktDoc::FindEquivalentDistanceVisitor::FindEquivalentDistanceVisitor(ktDoc* document, const HBGObject& a,
                                                                    const HBGObject& b)
    : document_(document), a_(a), b_(b) {}

void ktDoc::FindEquivalentDistanceVisitor::VisitDistanceAnnotation(ktDistanceAnnotation&,
                                                                   const ktItemWeakRef& self) {
    CheckVisitedItem(*this, self);
}

void ktDoc::FindEquivalentDistanceVisitor::VisitDistanceConstraint(ktDistanceConstraint&,
                                                                   const ktItemWeakRef& self) {
    CheckVisitedItem(*this, self);
}

void ktDoc::FindEquivalentDistanceVisitor::VisitDistanceMeasure(ktDistanceMeasure&, const ktItemWeakRef& self) {
    CheckVisitedItem(*this, self);
}

void ktDoc::FindEquivalentDistanceVisitor::Check(ktItem& item, const ktItemWeakRef& self) {
    if (HasLiveResult()) return;
    const std::vector<HBGObject> parents = ParentObjects(item, document_);
    if (parents.size() >= 2 && IsSameObjectPair(parents[0].get(), parents[1].get(), a_, b_)) SetResult(self);
}

// --- Label of a point -----------------------------------------------------------------------

void ktDoc::FindLabelForPointVisitor::VisitLabel(ktLabel&, const ktItemWeakRef& self) {
    CheckVisitedItem(*this, self);
}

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
    VisitItems(search, false);
    return search.GetResult();
}

// --- Nearest point in a region --------------------------------------------------------------

ktDoc::FindPointVisitor::FindPointVisitor(const s_region& region)
    : region_(region),
      target_((region.left + region.right) / HBReal(2.0), (region.top + region.bottom) / HBReal(2.0)) {}

void ktDoc::FindPointVisitor::VisitPoint(ktPoint&, const ktItemWeakRef& self) { CheckVisitedItem(*this, self); }

void ktDoc::FindPointVisitor::Check(ktItem& item, const ktItemWeakRef& self) {
    const s_point position = item.GetPositionOrOrigin();
    if (!region_.Contains(position)) return;
    const HBReal distance = Distance(target_, position);
    if (bestDistance_ < HBReal(0.0) || distance < bestDistance_) {
        bestDistance_ = distance;
        SetResult(self);
    }
}

// --- Points at one position -----------------------------------------------------------------

void ktDoc::GetEquivalentPointCountVisitor::VisitPoint(ktPoint&, const ktItemWeakRef& self) {
    CheckVisitedItem(*this, self);
}

void ktDoc::GetEquivalentPointCountVisitor::Check(ktItem& item, const ktItemWeakRef&) {
    if (!point_) return;
    const HBGObject object = item.GetEngineObject();
    if (!object) return;
    if (Distance(GetPointPosition(object), GetPointPosition(point_)) == HBReal(0.0)) ++count_;
}

}  // namespace qb
