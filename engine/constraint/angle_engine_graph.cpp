// Building the angle engine's direction graph from a document engine, which is only read.

#include <vector>

#include "engine/algebra/morpher.h"
#include "engine/constraint/angle_engine.h"
#include "engine/graph/congruences.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/symbolic/quantitative_sym_edge.h"
#include "engine/graph/symbolic/symbolic_measures.h"

namespace qb {

namespace {

// The live incident edges of an object of one type code, in incidence order.
std::vector<edge*> IncidentOfType(const gobject& object, int32_t typeCode) {
    std::vector<edge*> edges;
    if (const sorted_by_ce_type_gob_list* list = object.incident_edges()) {
        for (gobject* e : list->live()) {
            if (e->type_code() == typeCode) edges.push_back(static_cast<edge*>(e));
        }
    }
    return edges;
}

gobject* CircleCentre(gobject* circle) {
    auto* c = dynamic_cast<gcircle*>(circle);
    return c != nullptr ? c->centre_object() : nullptr;
}

// Pass 1: a direction for every line, segment and vector.
void AddLineDirections(angle_constraint_engine& engine, const std::vector<gobject*>& objects,
                       AEContext& context) {
    for (gobject* object : objects) {
        if (object->planning_category() == gcategory::kLineLike)
            engine.InsertObject(new AELine(context, object));
    }
}

// Pass 2: copies of the angle edges and of the direction edges in angle form.
void CopyAnglesAndDirections(angle_constraint_engine& engine,
                             const std::vector<gobject*>& objects) {
    for (gobject* object : objects) {
        if (auto* angle = dynamic_cast<SymAngle*>(object)) {
            AELine* a = engine.FindLineDirection(angle->first());
            AELine* b = engine.FindLineDirection(angle->second());
            if (a == nullptr || b == nullptr) continue;
            auto* copy = new SymAngle(a, b, angle->angle_value());
            copy->set_orientation_bits(angle->orientation());
            engine.InsertObject(copy);
        } else if (auto* direction = dynamic_cast<SymDirection*>(object)) {
            if (direction->is_slope_form()) continue;
            AELine* line = engine.FindLineDirection(direction->first());
            if (line == nullptr) continue;
            engine.InsertObject(new SymDirection(line, direction->angle_value(), false));
        }
    }
}

// Pass 4: a tangent line is perpendicular to the radius to its point of contact.
void AddTangentRadii(angle_constraint_engine& engine, const std::vector<gobject*>& objects) {
    for (gobject* object : objects) {
        if (object->type_code() != gtype::kTangency) continue;
        auto* tangency = static_cast<edge*>(object);
        gobject* line = tangency->first();
        gobject* circle = tangency->second();
        if (line == nullptr || circle == nullptr ||
            line->planning_category() != gcategory::kLineLike ||
            circle->type_code() != gtype::kCircle) {
            continue;
        }
        gobject* centre = CircleCentre(circle);
        AELine* direction = engine.FindLineDirection(line);
        if (centre == nullptr || direction == nullptr) continue;
        for (edge* incidence : IncidentOfType(*line, gtype::kIncidence)) {
            gobject* point = incidence->other_end(line);
            if (point == nullptr || point->type_code() != gtype::kPoint) continue;
            bool onCircle = false;
            for (edge* e : IncidentOfType(*point, gtype::kIncidence)) {
                onCircle = onCircle || e->other_end(point) == circle;
            }
            if (onCircle) {
                engine.AddSameDirection(direction, engine.SegmentDirection(centre, point), 0);
            }
        }
    }
}

// Another four-point congruence at P (joined to it by one of its distance edges) that
// has {Q, X} and {W, P} among its segments: with this one, the sides of a parallelogram.
bool OtherSidesCongruent(const gcongruence4& congruence, gobject* p, gobject* q, gobject* x,
                         gobject* w) {
    for (edge* e : IncidentOfType(*p, gtype::kDistance)) {
        auto* other = dynamic_cast<gcongruence4*>(e->other_end(p));
        if (other == nullptr || other == &congruence) continue;
        if (other->joins(q, x) && other->joins(w, p)) return true;
    }
    return false;
}

// Pass 5: a three-point congruence makes an isosceles triangle at its common endpoint; a
// four-point congruence PQ ~ RS whose quadrilateral's other two sides are congruent too is
// a parallelogram, so PQ and RS are parallel.
void AddCongruenceRelations(angle_constraint_engine& engine, const std::vector<gobject*>& objects) {
    for (gobject* object : objects) {
        if (auto* three = dynamic_cast<gcongruence3*>(object)) {
            gobject* a = three->common_endpoint();
            gobject* b = three->first_other();
            gobject* c = three->second_other();
            if (a == nullptr || b == nullptr || c == nullptr) continue;
            // Base first, then the sides from the last: the order the directions are made
            // in is the order the plan meets them, which fixes the written form of the
            // angles it finds.
            AESegment* base = engine.SegmentDirection(b, c);
            AESegment* side2 = engine.SegmentDirection(a, c);
            AESegment* side1 = engine.SegmentDirection(a, b);
            engine.AddIsosceles(side1, side2, base);
        } else if (auto* four = dynamic_cast<gcongruence4*>(object)) {
            gobject* p = four->endpoint(0);
            gobject* q = four->endpoint(1);
            gobject* r = four->endpoint(2);
            gobject* s = four->endpoint(3);
            if (p == nullptr || q == nullptr || r == nullptr || s == nullptr) continue;
            const bool along =
                Dot(q->as_point() - p->as_point(), s->as_point() - r->as_point()) > HBReal(0);
            gobject* x = along ? s : r;
            gobject* w = along ? r : s;
            if (!OtherSidesCongruent(*four, p, q, x, w)) continue;
            // RS before PQ: the order the directions are made in fixes the written form
            // of the angles found.
            AESegment* rs = engine.SegmentDirection(r, s);
            AESegment* pq = engine.SegmentDirection(p, q);
            engine.AddSameDirection(pq, rs, 0);
        }
    }
}

bool SimplifiesToZero(const SymScalar& a, const SymScalar& b) {
    SymScalar d = Canonicalized(a - b);
    d = d.MutableNode().Simplify();
    return d.IsZero();
}

// Pass 6: a point at equal distances from two points is the apex of an isosceles triangle.
void AddEqualDistanceRelations(angle_constraint_engine& engine,
                               const std::vector<gobject*>& objects) {
    for (gobject* point : objects) {
        if (point->type_code() != gtype::kPoint) continue;
        const std::vector<edge*> distances = IncidentOfType(*point, gtype::kDistance);
        for (size_t i = 0; i < distances.size(); ++i) {
            edge* e = distances[i];
            gobject* x = e->other_end(point);
            auto* ev = dynamic_cast<QuantitativeSymEdge*>(e);
            if (x == nullptr || x->type_code() != gtype::kPoint || ev == nullptr) continue;
            for (size_t j = i + 1; j < distances.size(); ++j) {
                edge* f = distances[j];
                gobject* y = f->other_end(point);
                auto* fv = dynamic_cast<QuantitativeSymEdge*>(f);
                if (y == nullptr || y->type_code() != gtype::kPoint || fv == nullptr) continue;
                if (!SimplifiesToZero(ev->symbolic_value(), fv->symbolic_value())) continue;
                // Base first, then the sides from the last: the order the directions
                // are made in fixes the written form of the angles found.
                AESegment* base = engine.SegmentDirection(x, y);
                AESegment* side2 = engine.SegmentDirection(f->first(), f->second());
                AESegment* side1 = engine.SegmentDirection(e->first(), e->second());
                engine.AddIsosceles(side1, side2, base);
            }
        }
    }
}

// The first point joined by incidences to both objects, walking t1's incidences.
gobject* PointOnBoth(gobject* t1, gobject* t2) {
    for (edge* e : IncidentOfType(*t1, gtype::kIncidence)) {
        gobject* p = e->first();
        if (p == nullptr || p->type_code() != gtype::kPoint) continue;
        for (edge* f : IncidentOfType(*p, gtype::kIncidence)) {
            if (f->first() == p && f->second() == t2) return p;
        }
    }
    return nullptr;
}

bool IsLineLike(const gobject* object) {
    const int32_t code = object->type_code();
    return code == gtype::kLine || code == gtype::kSegment || code == gtype::kVector;
}

// Pass 8: the line from a point to a circle's centre bisects the two tangents from it.
void AddTangentPairBisectors(angle_constraint_engine& engine,
                             const std::vector<gobject*>& objects) {
    for (gobject* circle : objects) {
        if (circle->type_code() != gtype::kCircle) continue;
        gobject* centre = CircleCentre(circle);
        if (centre == nullptr) continue;
        const std::vector<edge*> tangencies = IncidentOfType(*circle, gtype::kTangency);
        for (size_t i = 0; i < tangencies.size(); ++i) {
            gobject* t1 = tangencies[i]->other_end(circle);
            if (t1 == nullptr || !IsLineLike(t1)) continue;
            for (size_t j = i + 1; j < tangencies.size(); ++j) {
                gobject* t2 = tangencies[j]->other_end(circle);
                if (t2 == nullptr || !IsLineLike(t2)) continue;
                gobject* point = PointOnBoth(t1, t2);
                AELine* a = engine.FindLineDirection(t1);
                AELine* b = engine.FindLineDirection(t2);
                if (point == nullptr || a == nullptr || b == nullptr) continue;
                engine.AddBisector(a, b, engine.SegmentDirection(point, centre));
            }
        }
    }
}

}  // namespace

void angle_constraint_engine::BuildFrom(constraint_engine& document) {
    std::vector<gobject*> objects;
    for (gobject* object : document.Objects().live()) objects.push_back(object);
    AddLineDirections(*this, objects, context_);
    CopyAnglesAndDirections(*this, objects);
    AddIncidenceRelations(*this, document);
    AddTangentRadii(*this, objects);
    AddCongruenceRelations(*this, objects);
    AddEqualDistanceRelations(*this, objects);
    AddTransformRelations(*this, document);
    AddTangentPairBisectors(*this, objects);
    AddNgonRelations(*this, document);
}

}  // namespace qb
