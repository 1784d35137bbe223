/*
 * Supplies the exact expressions an evaluation of the figure needs: named free variables for what
 * is undetermined, short symbols for long expressions, and relations found on the way. Such
 * relations are kept as unlinked edges for the current evaluation, and the general lookups ask the
 * engine first and these edges second. The first free point becomes the anchor from which later
 * ones are placed, and measurements may set its coordinates and one angle to zero.
 * PrepareMeasurement puts those zeros in force, ReleaseNormalisation lifts them, and Reset clears
 * the state between evaluations.
 */
#include "engine/constraint/symbolic_variable_provider_impl.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_set>

#include "engine/constraint/constraint_engine.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/rvalue.h"
#include "engine/expr/rvalue_factory.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/geometry/sym_base_vector.h"
#include "engine/geometry/sym_distances.h"
#include "engine/geometry/sym_ellipse.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_vector_arithmetic.h"
#include "engine/graph/animation_edge.h"
#include "engine/graph/congruences.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/gobject.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/loci.h"
#include "engine/graph/relation_vertices.h"
#include "engine/graph/symbolic/quantitative_sym_edge.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"
#include "engine/graph/symbolic/sym_equation_edges.h"
#include "engine/graph/symbolic/sym_gcentral_conic.h"
#include "engine/graph/symbolic/symbolic_measures.h"
#include "engine/numeric/s_ellipse.h"

