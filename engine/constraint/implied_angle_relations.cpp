// The angle relations that incidences, transforms and regular polygons imply, added to an
// angle engine while it is built.

#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/constraint/angle_engine.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/regular_ngons.h"
#include "engine/graph/transforms.h"

namespace qb {

namespace {

// Both points lie on the object.
class IncidenceBasedConstraintCreator {
  public:
    virtual ~IncidenceBasedConstraintCreator() = default;
    virtual void Create(angle_constraint_engine& engine, gobject* object, gobject* p,
                        gobject* q) const = 0;
};

// Two points at the same distance from a centre make an isosceles triangle with it.
void AddCentredIsosceles(angle_constraint_engine& engine, gobject* centre, gobject* p, gobject* q) {
    if (centre == nullptr) return;
    AESegment* side1 = engine.SegmentDirection(centre, p);
    AESegment* side2 = engine.SegmentDirection(centre, q);
    engine.AddIsosceles(side1, side2, engine.SegmentDirection(p, q));
}

// Two points on a circle make an isosceles triangle with its centre.
class CircleIncidenceConstraintCreator final : public IncidenceBasedConstraintCreator {
  public:
    void Create(angle_constraint_engine& engine, gobject* circle, gobject* p,
                gobject* q) const override {
        auto* c = dynamic_cast<gcircle*>(circle);
        AddCentredIsosceles(engine, c != nullptr ? c->centre_object() : nullptr, p, q);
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

// Two vertices of a regular polygon make an isosceles triangle with its centre.
class NgonIncidenceConstraintCreator final : public IncidenceBasedConstraintCreator {
  public:
    void Create(angle_constraint_engine& engine, gobject* ngon, gobject* p,
                gobject* q) const override {
        auto* n = dynamic_cast<gngon*>(ngon);
        AddCentredIsosceles(engine, n != nullptr ? n->centre() : nullptr, p, q);
    }
};

// B is the image of A and B2 the image of A2 under one transform.
class TransformBasedConstraintCreator {
  public:
    virtual ~TransformBasedConstraintCreator() = default;
    virtual void Create(angle_constraint_engine& engine, gobject* a, gobject* a2, gobject* b,
                        gobject* b2) const = 0;
};

// A segment and its mirror image are bisected by the mirror.
class ReflectionBasedConstraintCreator final : public TransformBasedConstraintCreator {
  public:
    explicit ReflectionBasedConstraintCreator(gobject* mirror) : mirror_(mirror) {}
    void Create(angle_constraint_engine& engine, gobject* a, gobject* a2, gobject* b,
                gobject* b2) const override {
        AELine* mirror = engine.FindLineDirection(mirror_);
        if (mirror == nullptr) return;
        // The image's direction is made before the source's: the order the directions
        // are made in fixes the written form of the angles found.
        AESegment* image = engine.SegmentDirection(b, b2);
        AESegment* source = engine.SegmentDirection(a, a2);
        engine.AddBisector(source, image, mirror);
    }

  private:
    gobject* mirror_;
};

// A segment and its translate (or its image under a dilatation) are parallel.
class TranslationBasedConstraintCreator final : public TransformBasedConstraintCreator {
  public:
    void Create(angle_constraint_engine& engine, gobject* a, gobject* a2, gobject* b,
                gobject* b2) const override {
        // The image's direction is made before the source's: the order the directions
        // are made in fixes the written form of the angles found.
        AESegment* image = engine.SegmentDirection(b, b2);
        AESegment* source = engine.SegmentDirection(a, a2);
        engine.AddSameDirection(source, image, 0);
    }
};

// A half turn less when exactly one of the two segment directions was found stored the
// other way round (from its second point to its first), so that the value still reads
// from the first direction to the second.
SymScalar ReadAlong(const SymScalar& value, bool firstReversed, bool secondReversed) {
    return firstReversed != secondReversed ? value - PiConstant() : value;
}

// A segment's rotated image turns by the rotation angle.
class RotationBasedConstraintCreator final : public TransformBasedConstraintCreator {
  public:
    explicit RotationBasedConstraintCreator(const SymScalar& angle) : angle_(angle) {}
    void Create(angle_constraint_engine& engine, gobject* a, gobject* a2, gobject* b,
                gobject* b2) const override {
        AESegment* s1 = engine.SegmentDirection(a, a2);
        AESegment* s2 = engine.SegmentDirection(b, b2);
        // The relation reads from source segment A A2 to image segment B B2, whichever
        // way round the two directions were first made.
        const SymScalar value = ReadAlong(angle_, s1->first_point() != a, s2->first_point() != b);
        engine.AddAngle(s1, s2, value, false, true);
    }

  private:
    SymScalar angle_;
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

namespace {

// The object an image edge joins to its transform.
gobject* ObjectOf(const gimage& e) { return e.second(); }
gobject* PartnerObjectOf(const gimage& e) {
    return e.image_partner() != nullptr ? e.image_partner()->second() : nullptr;
}
gobject* SourceOf(const gimage& e) { return e.is_source_side() ? ObjectOf(e) : PartnerObjectOf(e); }
gobject* ImageOf(const gimage& e) { return e.is_source_side() ? PartnerObjectOf(e) : ObjectOf(e); }

// Calls the creator for every two image pairs of the list, sources first, then images.
void ForEachImagePair(angle_constraint_engine& engine, const std::vector<gimage*>& pairs,
                      const TransformBasedConstraintCreator& creator) {
    for (size_t i = 0; i < pairs.size(); ++i) {
        for (size_t j = i + 1; j < pairs.size(); ++j) {
            creator.Create(engine, SourceOf(*pairs[i]), SourceOf(*pairs[j]), ImageOf(*pairs[i]),
                           ImageOf(*pairs[j]));
        }
    }
}

bool IsLineOrSegment(const gobject* object) {
    return object->type_code() == gtype::kLine || object->type_code() == gtype::kSegment;
}

// A fixed order of the document's objects: their place in its object set. Unlike their
// addresses it is the same from run to run, and so are the exact forms built from it.
using ObjectOrder = std::unordered_map<const gobject*, size_t>;

bool ComesFirst(const ObjectOrder& order, const gobject* a, const gobject* b) {
    const auto ia = order.find(a);
    const auto ib = order.find(b);
    if (ia == order.end() || ib == order.end()) return std::less<const gobject*>()(a, b);
    return ia->second < ib->second;
}

// The transform's live image edges, one per source-image pair (the edge whose object
// comes first in the fixed order), in its incidence order.
std::vector<gimage*> HandledImageEdges(const gobject& transformObject, const ObjectOrder& order) {
    std::vector<gimage*> handled;
    const sorted_by_ce_type_gob_list* list = transformObject.incident_edges();
    if (list == nullptr) return handled;
    for (gobject* e : list->live()) {
        auto* image = dynamic_cast<gimage*>(e);
        if (image == nullptr || image->first() != &transformObject) continue;
        gobject* object = ObjectOf(*image);
        gobject* partner = PartnerObjectOf(*image);
        if (object == nullptr || partner == nullptr) continue;
        if (ComesFirst(order, object, partner)) handled.push_back(image);
    }
    return handled;
}

// The other end of the transform's last live definition edge: a reflection's mirror.
gobject* LastDefinitionObject(const gobject& transformObject) {
    gobject* found = nullptr;
    if (const sorted_by_ce_type_gob_list* list = transformObject.incident_edges()) {
        for (gobject* e : list->live()) {
            if (e->type_code() == gtype::kTransformDefinition) {
                found = static_cast<edge*>(e)->other_end(&transformObject);
            }
        }
    }
    return found;
}

void AddReflectionRelations(angle_constraint_engine& engine, gobject& reflection,
                            const ObjectOrder& order) {
    gobject* mirror = LastDefinitionObject(reflection);
    if (mirror == nullptr) return;
    AELine* mirrorDirection = engine.FindLineDirection(mirror);
    std::vector<gimage*> points;
    for (gimage* e : HandledImageEdges(reflection, order)) {
        gobject* object = ObjectOf(*e);
        gobject* partner = PartnerObjectOf(*e);
        if (object->type_code() == gtype::kPoint) {
            // The segment from a point to its mirror image lies along the mirror's normal.
            AESegment* across = engine.SegmentDirection(object, partner);
            if (mirrorDirection != nullptr) engine.AddSameDirection(across, mirrorDirection, 0);
            points.push_back(e);
        } else if (IsLineOrSegment(object)) {
            AELine* a = engine.FindLineDirection(object);
            AELine* b = engine.FindLineDirection(partner);
            if (a != nullptr && b != nullptr && mirrorDirection != nullptr) {
                engine.AddBisector(a, b, mirrorDirection);
            }
        }
    }
    ForEachImagePair(engine, points, ReflectionBasedConstraintCreator(mirror));
}

// Translations and dilatations keep directions (up to a half turn).
void AddTranslationRelations(angle_constraint_engine& engine, gobject& translation,
                             const ObjectOrder& order) {
    std::vector<gimage*> points;
    for (gimage* e : HandledImageEdges(translation, order)) {
        gobject* object = ObjectOf(*e);
        if (object->type_code() == gtype::kPoint) {
            points.push_back(e);
        } else if (IsLineOrSegment(object)) {
            AELine* a = engine.FindLineDirection(object);
            AELine* b = engine.FindLineDirection(PartnerObjectOf(*e));
            if (a != nullptr && b != nullptr) engine.AddSameDirection(a, b, 0);
        }
    }
    ForEachImagePair(engine, points, TranslationBasedConstraintCreator());
}

// The rotation's exact angle: its symbolic parameter, else its number as a constant.
SymScalar RotationAngle(gobject& rotation) {
    if (auto* exact = dynamic_cast<SymGCentralTransform*>(&rotation)) {
        return exact->symbolic_parameter();
    }
    return SymScalar(static_cast<gcentral_transform&>(rotation).parameter());
}

void AddRotationRelations(angle_constraint_engine& engine, gobject& rotation,
                          const ObjectOrder& order) {
    const SymScalar angle = RotationAngle(rotation);
    gobject* centre = static_cast<gtransform&>(rotation).fixed_object();
    std::vector<gimage*> points;
    for (gimage* e : HandledImageEdges(rotation, order)) {
        gobject* source = SourceOf(*e);
        gobject* image = ImageOf(*e);
        if (ObjectOf(*e)->type_code() == gtype::kPoint) {
            // The image's direction from the centre is the source's plus the angle.
            if (centre != nullptr && centre != source && centre != image) {
                AESegment* s1 = engine.SegmentDirection(centre, source);
                AESegment* s2 = engine.SegmentDirection(centre, image);
                engine.AddAngle(
                    s1, s2,
                    ReadAlong(angle, s1->first_point() != centre, s2->first_point() != centre),
                    false, true);
            }
            points.push_back(e);
        } else if (IsLineOrSegment(ObjectOf(*e))) {
            AELine* a = engine.FindLineDirection(source);
            AELine* b = engine.FindLineDirection(image);
            if (a != nullptr && b != nullptr) engine.AddAngle(a, b, angle, false, true);
        }
    }
    ForEachImagePair(engine, points, RotationBasedConstraintCreator(angle));
}

}  // namespace

void AddTransformRelations(angle_constraint_engine& engine, constraint_engine& document) {
    const std::vector<gobject*> objects = LiveObjectsOf(document);
    ObjectOrder order;
    for (size_t i = 0; i < objects.size(); ++i) order.emplace(objects[i], i);
    for (gobject* object : objects) {
        switch (object->type_code()) {
            case gtype::kReflection:
                AddReflectionRelations(engine, *object, order);
                break;
            case gtype::kRotation:
                AddRotationRelations(engine, *object, order);
                break;
            case gtype::kTranslation:
            case gtype::kDilatation:
                AddTranslationRelations(engine, *object, order);
                break;
            default:
                break;
        }
    }
}

namespace {

// Vertex k of a regular n-gon lies at vertex 0 turned about the centre by -2 pi k / n:
// vertex 0's direction from the centre is vertex k's plus 2 pi k / n.
void AddNgonVertexAngle(angle_constraint_engine& engine, gngon_point& vertexEdge) {
    gobject* first = vertexEdge.first();
    gobject* second = vertexEdge.second();
    if (first == nullptr || second == nullptr) return;
    const bool ngonFirst = first->type_code() == gtype::kNgon;
    auto* ngon = dynamic_cast<gngon*>(ngonFirst ? first : second);
    gobject* point = ngonFirst ? second : first;
    const int32_t k = vertexEdge.vertex_index();
    if (ngon == nullptr || k == 0) return;
    gobject* centre = ngon->centre();
    gobject* vertex0 = ngon->first_vertex();
    if (centre == nullptr || vertex0 == nullptr || point == vertex0 || point == centre) return;
    auto* exact = dynamic_cast<SymGNgon*>(ngon);
    const SymScalar n = exact != nullptr ? exact->exact_count() : SymScalar(ngon->sides());
    const SymScalar value = SymScalar(2) * PiConstant() * SymScalar(k) / n;
    AESegment* s1 = engine.SegmentDirection(centre, vertex0);
    AESegment* s2 = engine.SegmentDirection(centre, point);
    engine.AddAngle(s1, s2,
                    ReadAlong(value, s1->first_point() != centre, s2->first_point() != centre),
                    false, false);
}

}  // namespace

void AddNgonRelations(angle_constraint_engine& engine, constraint_engine& document) {
    const NgonIncidenceConstraintCreator onNgon;
    for (gobject* object : LiveObjectsOf(document)) {
        if (object->type_code() == gtype::kNgon) {
            ForEachIncidentPair(engine, object, onNgon, gtype::kNgonPoint);
        } else if (auto* vertexEdge = dynamic_cast<gngon_point*>(object)) {
            AddNgonVertexAngle(engine, *vertexEdge);
        }
    }
}

}  // namespace qb
