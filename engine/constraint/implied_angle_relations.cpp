// The angle relations that incidences, transforms and regular polygons imply, added to an
// angle engine while it is built.

#include <vector>

#include "engine/constraint/angle_engine.h"
#include "engine/expr/algebra_exception.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/graph_type_codes.h"

namespace qb {

namespace {

// Both points lie on the object.
class IncidenceBasedConstraintCreator {
  public:
    virtual ~IncidenceBasedConstraintCreator() = default;
    virtual void Create(angle_constraint_engine& engine, gobject* object, gobject* p,
                        gobject* q) const = 0;
};

// Two points on a circle make an isosceles triangle with its centre.
class CircleIncidenceConstraintCreator final : public IncidenceBasedConstraintCreator {
  public:
    void Create(angle_constraint_engine& engine, gobject* circle, gobject* p,
                gobject* q) const override {
        auto* c = dynamic_cast<gcircle*>(circle);
        gobject* centre = c != nullptr ? c->centre_object() : nullptr;
        if (centre == nullptr) return;
        AESegment* side1 = engine.SegmentDirection(centre, p);
        AESegment* side2 = engine.SegmentDirection(centre, q);
        engine.AddIsosceles(side1, side2, engine.SegmentDirection(p, q));
    }
};

// Two points on a line make a segment perpendicular to the line's normal.
class LineIncidenceConstraintCreator final : public IncidenceBasedConstraintCreator {
  public:
    void Create(angle_constraint_engine& engine, gobject* line, gobject* p,
                gobject* q) const override {
        AESegment* segment = engine.SegmentDirection(p, q);
        if (AELine* direction = engine.FindLineDirection(line)) {
            engine.AddSameDirection(segment, direction, 1);
        }
    }
};

// Calls the creator for every pair of other ends of the object's incident edges of the
// type, in incidence order.
void ForEachIncidentPair(angle_constraint_engine& engine, gobject* object,
                         const IncidenceBasedConstraintCreator& creator, int32_t typeCode) {
    std::vector<gobject*> ends;
    if (const sorted_by_ce_type_gob_list* list = object->incident_edges()) {
        for (gobject* e : list->live()) {
            if (e->type_code() != typeCode) continue;
            if (gobject* end = static_cast<edge*>(e)->other_end(object)) ends.push_back(end);
        }
    }
    for (size_t i = 0; i < ends.size(); ++i) {
        for (size_t j = i + 1; j < ends.size(); ++j) {
            // The same point met twice joins nothing.
            if (ends[i] != ends[j]) creator.Create(engine, object, ends[i], ends[j]);
        }
    }
}

std::vector<gobject*> LiveObjectsOf(const constraint_engine& document) {
    std::vector<gobject*> objects;
    for (gobject* object : document.Objects().live()) objects.push_back(object);
    return objects;
}

}  // namespace

void AddIncidenceRelations(angle_constraint_engine& engine, constraint_engine& document) {
    const CircleIncidenceConstraintCreator onCircle;
    const LineIncidenceConstraintCreator onLine;
    for (gobject* object : LiveObjectsOf(document)) {
        const int32_t code = object->type_code();
        if (code == gtype::kCircle) {
            ForEachIncidentPair(engine, object, onCircle, gtype::kIncidence);
        } else if (code == gtype::kLine || code == gtype::kSegment || code == gtype::kVector) {
            ForEachIncidentPair(engine, object, onLine, gtype::kIncidence);
        }
    }
}

// The graph has no transform vertices with image edges yet; a transform met here is an
// error rather than a relation silently left out.
void AddTransformRelations(angle_constraint_engine&, constraint_engine& document) {
    for (gobject* object : LiveObjectsOf(document)) {
        const int32_t code = object->type_code();
        if (code >= gtype::kTranslation && code <= gtype::kDilatation) {
            throw NotImplementedError("angle relations of transforms");
        }
    }
}

// Likewise for regular polygons and their vertex edges.
void AddNgonRelations(angle_constraint_engine&, constraint_engine& document) {
    for (gobject* object : LiveObjectsOf(document)) {
        const int32_t code = object->type_code();
        if (code == gtype::kNgon || code == gtype::kNgonPoint) {
            throw NotImplementedError("angle relations of regular polygons");
        }
    }
}

}  // namespace qb