namespace qb {

namespace {

constexpr wchar_t kThetaName[] = L"\u03b8";
constexpr wchar_t kPhiName[] = L"\u03c6";

// Angle of a numeric vector in [0, 2π).
HBReal FullTurnAngle(const s_vector& v) {
    HBReal angle = v.Angle();
    if (angle < HBReal(0)) angle = angle + HBReal(2 * M_PI);
    return angle;
}

// Congruence vertices count as points here, so the distance and angle code below handles them
// without cases of their own.
bool IsPointCode(int32_t code) {
    return code == gtype::kPoint || code == gtype::kCongruence3 || code == gtype::kCongruence4;
}
bool IsLineCode(int32_t code) { return code == gtype::kLine || code == gtype::kSegment; }
bool IsCircleCode(int32_t code) { return code == gtype::kCircle; }

// Whether the object carries a symbolic value computed in the present pass.
bool EvaluatedThisPass(const gobject* object) {
    return object != nullptr && object->has_flag(gflag::kSymbolicValueKnown);
}

// For callers that cannot go on without an exact value: it throws where other places test
// SymBasicGeomObjOf for null and fall back.
SymBasicGeomObj& ExactPart(gobject* object) {
    SymBasicGeomObj* part = SymBasicGeomObjOf(object);
    if (!part) throw std::logic_error("symbolic distance of an object without an exact value");
    return *part;
}

SymPoint ExactPosition(gobject* object) { return ExactPart(object).ToSymPoint(); }

// The centre point object of a circle; any other object stands for itself.
gobject* CentreOrSelf(gobject* object) {
    // A circle without a centre object is returned unchanged. GetDistance relies on this and takes
    // an unchanged result to mean that there is no other object to try.
    if (object->type_code() != gtype::kCircle) return object;
    auto* circle = dynamic_cast<gcircle*>(object);
    return circle && circle->centre_object() ? circle->centre_object() : object;
}

// A congruence vertex that holds a copy of an endpoint's position is measured as that
// endpoint, so that its stated distances and its exact value are the ones used.
gobject* PointStoodFor(gobject* object) {
    // A vertex that represents no endpoint is returned as it is and measured by its own position.
    const int32_t code = object->type_code();
    if (code != gtype::kCongruence3 && code != gtype::kCongruence4) return object;
    gobject* point = static_cast<gcongruence*>(object)->represented_point();
    return point ? point : object;
}

}  // namespace

SymbolicVariableProviderImpl::SymbolicVariableProviderImpl(constraint_engine* engine)
    : engine_(engine) {
    // The engine may be null. Then there are no name spaces to hand to the generators, and lookups
    // see only the provider's own relations.
    NameSpaceArray* spaces = engine ? engine->KindNameSpaces() : nullptr;
    generators_[kU] = std::make_unique<SubscriptNameGenerator>(L"u", spaces);
    generators_[kV] = std::make_unique<SubscriptNameGenerator>(L"v", spaces);
    generators_[kTheta] = std::make_unique<SubscriptNameGenerator>(kThetaName, spaces);
    generators_[kD] = std::make_unique<SubscriptNameGenerator>(L"d", spaces);
    generators_[kR] = std::make_unique<SubscriptNameGenerator>(L"r", spaces);
    generators_[kC] = std::make_unique<SubscriptNameGenerator>(L"c", spaces);
    generators_[kPhi] = std::make_unique<SubscriptNameGenerator>(kPhiName, spaces);
    generators_[kX] =
        std::make_unique<SymbolsThenSubscriptsNameGenerator>(L"x\u03be", L'x', spaces);
}

SymbolicVariableProviderImpl::~SymbolicVariableProviderImpl() {
    // The zero assignments live in variable nodes that results may still share.
    ReleaseNormalisation();
}

// --- Lifecycle ------------------------------------------------------------------------------

void SymbolicVariableProviderImpl::Reset() {
    // The flag is raised when a free variable or an auxiliary relation is made; while it is down
    // there is nothing of that kind to drop.
    if (!created_) return;
    for (auto& generator : generators_) generator->Reset();
    auxiliary_.clear();
    coordinates_.clear();
    // These are plain pointers to records that auxiliary_ keeps alive, so the two lists have to be
    // emptied together.
    usedIntersections_.clear();
    created_ = false;
    ReleaseNormalisation();
    anchorSet_ = false;
    firstAngleTaken_ = false;
    angles_.clear();
    collected_.clear();
    notifier_.Clear();
}

// --- Announced variables --------------------------------------------------------------------

bool AnnouncedVariablesNotifier::IsAngleVariable(const SymScalar& scalar) const {
    // Compares node identity, not names or values: two angles that happen to be equal in the
    // drawing remain different variables.
    return std::any_of(angles_.begin(), angles_.end(),
                       [&](const SymScalar& theta) { return &theta.Node() == &scalar.Node(); });
}

bool AnnouncedVariablesNotifier::IsVariable(const SymScalar& scalar) const {
    // An empty scalar is refused before the log is asked.
    return !scalar.IsEmpty() && log_.Accepts(scalar);
}

void AnnouncedVariablesNotifier::RegisterPoint(gobject& object, const SymPoint& point) {
    log_.NotifyCoordinates(HBGObject(&object), point);
}

// Segments are announced like lines, by an equation. Objects that are neither lines nor circles
// are passed over silently.
void AnnouncedVariablesNotifier::RegisterScalar(gobject& object, const SymScalar& scalar) {
    const int32_t code = object.type_code();
    if (IsLineCode(code)) {
        log_.AddLineEquation(HBGObject(&object), scalar);
    } else if ((code == gtype::kCircle || code == gtype::kBasicCircle) && !IsAngleVariable(scalar)) {
        // A circle announces its new radius; the direction of a centre placed at a
        // distance from the circle relates two objects and is not kept.
        log_.AddRadius(HBGObject(&object), scalar);
    }
}

void AnnouncedVariablesNotifier::RegisterCurveParameter(gobject& point, gobject& curve,
                                                        const SymScalar& parameter) {
    log_.AddAnimation(HBGObject(&point), HBGObject(&curve), parameter);
}

// --- Free variables -------------------------------------------------------------------------

HBName SymbolicVariableProviderImpl::NextName(Generator generator) {
    NameGenerator& names = *generators_[generator];
    // Names that the engine's name spaces hold (user variables) are skipped; the provider's
    // own names are not recorded there, so a new evaluation hands out the same names.
    HBName name = names.Generate();
    while (names.IsHeld(name)) name = names.Generate();
    return name;
}

// The variable starts with the value the drawing has now. Later choices of side, sign or case
// compare these numbers, while the result keeps the symbol.
SymScalar SymbolicVariableProviderImpl::NewFree(Generator generator, const HBReal& value) {
    created_ = true;
    return SymScalar(RValueFactory::MakeVariable(NextName(generator), value), value);
}

SymPoint SymbolicVariableProviderImpl::NewPointVariables(const s_point& point) {
    SymScalar u = NewFree(kU, point.x);
    SymScalar v = NewFree(kV, point.y);
    return SymPoint(std::move(u), std::move(v));
}

SymVector SymbolicVariableProviderImpl::NewVectorVariables(const s_vector& vector) {
    SymScalar u = NewFree(kU, vector.x);
    SymScalar v = NewFree(kV, vector.y);
    return SymVector(std::move(u), std::move(v), false);
}

SymScalar SymbolicVariableProviderImpl::NewThetaVariable(const HBReal& value) {
    SymScalar theta = NewFree(kTheta, value);
    // The first angle is the initial candidate for being set to zero. All angles go into the list
    // as well, because SelectFirstAngle may choose a different one for a particular measurement.
    if (!firstAngleTaken_) {
        firstAngleTaken_ = true;
        firstAngle_ = theta;
    }
    angles_.push_back(theta);
    return theta;
}

SymScalar SymbolicVariableProviderImpl::NewPhiVariable(const HBReal& value) {
    return NewFree(kPhi, value);
}
SymScalar SymbolicVariableProviderImpl::NewXVariable(const HBReal& value) {
    return NewFree(kX, value);
}
SymScalar SymbolicVariableProviderImpl::NewDVariable(const HBReal& value) {
    return NewFree(kD, value);
}
SymScalar SymbolicVariableProviderImpl::NewCVariable(const HBReal& value) {
    return NewFree(kC, value);
}

// Does the work of NewFree itself because the sign code has to be set on the node. A radius is
// never negative, and with the mark on the node each scalar sharing it carries that fact.
SymScalar SymbolicVariableProviderImpl::NewRVariable(const HBReal& value) {
    created_ = true;
    RValue* node = RValueFactory::MakeVariable(NextName(kR), value);
    node->SetSignCode(RValue::kSignNonNegative);
    return SymScalar(node, value);
}

// A unit normal leaves two unknowns, its angle and the constant. The constant must be read after
// normalising: a normal (3, 4) with a constant of size 10 has length 5, which leaves a constant of
// size 2. A copy is normalised, so the caller's line is unchanged.
SymLine SymbolicVariableProviderImpl::NewLineVariables(const s_line& line) {
    s_line unit = line;
    unit.Normalize();
    created_ = true;
    SymScalar theta = NewThetaVariable(FullTurnAngle(unit.n));
    SymVector normal(std::make_unique<SymPolarVector>(SymScalar(1), std::move(theta)));
    return SymLine(normal, NewCVariable(unit.c));
}

// One variable stands for each of the six coefficients, passed on in the order GetCoefficients
// gives them. A conic fixes its coefficients only up to a common factor; here the factor is the
// one the numeric conic already has.
SymEllipse SymbolicVariableProviderImpl::NewConicVariables(gobject*, const s_ellipse& conic) {
    HBReal c[6];
    conic.GetCoefficients(c[0], c[1], c[2], c[3], c[4], c[5]);
    SymScalar phi[6];
    for (int i = 0; i < 6; ++i) phi[i] = NewPhiVariable(c[i]);
    created_ = true;
    SymGeometricSolver* solver = engine_ ? &engine_->SymbolicSolver() : nullptr;
    return SymEllipse(solver, phi[0], phi[1], phi[2], phi[3], phi[4], phi[5]);
}

// --- Intermediate variables -----------------------------------------------------------------

SymScalar SymbolicVariableProviderImpl::Intermediate(Generator generator,
                                                     const SymScalar& expression, int32_t flag) {
    // Pairs a fresh symbol with the expression it stands for, both with the same numeric value.
    // Later formulas can name the symbol and stay short, while the definition remains reachable
    // through the node.
    const SymScalar symbol(RValueFactory::MakeVariable(NextName(generator), expression.Value()),
                           expression.Value());
    return SymScalar(new RVIntermediateVariable(symbol, expression, flag), expression.Value());
}

// Trivial expressions come back unchanged and use up no name; the theta and phi versions below
// follow the same rule.
SymScalar SymbolicVariableProviderImpl::MakeIntermediateD(const SymScalar& e, int32_t flag) {
    return IsNontrivialExpression(e) ? Intermediate(kD, e, flag) : e;
}
SymScalar SymbolicVariableProviderImpl::MakeIntermediateTheta(const SymScalar& e, int32_t flag) {
    return IsNontrivialExpression(e) ? Intermediate(kTheta, e, flag) : e;
}
SymScalar SymbolicVariableProviderImpl::MakeIntermediatePhi(const SymScalar& e, int32_t flag) {
    return IsNontrivialExpression(e) ? Intermediate(kPhi, e, flag) : e;
}

// Unlike the scalar versions this wraps both components without testing them, so a simple
// component also gets a symbol. The vector is changed in place.
void SymbolicVariableProviderImpl::MakeIntermediateUV(SymVector& vector, int32_t flag) {
    SymScalar x = Intermediate(kU, vector.X(), flag);
    SymScalar y = Intermediate(kV, vector.Y(), flag);
    vector.SetComponents(std::move(x), std::move(y));
}

// --- Auxiliary edges ------------------------------------------------------------------------

void SymbolicVariableProviderImpl::AddAuxiliary(edge* auxiliary) {
    created_ = true;
    // Never linked: the edge stays out of the incident lists of its ends.
    auxiliary_.emplace_back(auxiliary);
}

void SymbolicVariableProviderImpl::AddAuxiliaryEdge(edge* auxiliary) { AddAuxiliary(auxiliary); }

void SymbolicVariableProviderImpl::AddAuxiliaryIntersection(gobject* a, gobject* b, gobject* c) {
    // The intersection record is a vertex, kept among the auxiliary edges all the same:
    // it relates its objects for this evaluation only.
    created_ = true;
    auxiliary_.emplace_back(new gintersection(a, b, c));
}

void SymbolicVariableProviderImpl::AddAuxiliaryCoordinates(gobject* point,
                                                           const SymVector& position) {
    // Never linked, like the other auxiliary edges.
    created_ = true;
    // Positions have a list of their own, and FindAuxiliaryOfCategory looks in it alone for
    // coordinates. An entry put into auxiliary_ instead would not be found.
    coordinates_.emplace_back(new SymCoordinates(point, position));
}

void SymbolicVariableProviderImpl::AddAuxiliaryDistance(gobject* a, gobject* b,
                                                        const SymScalar& value) {
    AddAuxiliary(new SymDistance(a, b, value, false));
}

// The value runs from a to b, so the order of the arguments carries meaning. One point-like end is
// enough to make the relation a direction between points instead of an angle between lines.
void SymbolicVariableProviderImpl::AddAuxiliaryAngle(gobject* a, gobject* b,
                                                     const SymScalar& value) {
    if (IsPointCode(a->type_code()) || IsPointCode(b->type_code())) {
        AddAuxiliary(new SymDirectionBetweenPoints(a, b, value));
        return;
    }
    AddAuxiliary(new SymAngle(a, b, SymAngleValue(value, 0)));
}

// Accepts an angle known only up to a half turn and records the sense that really leads from one
// object to the other.
void SymbolicVariableProviderImpl::AddAuxiliaryDirection(gobject* from, gobject* to,
                                                         const SymScalar& angle) {
    const HBReal theta = angle.Value();
    const s_vector w = to->as_point() - from->as_point();
    const HBReal along = w.x * HBReal::Cos(theta) + w.y * HBReal::Sin(theta);
    // A negative projection means the angle points backwards. The half turn is added or taken away
    // so that an angle within one turn stays there: 30° becomes 210° and 200° becomes 20°.
    if (along < HBReal(0)) {
        const SymScalar turned = theta > HBReal(M_PI) ? angle - PiConstant() : angle + PiConstant();
        AddAuxiliaryAngle(from, to, turned);
        return;
    }
    AddAuxiliaryAngle(from, to, angle);
}

// --- Lookups --------------------------------------------------------------------------------

edge* SymbolicVariableProviderImpl::FindAuxiliaryOfCategory(const gobject* a, const gobject* b,
                                                            int32_t category) const {
    const std::vector<HBGObject>& kept =
        category == gcategory::kCoordinates ? coordinates_ : auxiliary_;
    for (const HBGObject& held : kept) {
        if (held->is_removed() || held->ce_type() != category) continue;
        auto* e = dynamic_cast<edge*>(held.get());
        if (!e) continue;
        // The ends match in either order, so a caller for whom the direction matters must compare
        // first() itself. Relations with one object are asked for with b null and match an edge
        // whose other end is null. With several matches, the one added earliest is returned.
        if ((e->first() == a && e->second() == b) || (e->first() == b && e->second() == a)) {
            return e;
        }
    }
    return nullptr;
}

edge* SymbolicVariableProviderImpl::FindStatedEdge(const gobject* a, const gobject* b,
                                                   int32_t category) const {
    if (engine_) {
        // The figure's own relation takes precedence over one the provider derived for the same
        // pair.
        if (edge* e = engine_->FindEdgeOfCategory(a, b, category)) return e;
    }
    return FindAuxiliaryOfCategory(a, b, category);
}

edge* SymbolicVariableProviderImpl::FindAuxiliaryEdge(edge* like) {
    return like ? FindAuxiliaryOfCategory(like->first(), like->second(), like->ce_type()) : nullptr;
}

// Records share auxiliary_ with the edges and are sorted out here by category. The returned
// pointers are not owned and last only as long as that list holds the records.
std::vector<gintersection*> SymbolicVariableProviderImpl::LiveIntersections() const {
    std::vector<gintersection*> records;
    for (const HBGObject& held : auxiliary_) {
        if (held->is_removed() || held->ce_type() != gcategory::kIntersection) continue;
        if (auto* record = dynamic_cast<gintersection*>(held.get())) records.push_back(record);
    }
    return records;
}

// Returns the earliest record that relates a and b and has not been used up. A null third object
// means the record does not concern this pair.
gintersection* SymbolicVariableProviderImpl::FindOpenIntersection(const gobject* a,
                                                                  const gobject* b) const {
    for (gintersection* record : LiveIntersections()) {
        const bool used = std::find(usedIntersections_.begin(), usedIntersections_.end(), record) !=
                          usedIntersections_.end();
        if (!used && record->third_of(a, b)) return record;
    }
    return nullptr;
}

// Asking does not use the record up: the same partner is returned until MarkIntersectionUsed is
// called, and after that the next open record for the pair, if there is one.
gobject* SymbolicVariableProviderImpl::FindIntersectionPartner(gobject* a, gobject* b) {
    gintersection* record = FindOpenIntersection(a, b);
    return record ? record->third_of(a, b) : nullptr;
}

void SymbolicVariableProviderImpl::MarkIntersectionUsed(gobject* a, gobject* b) {
    // The record FindIntersectionPartner answers: the one the step took.
    if (gintersection* record = FindOpenIntersection(a, b)) usedIntersections_.push_back(record);
}

void SymbolicVariableProviderImpl::ReplaceInIntersections(gobject* oldObject, gobject* newObject) {
    // Used records are updated too, so none of the live ones goes on naming the old object.
    for (gintersection* record : LiveIntersections()) record->replace_object(oldObject, newObject);
}

bool SymbolicVariableProviderImpl::IntersectionLine(gobject* a, gobject* b, SymLine& line) {
    gobject* partner = FindIntersectionPartner(a, b);
    SymBasicGeomObj* part = SymBasicGeomObjOf(partner);
    if (!part) return false;
    line = part->ToSymLine();
    return true;
}

// The stated-relation lookups need only the planner category of the edge kind they look
// for, so no temporary edge is built.

edge* SymbolicVariableProviderImpl::FindDistanceEdge(gobject* a, gobject* b) {
    // One category covers incidence, tangency and distance, so the edge found may be any of the
    // three. That is why GetDistance passes it through CentreDistance instead of reading its value
    // directly.
    return FindStatedEdge(a, b, gcategory::kIncidenceTangencyDistance);
}

// A circle stands for its centre here, and a single point-like end is enough to ask for a
// direction between points.
edge* SymbolicVariableProviderImpl::FindAngleEdge(gobject* a, gobject* b) {
    auto pointLike = [](const gobject* o) {
        const int32_t kind = o->value_kind();
        return kind == gtype::kCircle || kind == gtype::kPoint;
    };
    const bool betweenPoints = pointLike(a) || pointLike(b);
    return FindStatedEdge(a, b,
                          betweenPoints ? gcategory::kDirectionBetweenPoints : gcategory::kAngle);
}

edge* SymbolicVariableProviderImpl::FindAnimationEdge(gobject* a, gobject* b) {
    return FindStatedEdge(a, b, gcategory::kAnimation);
}

// A direction belongs to one line, so the second end is null, as it is for coordinates below.
edge* SymbolicVariableProviderImpl::FindDirectionEdge(gobject* line) {
    return FindStatedEdge(line, nullptr, gcategory::kDirection);
}

edge* SymbolicVariableProviderImpl::FindCoordinatesEdge(gobject* point) {
    return FindStatedEdge(point, nullptr, gcategory::kCoordinates);
}

namespace {

// Whether a direction edge states a slope rather than an angle.
bool InSlopeForm(edge& direction) {
    // Only the numeric direction edge can hold a slope; a direction of another type is read as an
    // angle.
    auto* numeric = dynamic_cast<gdirection*>(&direction);
    return numeric != nullptr && numeric->is_slope_form();
}

}  // namespace

// With GetDirectionSlope this splits the stated directions in two: for a line that has one,
// exactly one of the pair succeeds, so a slope is never taken for an angle.
bool SymbolicVariableProviderImpl::GetDirectionAngle(gobject* line, SymScalar& out) {
    edge* e = FindDirectionEdge(line);
    if (!e || InSlopeForm(*e)) return false;
    out = EdgeValue(*e);
    return true;
}

bool SymbolicVariableProviderImpl::GetDirectionSlope(gobject* line, SymScalar& out) {
    edge* e = FindDirectionEdge(line);
    if (!e || !InSlopeForm(*e)) return false;
    out = EdgeValue(*e);
    return true;
}

// Positions that PlaceFreePoint recorded are found as well as stated ones, since the lookup also
// covers the provider's own coordinates.
bool SymbolicVariableProviderImpl::GetCoordinates(gobject* point, SymVector& out) {
    edge* e = FindCoordinatesEdge(point);
    if (auto* exact = dynamic_cast<SymCoordinates*>(e)) {
        out = exact->symbolic_vector();
        return true;
    }
    // A numeric coordinates constraint states its numbers exactly.
    if (auto* numeric = dynamic_cast<gcoordinates*>(e)) {
        const s_vector v = numeric->coordinates();
        out = SymVector(SymScalar(v.x), SymScalar(v.y), false);
        return true;
    }
    return false;
}

namespace {

// The exact parameter an animation edge keeps; false when the edge has no exact side.
bool AnimationValue(edge* animation, SymScalar& out) {
    // A null edge fails the cast and gives false, so a lookup result can be passed in untested.
    auto* symbolic = dynamic_cast<QuantitativeSymEdge*>(animation);
    if (!symbolic) return false;
    out = *symbolic->value_scalar();
    return true;
}

// The angle of the point about the circle's centre in [0, 2π), the numeric circle's own
// parametrisation.
SymScalar CircleParameter(const SymCircle& circle, const SymPoint& point) {
    const SymPoint centre = circle.Centre();
    SymScalar t = ATan2(point.Y() - centre.Y(), point.X() - centre.X());
    // The arctangent is negative for points below the centre, so a full turn is added. For centre
    // (1, 1) and point (1, 0) it gives -π/2, which becomes 3π/2.
    if (t.Value() < HBReal(0.0)) t = t + SymScalar(2) * PiConstant();
    return t;
}

}  // namespace

bool SymbolicVariableProviderImpl::GetAnimationParameter(gobject* moving, gobject* curve,
                                                         SymScalar& out) {
    // A locus is traced by its point as the locus's parameter runs: that point moves on
    // the locus with exactly that parameter.
    if (curve && curve->type_code() == gtype::kLocus) {
        const auto* locus = dynamic_cast<const SymGLocus*>(curve);
        if (locus && moving && locus->traced_object() == moving) {
            out = locus->parameter_variable();
            return true;
        }
    }
    // Only the figure's own animations count: a relation this provider introduced is no
    // animation the user set up.
    if (!engine_) return false;
    // The probe is built only to learn the edge category and is not kept. FindAnimationEdge would
    // also search the provider's own relations, so the engine is asked directly.
    SymAnimation probe(moving, curve, SymScalar(0));
    return AnimationValue(engine_->FindEdgeOfCategory(moving, curve, probe.ce_type()), out);
}

// Tries the sources from most to least exact: a recorded animation, the conic's own
// parametrisation, the angle on a circle, and last a new unknown. Auxiliary animations count here,
// unlike in GetAnimationParameter.
SymScalar SymbolicVariableProviderImpl::CurveParameterOfPoint(gobject* point, gobject* curve) {
    SymScalar parameter(0);
    if (AnimationValue(FindAnimationEdge(point, curve), parameter)) return parameter;
    const int32_t code = curve->type_code();
    SymBasicGeomObj* pointPart = SymBasicGeomObjOf(point);
    if (pointPart && (code == gtype::kEllipse || code == gtype::kCentralConic)) {
        if (auto* conic = dynamic_cast<SymGBasicEllipse*>(curve)) {
            return conic->parameter_of_conic_point(pointPart->ToSymPoint());
        }
    }
    if (pointPart && code == gtype::kCircle) {
        if (SymBasicGeomObj* circlePart = SymBasicGeomObjOf(curve)) {
            return CircleParameter(circlePart->ToSymCircle(), pointPart->ToSymPoint());
        }
    }
    // No exact parametrisation: a free parameter at the point's present place.
    s_point foot;
    HBReal numeric(0.0);
    // Only the parameter is used, as the starting value of the new variable; the projected point
    // is not needed.
    curve->project_point(foot, point->as_point(), numeric);
    return NewPhiVariable(numeric);
}

// --- Relations the construction steps ask about ----------------------------------------------

bool SymbolicVariableProviderImpl::RelationQueries(gobject* a, gobject* b, SymScalar& out) {
    // Adds the null checks that GetDistance leaves to its callers.
    return a && b && GetDistance(a, b, out);
}

// Finds a line, segment or vector through both points that already has an exact value, other than
// the one the caller excludes. Only a's incidences are walked; b is then tested against each
// candidate.
bool SymbolicVariableProviderImpl::ExistingJoiningLine(gobject* a, gobject* b,
                                                       const gobject* except, SymLine& out) {
    if (!a || !b || !a->incident_edges()) return false;
    for (gobject* incident : a->incident_edges()->live()) {
        auto* e = static_cast<edge*>(incident);
        if (e->type_code() != gtype::kIncidence) continue;
        gobject* line = e->other_end(a);
        if (!line || line == except) continue;
        const int32_t code = line->type_code();
        if (!IsLineCode(code) && code != gtype::kVector) continue;
        // Only a value computed in this pass is the line's present exact value.
        if (!EvaluatedThisPass(line) || !FindIncidentEdge(line, b, gtype::kIncidence)) continue;
        if (SymBasicGeomObj* part = SymBasicGeomObjOf(line)) {
            out = part->ToSymLine();
            return true;
        }
    }
    return false;
}

bool SymbolicVariableProviderImpl::DirectionBetween(gobject* from, gobject* to, SymScalar& angle) {
    if (!from || !to) return false;
    edge* e = FindStatedEdge(from, to, gcategory::kDirectionBetweenPoints);
    // The type is checked as well, so another kind of edge in the same category is not read as a
    // direction.
    if (!e || e->type_code() != gtype::kDirectionBetweenPoints) return false;
    const SymScalar value = EdgeValue(*e);
    // Reading the edge backwards adds a half turn without wrapping, so 300° becomes 480°. Unlike
    // GetStatedAngle, this neither falls back to coordinates nor records anything.
    angle = e->first() == from ? value : value + PiConstant();
    return true;
}

// --- Placing free objects -------------------------------------------------------------------

void SymbolicVariableProviderImpl::PlaceFreePoint(const HBGObject& point) {
    // The first free point gets two coordinate variables and becomes the anchor. Later ones are
    // placed by distance and angle from it: with the anchor at (1, 1), a point at (4, 5) gets d =
    // 5 and an angle of about 53.13°. The exact position is stored at the very end, so nothing
    // before that may read it.
    gobject* object = point.get();
    SymBasicGeomObj* part = SymBasicGeomObjOf(object);
    object->set_flag(gflag::kSymbolicValueKnown, true);
    const s_point here = object->as_point();
    std::optional<SymPoint> position;
    SymBasicGeomObj* anchorPart = anchorSet_ ? SymBasicGeomObjOf(anchor_.get()) : nullptr;
    // Own coordinates are also used when the anchor has no exact part to build on, or when the
    // point lies on the anchor, where the angle of a zero vector would mean nothing.
    const bool absolute =
        !anchorSet_ || anchorPart == nullptr || IsNearlyZero(Distance(here, anchor_->as_point()));
    if (absolute) {
        if (!anchorSet_) {
            anchorSet_ = true;
            anchor_ = point;
        }
        position.emplace(NewPointVariables(here));
        AddAuxiliaryCoordinates(object, *position);
        notifier_.NotifyCoordinates(point, *position);
    } else {
        const SymPoint a = anchorPart->ToSymPoint();
        const s_vector w = here - anchor_->as_point();
        SymScalar d = NewDVariable(w.Length());
        SymScalar theta = NewThetaVariable(FullTurnAngle(w));
        position.emplace(a + SymVector(std::make_unique<SymPolarVector>(d, theta)));
        // Recording both parts lets later queries about this pair return the plain variables
        // instead of rebuilding them as a root and an arctangent.
        AddAuxiliaryAngle(anchor_.get(), object, theta);
        AddAuxiliaryDistance(anchor_.get(), object, d);
        if (notifier_.Accepts(theta)) notifier_.AddDirectionBetweenPoints(anchor_, point, theta);
        if (notifier_.Accepts(d)) notifier_.AddDistance(anchor_, point, d);
    }
    if (part) part->set_position(*position);
}

SymPoint SymbolicVariableProviderImpl::PlacePointOnLine(const SymLine& line, const s_point& p,
                                                        SymGeometricSolver& solver) {
    // Without an anchor there is nothing to measure from, so a free point with two variables is
    // dropped onto the line.
    if (!anchorSet_) return solver.FootOfPerpendicular(NewPointVariables(p), line);
    const s_vector n = line.Normal().ToNumeric();
    const s_point a = anchor_->as_point();
    // Signed distance along the line from the anchor's foot to p. For the line y = 0 with normal
    // (0, 1), anchor (1, 5) and p = (4, 0) it is 3, counted from the foot (1, 0). The variable may
    // be negative and so carries no sign mark.
    const HBReal offset = (n.y * (p.x - a.x) - n.x * (p.y - a.y)) / n.Length();
    const SymScalar d = NewDVariable(offset);
    const SymPoint foot = AnchorFoot(line);
    const SymVector normal = line.Normal();
    const SymVector w = normal.Perpendicular() / normal.Length();
    // The minus belongs to the sign chosen for the offset above. Changing one without the other
    // would put the point on the wrong side of the foot.
    return SymPoint(foot - d * w);
}

// Projects the anchor onto nx·x + ny·y + c = 0 without needing a unit normal. For 3x + 4y - 25 = 0
// and an anchor at the origin, the squared length is 25 and the foot is (75/25, 100/25) = (3, 4).
SymPoint SymbolicVariableProviderImpl::AnchorFoot(const SymLine& line) {
    SymBasicGeomObj* part = anchorSet_ ? SymBasicGeomObjOf(anchor_.get()) : nullptr;
    if (!part) throw std::logic_error("AnchorFoot without an anchor");
    const SymPoint p = part->ToSymPoint();
    const SymVector n = line.Normal();
    const SymScalar nx = n.X(), ny = n.Y(), c = line.Constant();
    const SymScalar px = p.X(), py = p.Y();
    // Both coordinates divide by the same squared length, so a long expression is named once and
    // shared.
    const SymScalar s = MakeIntermediatePhi(n.LengthSquared(), 0);
    SymScalar x = ((ny * ny) * px - (nx * ny) * py - nx * c) / s;
    SymScalar y = ((nx * nx) * py - (nx * ny) * px - ny * c) / s;
    return SymPoint(std::move(x), std::move(y));
}

void SymbolicVariableProviderImpl::CollectConstraint(edge& determining) {
    // Kept in call order, duplicates included, until Reset.
    collected_.push_back(&determining);
}

// --- Distances between objects --------------------------------------------------------------

SymScalar SymbolicVariableProviderImpl::SymbolicDistance(gobject* a, gobject* b) {
    // The kinds of the two objects choose the formula. A point and a line give the same signed
    // value whichever comes first, since the point is always passed first; for two lines the order
    // decides the sign. The zero at the end is a fallback for other kinds and not a measured
    // distance.
    const int32_t ca = a->type_code(), cb = b->type_code();
    auto line = [](gobject* o) { return ExactPart(o).ToSymLine(); };
    auto circle = [](gobject* o) { return ExactPart(o).ToSymCircle(); };
    if (IsPointCode(ca)) {
        if (IsPointCode(cb)) return Distance(ExactPosition(a), ExactPosition(b));
        if (IsLineCode(cb)) return SignedDistance(ExactPosition(a), line(b));
        if (IsCircleCode(cb)) return Distance(ExactPosition(a), circle(b));
    } else if (IsLineCode(ca)) {
        if (IsPointCode(cb)) return SignedDistance(ExactPosition(b), line(a));
        // c_a - c_b of the normalised lines: the signed distance of b from a.
        if (IsLineCode(cb)) return Distance(line(b), line(a));
        if (IsCircleCode(cb)) return Distance(line(a), circle(b));
    } else if (IsCircleCode(ca)) {
        if (IsPointCode(cb)) return Distance(ExactPosition(b), circle(a));
        if (IsLineCode(cb)) return Distance(line(b), circle(a));
        if (IsCircleCode(cb)) return Distance(circle(a), circle(b));
    }
    return SymScalar(0);
}

// Turns the value of an incidence, tangency or distance edge into a distance between centres, or
// from a centre to a line. A plain distance passes through unchanged. The circles involved need an
// exact part, because their radius is read from it.
SymScalar SymbolicVariableProviderImpl::CentreDistance(edge& e) {
    const SymScalar v = EdgeValue(e);
    gobject* g = e.second();
    if (e.type_code() == gtype::kIncidence && g && IsCircleCode(g->type_code())) {
        return v + SymBasicGeomObjOf(g)->ToSymCircle().Radius();
    }
    gobject* f = e.first();
    if (e.type_code() != gtype::kTangency || !f || !g) return v;
    const bool fCircle = IsCircleCode(f->type_code());
    const bool gCircle = IsCircleCode(g->type_code());
    auto radius = [](gobject* circle) { return SymBasicGeomObjOf(circle)->radius(); };
    if (!fCircle || !gCircle) {
        // A line and a circle: the centre lies on one side of the line, at ±r.
        gobject* circle = fCircle ? f : g;
        gobject* line = fCircle ? g : f;
        const HBReal side = SignedDistance(circle->as_point(), line->as_line());
        // The sign follows the side the centre is drawn on: for a value of 0 and radius 3 the
        // answer is 3 or -3.
        return side > HBReal(0) ? v + radius(circle) : v - radius(circle);
    }
    const SymScalar rf = radius(f), rg = radius(g);
    const HBReal apart = Distance(f->as_point(), g->as_point());
    // If both radii are shorter than the distance of the centres, the circles touch from outside:
    // radii 2 and 3 at distance 5 add up. With radii 3 and 1 at distance 2 the first test fails,
    // so one lies inside the other and the difference 2 is returned.
    if (rf.Value() < apart && rg.Value() < apart) return v + rf + rg;  // external tangency
    return rf.NumericallyGreater(rg) ? rf - rg : rg - rf;
}

bool SymbolicVariableProviderImpl::GetDistance(gobject* a, gobject* b, SymScalar& out) {
    if (edge* e = FindDistanceEdge(a, b)) {
        out = CentreDistance(*e);
        const int32_t ca = a->type_code();
        // The stated value may carry the other sign, so it is matched to the side of the line on
        // which a is drawn. This applies when a is the point or circle and b the line. The
        // tolerance leaves the sign alone for a point that is on the line up to rounding.
        if ((ca == gtype::kCircle || ca == gtype::kPoint) && IsLineCode(b->type_code())) {
            const HBReal s = SignedDistance(a->as_point(), b->as_line());
            if (s * out.Value() < HBReal(-1e-12)) out = -out;
        }
        return true;
    }
    // A circle's distances may be stated for its centre (DistanceBetween keeps them so).
    gobject* centre = CentreOrSelf(a);
    // Only a is replaced by its centre here; b is looked up as given.
    if (centre != a) {
        if (edge* e = FindDistanceEdge(centre, b)) {
            out = CentreDistance(*e);
            return true;
        }
    }
    return false;
}

// Prefers a stated distance and otherwise computes one; found tells the caller which it was. A
// computed value may be recorded, so a second call for the same two points can report it as found.
SymScalar SymbolicVariableProviderImpl::DistanceBetween(gobject* a, gobject* b, bool& found) {
    found = false;
    a = PointStoodFor(a);
    b = PointStoodFor(b);
    SymScalar out(0);
    if (GetDistance(a, b, out)) {
        found = true;
        return out;
    }
    gobject* p = CentreOrSelf(a);
    gobject* q = CentreOrSelf(b);
    // Only values from the present pass are recorded. An exact position left from an earlier one
    // may be out of date, and an edge built on it would mislead later lookups, so the last return
    // computes without recording.
    if (EvaluatedThisPass(p) && EvaluatedThisPass(q)) {
        SymScalar result = MakeIntermediateD(SymbolicDistance(p, q), 1);
        AddAuxiliaryDistance(p, q, result);
        return result;
    }
    return MakeIntermediateD((ExactPosition(b) - ExactPosition(a)).Length(), 1);
}

SymScalar SymbolicVariableProviderImpl::SignedDistanceToLine(gobject* p, gobject* l, bool& found) {
    found = false;
    SymScalar out(0);
    // For a three-point congruence the stated value is passed over and the distance is computed
    // from its exact line.
    if (l->type_code() != gtype::kCongruence3 && GetDistance(p, l, out)) {
        // The sign follows the drawing: a stated 2 becomes -2 when p lies on the negative side of
        // l.
        if (SignedDistance(p->as_point(), l->as_line()) * out.Value() < HBReal(0)) out = -out;
        found = true;
        return out;
    }
    // A circle is measured by its centre (a circle's exact position is its centre).
    gobject* centre = CentreOrSelf(p);
    SymScalar result =
        MakeIntermediateD(SignedDistance(ExactPosition(centre), ExactPart(l).ToSymLine()), 1);
    if (EvaluatedThisPass(centre) && EvaluatedThisPass(l)) AddAuxiliaryDistance(centre, l, result);
    return result;
}

// --- Normalisation of measurements ----------------------------------------------------------

std::vector<gobject*> SymbolicVariableProviderImpl::EngineObjects() const {
    // Without an engine the list is empty, so both pin counts below come out as zero.
    std::vector<gobject*> objects;
    if (!engine_) return objects;
    for (gobject* object : engine_->Objects().live()) objects.push_back(object);
    return objects;
}

namespace {

// A line equation the document made for a coordinate axis: the document passes the
// created-from-equation flag only for the lines of its axes, and the line equations the
// added-variable log makes have it clear.
bool IsAxisEquation(gobject* object) {
    // The type code first: the cast is asked of every object at every measurement.
    if (object->type_code() != gtype::kLineEquation) return false;
    const auto* equation = dynamic_cast<const SymLineEquation*>(object);
    return equation != nullptr && equation->fixed_form();
}

bool Touches(gobject* object, const std::array<gobject*, 2>& lines, int32_t count) {
    auto* e = dynamic_cast<edge*>(object);
    if (!e) return false;
    // Only the first count entries are compared. The rest are null and would otherwise match edges
    // that have a single end.
    for (int32_t i = 0; i < count; ++i) {
        if (e->first() == lines[i] || e->second() == lines[i]) return true;
    }
    return false;
}

}  // namespace

// Collects at most two axis lines, the first found. The line is the first end of its equation
// edge; the result says how many entries are filled.
int32_t SymbolicVariableProviderImpl::CollectReferenceLines(std::array<gobject*, 2>& lines) const {
    int32_t count = 0;
    for (gobject* object : EngineObjects()) {
        if (count < 2 && IsAxisEquation(object)) {
            lines[count++] = static_cast<edge*>(object)->first();
        }
    }
    return count;
}

// Counts what ties the figure to a place in the plane, with the axis equations themselves left
// out. An incidence, tangency or distance counts only if one of its ends is an axis; between other
// objects it moves along with the figure.
int32_t SymbolicVariableProviderImpl::CountPositionPins() const {
    std::array<gobject*, 2> lines{};
    const int32_t count = CollectReferenceLines(lines);
    int32_t pins = 0;
    for (gobject* object : EngineObjects()) {
        const int32_t code = object->type_code();
        if (code >= 81 && code <= 87 && !IsAxisEquation(object)) ++pins;
        const bool distanceLike =
            code == gtype::kIncidence || code == gtype::kTangency || code == gtype::kDistance;
        if (distanceLike && Touches(object, lines, count)) ++pins;
    }
    return pins;
}

// Counts what fixes the figure's orientation: directions, vector differences, and angles measured
// against an axis. An angle between two ordinary lines survives any rotation and is not counted.
int32_t SymbolicVariableProviderImpl::CountRotationPins() const {
    std::array<gobject*, 2> lines{};
    const int32_t count = CollectReferenceLines(lines);
    int32_t pins = 0;
    for (gobject* object : EngineObjects()) {
        const int32_t code = object->type_code();
        if (code == gtype::kDirection || code == gtype::kVectorDifference) ++pins;
        if (code == gtype::kAngle && Touches(object, lines, count)) ++pins;
    }
    return pins;
}

// With no position pinned, the whole figure can be shifted without changing its inner
// measurements, so the anchor may stand at the origin. The position is filled only on success.
bool SymbolicVariableProviderImpl::NormalisableAnchor(SymVector& position) const {
    if (!anchorSet_ || CountPositionPins() != 0) return false;
    SymBasicGeomObj* part = SymBasicGeomObjOf(anchor_.get());
    if (!part) return false;
    position = part->ToSymPoint();
    return true;
}

// The counterpart for rotation: when nothing fixes the orientation, one angle may be taken as
// zero.
bool SymbolicVariableProviderImpl::NormalisableFirstAngle(SymScalar& angle) const {
    if (!firstAngleTaken_ || CountRotationPins() != 0) return false;
    angle = firstAngle_;
    return true;
}

bool SymbolicVariableProviderImpl::SelectFirstAngle(const SymScalar& expression) {
    // One walk for the expression's variables (definitions included) instead of one per
    // angle of the figure: every free point brings an angle, and a measurement names
    // only a few of them. An angle can only be canonically equal to a variable of its
    // own name.
    SymScalarList variables;
    expression.DeepVarList(variables, false);
    std::unordered_set<std::wstring> names;
    SymScalarListIterator each(variables);
    for (const SymScalar* variable = each.First(); variable != nullptr; variable = each.Next()) {
        HBName name;
        if (SymScalar::VariableName(*variable, &name)) names.insert(name.GetText());
    }
    const auto contains = [&](const SymScalar& theta) {
        HBName name;
        // The name test is a cheap way to rule an angle out. One that passes it, or has no name,
        // still goes through the full comparison.
        if (SymScalar::VariableName(theta, &name) && names.count(name.GetText()) == 0) return false;
        return expression.Contains(theta, true);
    };
    bool seen = false;
    for (const SymScalar& theta : angles_) {
        if (!contains(theta)) continue;
        // The choice holds only if the expression contains exactly one of the angles. A second one
        // gives false although firstAngle_ has been overwritten by then, so that field may be read
        // only while firstAngleTaken_ is set.
        if (seen) return false;
        seen = true;
        firstAngle_ = theta;
    }
    return seen;
}

void SymbolicVariableProviderImpl::PrepareMeasurement(const SymScalar& expression) {
    // The choice must come first, because ApplyNormalisation reads the flag and the angle it sets.
    // The zeros then stay in force until ReleaseNormalisation.
    firstAngleTaken_ = SelectFirstAngle(expression);
    ApplyNormalisation();
}

void SymbolicVariableProviderImpl::AssignZeroKept(SymScalar variable) {
    // The assignment is made on the shared node, so other expressions with this variable see the
    // zero too. The scalar is kept so that exactly this node can be released.
    variable.AssignZero();
    assigned_.push_back(std::move(variable));
}

void SymbolicVariableProviderImpl::ApplyNormalisation() {
    SymVector position(SymScalar(0), SymScalar(0), false);
    if (NormalisableAnchor(position)) {
        AssignZeroKept(position.X());
        AssignZeroKept(position.Y());
    }
    SymScalar angle(0);
    // Position and rotation are judged separately. Given an anchor, a chosen angle and no rotation
    // pin, no position pin allows three zeros and one pin allows only the angle. Two or more allow
    // none, since two fixed places can already hold the figure's orientation.
    if (NormalisableFirstAngle(angle) && CountPositionPins() < 2) AssignZeroKept(angle);
}

void SymbolicVariableProviderImpl::ReleaseNormalisation() {
    // Exactly the variables that were assigned are released. Asking the pins again would
    // leave a zero in force whenever the figure gained or lost a pin, a first angle or
    // its anchor since the assignment, and every later reading of the figure would see
    // that zero.
    std::vector<SymScalar> assigned;
    // Emptying the member first makes a repeated call harmless, as when the destructor runs after
    // Reset.
    assigned.swap(assigned_);
    for (SymScalar& variable : assigned) variable.Unassign();
}

}  // namespace qb
