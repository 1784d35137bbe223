/*
 * Keeps the maps of transform vertices in step with their defining data and picks the construction
 * that fixes each transform. A numeric class stores its centre, parameter, axis or vector, and
 * rebuild() turns that into the current map through set_transform, which also maintains the flags.
 * The constraint count and the open edges decide which step applies, and edge_applied lowers the
 * counts when one half of an image pair settles the other. Paired image edges also serve to
 * measure angles and factors and to look up images. The symbolic classes hold exact data beside
 * the numeric base and must refresh both.
 */
#include "engine/graph/transforms.h"

#include <numbers>
#include <utility>

#include "engine/construct/construction.h"
#include "engine/construct/sym_transform_construction_steps.h"
#include "engine/construct/transform_construction_steps.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/numeric/line_constructions.h"
#include "engine/numeric/math_constants.h"

namespace qb {

namespace {


// The contract shared by the choose_construction methods: the result says whether a step exists,
// and out is written only when create is set, so a query leaves the caller's step alone.
bool NullStep(gobject& object, std::unique_ptr<construction>& out, bool create) {
    if (create) out = std::make_unique<null_construction>(&object);
    return true;
}

// The first and second open edges in category order.
std::pair<edge*, edge*> FirstOpenEdges(vertex& v) {
    // next_open_edge takes no argument and continues the walk that first_open_edge began, so the
    // two calls must stay in this order and belong together.
    edge* e1 = v.first_open_edge();
    edge* e2 = e1 ? v.next_open_edge() : nullptr;
    return {e1, e2};
}

bool IsPoint(const gobject* object) {
    return object != nullptr && object->type_code() == gtype::kPoint;
}

// Adds at most one turn, which is enough for angles above -2 pi: -pi/2 becomes 3 pi/2.
HBReal IntoFullTurn(HBReal angle) { return angle < HBReal(0.0) ? angle + HBReal(kTwoPi) : angle; }

}  // namespace

// --- gtransform ---------------------------------------------------------------------------

gtransform::gtransform(int32_t definedByDefinition) : definedByDefinition_(definedByDefinition) {}

// Stores the map even when it is unusable; readers tell by kDefined. A zero determinant is finite,
// so a dilatation by 0 still counts as defined, while an infinite factor does not.
void gtransform::set_transform(const transform& t) {
    current_ = t;
    set_flag2(gflag2::kExists, true);
    set_flag(gflag::kDefined, t.Determinant().IsFinite());
}

int32_t gtransform::type_code() const { return gtype::kTransform; }
int32_t gtransform::ce_type() const { return gcategory::kNone; }

bool gtransform::choose_construction(std::unique_ptr<construction>& out, bool create) {
    if (constraint_count() == 0) return NullStep(*this, out, create);
    return false;
}

// The flags are saved with the map because kDefined describes that map; restoring one without the
// other would make them disagree.
void gtransform::save_state() {
    saved_ = current_;
    save_flag_words();
}

// Exchanges rather than restores, so a second call undoes the first. Derived classes call this and
// then swap their own data, which keeps map and parameters matched.
void gtransform::swap_base_state() {
    std::swap(current_, saved_);
    swap_saved_flags();
}

int32_t gtransform::swap_saved_state() {
    swap_base_state();
    return 0;
}

// True means a new mark was set here; a transform already marked returns false, so repeated calls
// settle. Only definition edges are looked at, so a marked image does not take the transform with
// it.
bool gtransform::spread_deletion_mark() {
    if (has_flag(gflag::kMarkedForDeletion)) return false;
    if (!incident_edges()) return false;
    for (gobject* live : incident_edges()->live()) {
        auto* e = static_cast<edge*>(live);
        if (e->type_code() != gtype::kTransformDefinition) continue;
        if (e->second() && e->second()->has_flag(gflag::kMarkedForDeletion)) {
            set_flag(gflag::kMarkedForDeletion, true);
            return true;
        }
    }
    return false;
}

// The present map acts first and t after it. The centre, axis or vector is not changed, so a later
// rebuild() replaces the result with the map of the stored data.
void gtransform::apply_transform(const transform& t) {
    set_transform(transform::Compose(t, current_));
}

// Reacts when one half of an image pair has been used in the plan. Closing the partner takes its
// weight off this transform's count and off the object at its far end: with weight 2, a count of 4
// drops to 2.
void gtransform::edge_applied(edge& applied, GraphEngineServices&, int32_t) {
    if (applied.type_code() != gtype::kImage) return;
    const auto& half = static_cast<gimage&>(applied);
    gimage* partner = half.image_partner();
    // A partner already planned has had its weight taken off; without this test it would be
    // subtracted twice.
    if (!partner || partner->has_flag(gflag::kPlanned)) return;
    gobject* other = partner->other_end(this);
    // The image constructed from its source closes the pair: the source then counts only
    // its own constraints, so a fixed source is not over-determined. A source solved back
    // from its image leaves the image's half open (the image is then also mapped forward,
    // which keeps it following its source when the transform changes), unless the image is
    // held where it is (pinned or fixed): that image's half closes too.
    const bool otherHeld = other && other->has_pin(gpin::kPinned | gpin::kFixed);
    if (half.is_source_side() && !otherHeld) return;
    partner->set_flag(gflag::kPlanned, true);
    add_to_constraint_count(-partner->weight());
    // An object that is already planned keeps its count, since its own step has been chosen.
    if (other && !other->has_flag(gflag::kPlanned)) {
        other->add_to_constraint_count(-partner->weight());
    }
}

bool gtransform::is_defined_by_definition() const { return definedByDefinition_ != 0; }
void gtransform::rebuild() {}
gobject* gtransform::fixed_object() const { return nullptr; }

// The first live definition edge decides; null means that the transform has no defining object in
// the graph.
gobject* gtransform::definition_object() const {
    if (!incident_edges()) return nullptr;
    for (gobject* live : incident_edges()->live()) {
        auto* e = static_cast<edge*>(live);
        if (e->type_code() == gtype::kTransformDefinition) {
            return e->other_end(this);
        }
    }
    return nullptr;
}

// The base has no parameter to measure. An empty result makes the averaging skip the pair, which
// differs from a measured value of 0.
std::optional<HBReal> gtransform::parameter_from_pair(const gobject&, const gobject&) const {
    return std::nullopt;
}

// --- gcentral_transform ---------------------------------------------------------------------

gcentral_transform::gcentral_transform() : gtransform(0) {}

void gcentral_transform::save_state() {
    gtransform::save_state();
    savedCentre_ = centre_;
    savedParameter_ = parameter_;
}

// Uses swap_base_state so that map, flags, centre and parameter change places together; leaving
// one out would let the next rebuild() yield a different map.
int32_t gcentral_transform::swap_saved_state() {
    swap_base_state();
    std::swap(centre_, savedCentre_);
    std::swap(parameter_, savedParameter_);
    return 0;
}

// A rotation or dilatation leaves its centre in place, and FindTransformImage relies on this to
// return the centre as its own image.
gobject* gcentral_transform::fixed_object() const { return definition_object(); }
bool gcentral_transform::is_defined_by_definition() const { return true; }

bool gcentral_transform::choose_construction(std::unique_ptr<construction>& out, bool create) {
    if (constraint_count() == 0) return NullStep(*this, out, create);
    // A count of 2 matches one definition edge of weight 2. The edge category is checked as well,
    // because a single image half can have the same weight.
    if (constraint_count() != 2) return false;
    edge* e1 = first_open_edge();
    if (!e1 || e1->ce_type() != gcategory::kTransformDefinition) return false;
    if (!create) return true;
    gobject* centre = e1->second();
    // With a symbolic twin the step must work on exact values through its solver; otherwise the
    // numeric step is built. In both, the edge's first end is the transform to compute.
    if (SymGTransform* exact = symbolic_twin()) {
        out = std::make_unique<SymConstructCentralTransformP>(exact->solver(), centre, e1->first());
    } else {
        out = std::make_unique<construct_central_transform_p>(centre, e1->first());
    }
    return true;
}

template <class Visit>
void gcentral_transform::for_each_pair_parameter(Visit&& visit) const {
    if (!incident_edges()) return;
    for (gobject* live : incident_edges()->live()) {
        auto* e = static_cast<edge*>(live);
        if (e->type_code() != gtype::kImage) continue;
        auto* half = static_cast<gimage*>(e);
        gimage* partner = half->image_partner();
        // Entering through the source half visits each pair once; accepting both halves would
        // count it twice and the second time in reverse.
        if (!half->is_source_side() || !partner) continue;
        gobject* source = half->other_end(this);
        gobject* image = partner->other_end(this);
        if (!source || !image) continue;
        if (std::optional<HBReal> p = parameter_from_pair(*source, *image)) visit(*p);
    }
}

// The arithmetic mean over the pairs that can be measured: factors 2 and 3 give 2.5. With none,
// the stored parameter is returned, which also avoids dividing by zero.
HBReal gcentral_transform::measured_parameter() const {
    HBReal sum(0.0);
    int32_t count = 0;
    for_each_pair_parameter([&](HBReal p) {
        sum = sum + p;
        ++count;
    });
    if (count == 0) return parameter_;
    return sum * (HBReal(1.0) / HBReal(static_cast<double>(count)));
}

// --- grotation ------------------------------------------------------------------------------

grotation::grotation(const s_point& centre, HBReal angle) {
    // Centre and angle must be in place before rebuild(), which reads both.
    set_centre(centre);
    set_parameter(angle);
    rebuild();
}

int32_t grotation::type_code() const { return gtype::kRotation; }
int32_t grotation::ce_type() const { return gcategory::kRotation; }

void grotation::rebuild() { set_transform(transform::RotationAbout(parameter(), centre())); }

std::optional<HBReal> grotation::parameter_from_pair(const gobject& source,
                                                     const gobject& image) const {
    if (IsPoint(&source) && IsPoint(&image)) {
        const s_vector from = source.as_point() - centre();
        const s_vector to = image.as_point() - centre();
        return from.AngleTo(to);
    }
    if (image.type_code() == gtype::kLine) {
        // A rotation turns a line's normal by its own angle, so the difference of the normal
        // angles is the answer. From pi/2 to 0 gives -pi/2, reported as 3 pi/2.
        return IntoFullTurn(image.as_line().NormalAngle() - source.as_line().NormalAngle());
    }
    return std::nullopt;
}

HBReal grotation::measured_parameter() const {
    // Angles live on a circle: averaging the numbers would put the mean of 0.001 and
    // 2 pi - 0.001 at pi. The direction of the summed unit vectors is the circular mean.
    HBReal sumCos(0.0);
    HBReal sumSin(0.0);
    int32_t count = 0;
    for_each_pair_parameter([&](HBReal p) {
        sumCos = sumCos + HBReal::Cos(p);
        sumSin = sumSin + HBReal::Sin(p);
        ++count;
    });
    if (count == 0) return parameter();
    if (count == 1) {
        // One pair: its own angle, unchanged by the round trip through sine and cosine.
        HBReal single(0.0);
        // The count is 1, so this second walk calls the visitor once and stores that pair's angle.
        for_each_pair_parameter([&](HBReal p) { single = p; });
        return single;
    }
    // Atan2 gives values from -pi to pi, while the angles handled here run over the full turn from
    // 0.
    return IntoFullTurn(HBReal::Atan2(sumSin, sumCos));
}

// --- gdilatation ----------------------------------------------------------------------------

gdilatation::gdilatation(const s_point& centre, HBReal factor) {
    set_centre(centre);
    set_parameter(factor);
    rebuild();
}

int32_t gdilatation::type_code() const { return gtype::kDilatation; }
int32_t gdilatation::ce_type() const { return gcategory::kDilatation; }

void gdilatation::rebuild() { set_transform(transform::ScalingAbout(parameter(), centre())); }

// Measures the factor as the component of the image offset along the source offset, so an image
// slightly off the ray still gives a value: offsets (1, 0) and (3, 4) give 3.
std::optional<HBReal> gdilatation::parameter_from_pair(const gobject& source,
                                                       const gobject& image) const {
    std::optional<HBReal> result;
    if (IsPoint(&source) && IsPoint(&image)) {
        const s_vector u = source.as_point() - centre();
        const s_vector v = image.as_point() - centre();
        // A source on the centre allows no ratio. The result is then 0 and not empty, so such a
        // pair still takes part in the mean.
        result = HBReal(0.0);
        if (!IsNearlyZero(Dot(u, u))) return Dot(v, u) / Dot(u, u);
    }
    if (image.type_code() == gtype::kLine) {
        // A dilatation carries the foot of the perpendicular from its centre to the foot on the
        // image line, so the two feet stand in for a point pair. Feet at distances 1 and 3 on the
        // same side give 3.
        const s_vector u = ProjectPointOnLine(centre(), source.as_line()) - centre();
        const s_vector v = ProjectPointOnLine(centre(), image.as_line()) - centre();
        result = HBReal(0.0);
        if (!IsNearlyZero(Dot(u, u))) return Dot(u, v) * (HBReal(1.0) / Dot(u, u));
    }
    return result;
}

// --- greflection ----------------------------------------------------------------------------

greflection::greflection(const s_line& axis) : gtransform(0), axis_(axis) { rebuild(); }

int32_t greflection::type_code() const { return gtype::kReflection; }
bool greflection::is_defined_by_definition() const { return true; }
void greflection::rebuild() { set_transform(transform::Reflection(axis_)); }

void greflection::save_state() {
    gtransform::save_state();
    savedAxis_ = axis_;
}

int32_t greflection::swap_saved_state() {
    swap_base_state();
    std::swap(axis_, savedAxis_);
    return 0;
}

// Two ways to fix a mirror, told apart by the count: 2 for one definition edge to the axis, 4 for
// two image halves of weight 2 that join a point to its mirror image.
bool greflection::choose_construction(std::unique_ptr<construction>& out, bool create) {
    const int32_t count = constraint_count();
    if (count == 0) return NullStep(*this, out, create);
    auto [e1, e2] = FirstOpenEdges(*this);
    if (count == 2) {
        if (!e1 || e1->ce_type() != gcategory::kTransformDefinition) return false;
        if (!create) return true;
        if (SymGTransform* exact = symbolic_twin()) {
            out = std::make_unique<SymConstructReflectionL>(exact->solver(), e1->second(), this);
        } else {
            out = std::make_unique<construct_reflection_l>(e1->second(), this);
        }
        return true;
    }
    if (count == 4) {
        if (!e1 || !e2 || e1->ce_type() != gcategory::kImage ||
            e2->ce_type() != gcategory::kImage) {
            return false;
        }
        // The axis follows from a point and its image, but not from a point and a line. The
        // refusal comes before the create test, so a query and a real request agree.
        if (!IsPoint(e1->other_end(this)) || !IsPoint(e2->other_end(this))) return false;
        if (!create) return true;
        // The source is the end of whichever half carries the source-side flag.
        const bool firstIsSource = static_cast<gimage*>(e1)->is_source_side();
        // The walk order of the edges does not tell source from image, so the flag on the half
        // decides which object is passed first.
        gobject* source = (firstIsSource ? e1 : e2)->other_end(this);
        gobject* image = (firstIsSource ? e2 : e1)->other_end(this);
        if (SymGTransform* exact = symbolic_twin()) {
            out = std::make_unique<SymConstructReflectionPP>(exact->solver(), source, image, this);
        } else {
            out = std::make_unique<construct_reflection_p_p>(source, image, this);
        }
        return true;
    }
    return false;
}

// --- gtranslation ---------------------------------------------------------------------------

gtranslation::gtranslation(const s_vector& vector) : gtransform(0), vector_(vector) { rebuild(); }

int32_t gtranslation::type_code() const { return gtype::kTranslation; }
bool gtranslation::is_defined_by_definition() const { return true; }
void gtranslation::rebuild() { set_transform(transform::Translation(vector_)); }

void gtranslation::save_state() {
    gtransform::save_state();
    savedVector_ = vector_;
}

int32_t gtranslation::swap_saved_state() {
    swap_base_state();
    std::swap(vector_, savedVector_);
    return 0;
}

// The graph's own definition is one edge of weight 2 (count 2); the engine's translation
// command ties three weight-1 edges, which the symbolic twin plans at count 3. Both are kept.
bool gtranslation::choose_construction(std::unique_ptr<construction>& out, bool create) {
    const int32_t count = constraint_count();
    if (count == 0) return NullStep(*this, out, create);
    if (count != 2) return false;
    edge* e1 = first_open_edge();
    if (!e1 || e1->ce_type() != gcategory::kTransformDefinition) return false;
    // There is no exact branch as in the other transforms, because the symbolic translation
    // overrides the whole choice.
    if (create) out = std::make_unique<construct_translation_v>(e1->second(), this);
    return true;
}

// --- gimage ---------------------------------------------------------------------------------

gimage::gimage(gobject* transformObject, gobject* object, int32_t sourceSide, int32_t weight)
    : edge(transformObject, object), sourceSide_(sourceSide) {
    set_weight(weight);
}

// Links the halves both ways without owning either. Until this is called, a half has no partner
// and is skipped by the measurements and the image lookup.
void gimage::Pair(gimage& source, gimage& image) {
    source.partner_ = &image;
    image.partner_ = &source;
}

int32_t gimage::type_code() const { return gtype::kImage; }
int32_t gimage::ce_type() const { return gcategory::kImage; }

// A marked half always marks its partner, but true is returned only when the image object itself
// is newly marked. That happens only on the image side and only for curves; the source object is
// left alone.
bool gimage::spread_deletion_to_parts() {
    if (!has_flag(gflag::kMarkedForDeletion)) return false;
    if (partner_) partner_->set_flag(gflag::kMarkedForDeletion, true);
    gobject* object = second();
    if (!is_source_side() && object && object->is_curve() &&
        !object->has_flag(gflag::kMarkedForDeletion)) {
        object->set_flag(gflag::kMarkedForDeletion, true);
        return true;
    }
    return false;
}

void gimage::unlink() {
    if (partner_) {
        // The partner may have been paired anew since; its pointer is cleared only if it still
        // leads here.
        if (partner_->partner_ == this) partner_->partner_ = nullptr;
        partner_ = nullptr;
    }
    edge::unlink();
}

// --- Image lookup ---------------------------------------------------------------------------

gobject* FindTransformImage(gtransform& transformVertex, gobject& object) {
    const bool reflection = transformVertex.type_code() == gtype::kReflection;
    if (&object == transformVertex.fixed_object()) return &object;
    // A reflection also leaves its axis in place, and the axis is reached through the definition
    // edge.
    if (reflection && &object == transformVertex.definition_object()) return &object;
    if (!object.incident_edges()) return nullptr;
    for (gobject* live : object.incident_edges()->live()) {
        auto* e = static_cast<edge*>(live);
        if (e->type_code() != gtype::kImage) continue;
        // An object can have images under several transforms, so edges of the others are passed
        // over.
        if (e->first() != &transformVertex) continue;
        auto* half = static_cast<gimage*>(e);
        // A reflection is its own inverse, so either half leads to the image. For other transforms
        // only the source half does: if a goes to b, asking for b finds nothing.
        if (!reflection && !half->is_source_side()) continue;
        if (gimage* partner = half->image_partner()) return partner->second();
    }
    return nullptr;
}

// --- Symbolic twins -------------------------------------------------------------------------

void SymGTransform::rebuild_symbolic() {}
bool SymGTransform::is_translation() const { return false; }
bool SymGTransform::is_dilatation() const { return false; }
bool SymGTransform::is_reflection() const { return false; }

SymGCentralTransform::SymGCentralTransform(SymGeometricSolver* solver, const SymScalar& parameter)
    : SymGTransform(solver),
      QuantitativeSymEdge(parameter),
      centre_(SymScalar(0), SymScalar(0), false) {}

SymGRotation::SymGRotation(SymGeometricSolver* solver, const SymVector& centre,
                           const SymScalar& angle)
    : SymCentralTransformOf<grotation>(solver, centre, angle) {
    // A virtual call made in a constructor runs this class's version, so the exact and numeric
    // maps are both ready when it returns.
    rebuild_symbolic();
}

void SymGRotation::rebuild_symbolic() {
    const SymVector& c = symbolic_centre();
    // About the origin the plain rotation is enough and no shift by the centre enters the exact
    // map.
    if (c.X().IsZero() && c.Y().IsZero()) {
        set_symbolic_transform(SymTransform::Rotation(symbolic_parameter()));
    } else {
        set_symbolic_transform(SymTransform::RotationAbout(symbolic_parameter(), c));
    }
    // The exact angle is the master: its value overwrites the numeric one, and rebuild() must
    // follow because it reads that value.
    set_parameter(symbolic_parameter().Value());
    rebuild();
}

HBReal SymGRotation::measured_value() const { return measured_parameter(); }

SymGDilatation::SymGDilatation(SymGeometricSolver* solver, const SymVector& centre,
                               const SymScalar& factor)
    : SymCentralTransformOf<gdilatation>(solver, centre, factor) {
    rebuild_symbolic();
}

void SymGDilatation::rebuild_symbolic() {
    set_symbolic_transform(SymTransform::Dilatation(symbolic_parameter(), symbolic_centre()));
    set_parameter(symbolic_parameter().Value());
    rebuild();
}

bool SymGDilatation::is_dilatation() const { return true; }

// A factor near 0 would collapse the plane, so the last one is kept. With centre (1, 2), factor
// 1.5 and the image of (5, 2) measured at (1, 2), the result is 1.5 and not 0.
HBReal SymGDilatation::measured_value() const {
    const HBReal measured = measured_parameter();
    return HBReal::Abs(measured) < HBReal(1e-8) ? parameter() : measured;
}

SymGReflection::SymGReflection(SymGeometricSolver* solver, const SymLine& axis,
                               SymbolicVariableProvider* variables)
    : greflection(axis.ToNumeric()), SymGTransform(solver), axis_(axis), variables_(variables) {
    // Only the exact map is left to build; the numeric one was made by the greflection constructor
    // from the rounded axis.
    rebuild_symbolic();
}

void SymGReflection::rebuild_symbolic() {
    set_symbolic_transform(SymTransform::Reflection(axis_, variables_));
}

bool SymGReflection::is_reflection() const { return true; }

SymGTranslation::SymGTranslation(SymGeometricSolver* solver, const SymVector& vector)
    : gtranslation(vector.ToNumeric()), SymGTransform(solver), vector_(vector) {
    // The call to rebuild() inside the gtranslation constructor reaches only the numeric version,
    // since this class is not yet constructed. Calling it again here adds the exact map, now that
    // vector_ is set.
    rebuild();
}

void SymGTranslation::rebuild() {
    gtranslation::rebuild();
    set_symbolic_transform(SymTransform::Translation(vector_));
}

bool SymGTranslation::is_translation() const { return true; }

// Accepts a count of 0 or 3 only, so the numeric class's single edge of weight 2 is not planned
// here.
bool SymGTranslation::choose_construction(std::unique_ptr<construction>& out, bool create) {
    const int32_t count = constraint_count();
    // The free translation's step gives the vector free variables.
    if (count == 0) {
        if (create) out = std::make_unique<SymNullTranslationConstruction>(this, solver());
        return true;
    }
    if (count != 3) return false;
    edge* e[3] = {first_open_edge(), nullptr, nullptr};
    // Each step of the walk depends on the one before, so with fewer than three open edges the
    // rest stay null and the loop below refuses.
    e[1] = e[0] ? next_open_edge() : nullptr;
    e[2] = e[1] ? next_open_edge() : nullptr;
    gobject* vectorObject = nullptr;
    for (edge* x : e) {
        if (!x || x->ce_type() != gcategory::kTransformDefinition) return false;
        gobject* end = x->second();
        // All three edges must be definitions, but only the first vector among their ends is used.
        // Two points and a vector qualify; three points do not.
        if (!vectorObject && end && end->type_code() == gtype::kVector) vectorObject = end;
    }
    if (!vectorObject) return false;
    if (create) out = std::make_unique<SymConstructTranslationV>(solver(), vectorObject, this);
    return true;
}

void SymGTranslation::set_symbolic_vector(const SymVector& vector) {
    vector_ = vector;
    // The exact and the numeric vector must both be replaced before rebuild(), which derives one
    // map from each; otherwise the two maps would describe different translations.
    set_vector(vector.ToNumeric());
    rebuild();
}

}  // namespace qb
