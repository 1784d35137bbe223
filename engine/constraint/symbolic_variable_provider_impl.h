#pragma once

// The constraint engine's symbolic variable provider: names the free quantities of a
// symbolic evaluation (u, v, θ, d, r, c, φ subscripted from 0; x, ξ, then x0 ...),
// values every variable at the present numeric value of what it stands for, keeps the
// relations it introduced as auxiliary edges (found later as if they were constraints),
// logs them to its storing notifier, and remembers the evaluation's anchor (first free
// point) and first free angle for the normalisation of measurements.
//
// Normalisation: a distance or an area written in the free variables of an unpinned
// figure does not depend on where the figure lies, so before it is simplified the
// anchor's coordinates and (when nothing pins the rotation) the first angle are assigned
// 0 in the shared variable nodes; the assignments stay in force until the next release.

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/constraint/added_variable_notifiers.h"
#include "engine/constraint/names/name_generator.h"
#include "engine/constraint/symbolic_parts.h"
#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/geometry/sym_line.h"
#include "engine/geometry/sym_point.h"
#include "engine/graph/graph_engine_services.h"
#include "engine/graph/hb_gobject.h"

namespace qb {

class constraint_engine;
class gintersection;

// The notifier the construction steps announce new free variables to: it turns each
// announcement into a relation of the provider's added-variable log (a free circle's
// centre as coordinates, its radius, a free line's equation, a point's parameter along a
// curve), so that the document can be told of them again (ReplayAddedVariables).
class AnnouncedVariablesNotifier final : public SymbolicVariableNotifier {
  public:
    // The log and the provider's angle variables (a direction announced with one object
    // names no relation the log keeps) are the provider's and outlive this notifier.
    AnnouncedVariablesNotifier(AddedVariableNotifier& log, const std::vector<SymScalar>& angles)
        : log_(log), angles_(angles) {}

    bool IsVariable(const SymScalar& scalar) const override;
    void RegisterPoint(gobject& object, const SymPoint& point) override;
    void RegisterScalar(gobject& object, const SymScalar& scalar) override;
    void RegisterCurveParameter(gobject& point, gobject& curve, const SymScalar& parameter) override;

  private:
    bool IsAngleVariable(const SymScalar& scalar) const;

    AddedVariableNotifier& log_;
    const std::vector<SymScalar>& angles_;
};

class SymbolicVariableProviderImpl final : public SymbolicVariableProvider,
                                           public SymbolicEvaluationHooks {
  public:
    // The engine may be null (a provider for naming alone: no engine lookups, no pins);
    // its kind name spaces, when it has them, keep names in use from being handed out.
    explicit SymbolicVariableProviderImpl(constraint_engine* engine);
    ~SymbolicVariableProviderImpl() override;

    // --- SymbolicVariableProvider ----------------------------------------------------------
    void Reset() override;
    SymPoint NewPointVariables(const s_point& point) override;
    SymVector NewVectorVariables(const s_vector& vector) override;
    SymScalar NewThetaVariable(const HBReal& value) override;
    SymScalar NewPhiVariable(const HBReal& value) override;
    SymScalar NewXVariable(const HBReal& value) override;
    SymScalar NewDVariable(const HBReal& value) override;
    SymScalar NewRVariable(const HBReal& value) override;
    // A new c variable (the offset of a free line).
    SymScalar NewCVariable(const HBReal& value);
    SymLine NewLineVariables(const s_line& line) override;
    SymEllipse NewConicVariables(gobject* conicObject, const s_ellipse& conic) override;

    SymScalar MakeIntermediateD(const SymScalar& expression, int32_t flag) override;
    SymScalar MakeIntermediateTheta(const SymScalar& expression, int32_t flag) override;
    SymScalar MakeIntermediatePhi(const SymScalar& expression, int32_t flag) override;
    void MakeIntermediateUV(SymVector& vector, int32_t flag) override;

    void AddAuxiliaryEdge(edge* auxiliary) override;
    void AddAuxiliaryIntersection(gobject* a, gobject* b, gobject* c) override;
    void AddAuxiliaryCoordinates(gobject* point, const SymVector& position) override;
    void AddAuxiliaryDistance(gobject* a, gobject* b, const SymScalar& value) override;
    void AddAuxiliaryAngle(gobject* a, gobject* b, const SymScalar& value) override;
    void AddAuxiliaryDirection(gobject* from, gobject* to, const SymScalar& angle) override;

    edge* FindAuxiliaryEdge(edge* like) override;
    gobject* FindIntersectionPartner(gobject* a, gobject* b) override;
    void ReplaceInIntersections(gobject* oldObject, gobject* newObject) override;
    bool IntersectionLine(gobject* a, gobject* b, SymLine& line) override;
    void MarkIntersectionUsed(gobject* a, gobject* b) override;

    void PlaceFreePoint(const HBGObject& point) override;
    void PassFreePointNumerically() override { created_ = true; }
    SymPoint PlacePointOnLine(const SymLine& line, const s_point& position,
                              SymGeometricSolver& solver) override;
    SymPoint AnchorFoot(const SymLine& line) override;
    bool AnchorSet() const override { return anchorSet_; }
    SymScalar CurveParameterOfPoint(gobject* point, gobject* curve) override;
    // GetDistance.
    bool RelationQueries(gobject* a, gobject* b, SymScalar& out) override;
    bool ExistingJoiningLine(gobject* a, gobject* b, const gobject* except, SymLine& out) override;
    // The value of a direction-between-points edge joining the two.
    bool DirectionBetween(gobject* from, gobject* to, SymScalar& angle) override;

    // --- SymbolicEvaluationHooks -----------------------------------------------------------
    // The determining edges of the evaluation, in order (the symbolic system's input).
    void CollectConstraint(edge& determining) override;
    SymbolicVariableNotifier* Notifier() override { return &announcer_; }

    // --- Stated relations --------------------------------------------------------------
    // The first live edge of the distance category (distances, incidences, tangencies)
    // joining a and b in either order: the engine's set first, then the auxiliary edges.
    edge* FindDistanceEdge(gobject* a, gobject* b);
    // The first live direction-between-points edge joining a and b when either acts as a
    // point or a circle, else the first live angle edge joining them.
    edge* FindAngleEdge(gobject* a, gobject* b);
    // The live direction edge of the line: the engine's set first, then the auxiliary
    // edges.
    edge* FindDirectionEdge(gobject* line);
    // The live coordinates edge of the point: the engine's set first, then the ones the
    // provider made for points it placed absolutely.
    edge* FindCoordinatesEdge(gobject* point);
    // The value of the line's direction edge in angle form (out untouched and false when
    // there is none, or it is in slope form).
    bool GetDirectionAngle(gobject* line, SymScalar& out);
    // The value of the line's direction edge in slope form.
    bool GetDirectionSlope(gobject* line, SymScalar& out);
    // A copy of the vector of the point's coordinates edge (FindCoordinatesEdge); a
    // numeric coordinates constraint gives its numbers as exact constants.
    bool GetCoordinates(gobject* point, SymVector& out);
    // The first live animation edge joining a and b in either order: the engine's set
    // first, then the auxiliary edges.
    edge* FindAnimationEdge(gobject* a, gobject* b);
    // The value of an animation edge of the engine (auxiliary edges are not searched)
    // that moves the object along the curve, into out; false, out untouched, when there
    // is none.
    bool GetAnimationParameter(gobject* moving, gobject* curve, SymScalar& out);

    // --- Distances between objects -------------------------------------------------------
    SymScalar SymbolicDistance(gobject* a, gobject* b);
    SymScalar CentreDistance(edge& e);
    bool GetDistance(gobject* a, gobject* b, SymScalar& out);
    SymScalar DistanceBetween(gobject* a, gobject* b, bool& found);
    SymScalar SignedDistanceToLine(gobject* p, gobject* l, bool& found);

    // --- Normalisation of measurements ---------------------------------------------------
    int32_t CollectReferenceLines(std::array<gobject*, 2>& lines) const;
    int32_t CountPositionPins() const;
    int32_t CountRotationPins() const;
    bool NormalisableAnchor(SymVector& position) const;
    bool NormalisableFirstAngle(SymScalar& angle) const;
    bool SelectFirstAngle(const SymScalar& expression);
    void PrepareMeasurement(const SymScalar& expression);
    void ApplyNormalisation();
    void ReleaseNormalisation();

    // --- Derived directions and angles (symbolic_variable_provider_directions.cpp) ----
    // Directions are angles in radians measured like a vector's angle; each operation
    // writes out only when it answers true.
    // The direction from a to b: stated, else from an apex of a and b, else from a or b
    // as the apex.
    bool GetAngle(gobject* a, gobject* b, SymScalar& out);
    // From a stated angle or direction edge, or from stated coordinates of two points
    // (stored then as an auxiliary direction).
    bool GetStatedAngle(gobject* a, gobject* b, SymScalar& out);
    // The direction a -> b when the edges at a show an apex equidistant from a and b.
    bool GetBaseDirection(gobject* a, gobject* b, SymScalar& out);
    // The direction a -> b when a or b is the apex of such a pair.
    bool GetApexDirection(gobject* a, gobject* b, SymScalar& out);
    // The direction from the apex b to a, when the edges at a show a second point
    // equidistant from b.
    bool GetDirectionFromApex(gobject* a, gobject* b, SymScalar& out);
    // The direction a -> b for a and b equidistant from the apex.
    bool BaseDirection(gobject* a, gobject* b, gobject* apex, SymScalar& out);
    // The direction apex -> a for a and b equidistant from the apex.
    bool ReflectedDirection(gobject* a, gobject* apex, gobject* b, SymScalar& out);
    // The direction turned a quarter turn towards b, as seen from a.
    SymScalar PerpendicularTowards(const SymScalar& direction, gobject* a, gobject* b) const;
    // Stores a derived direction a -> b as an auxiliary edge when none is known.
    void EnsureDirection(gobject* a, gobject* b);
    // EnsureDirection from a three-point congruence's common endpoint to its two others.
    void EnsureCongruenceDirections(gobject* congruence);
    // For each tangency of l and c: the direction from c's centre to p from l's normal,
    // when the normal is held in polar form.
    void EnsureTangentDirection(gobject* p, gobject* c, gobject* l);
    // The angle between two segments with a common end, from a stated length and height
    // (both orders tried), or from three stated distances.
    bool GetSegmentAngle(gobject* s, gobject* t, SymScalar& out);
    bool GetSegmentAngleOneWay(gobject* s, gobject* t, SymScalar& out);
    bool GetSegmentAngleFromSides(gobject* s, gobject* t, SymScalar& out);

    // --- State -------------------------------------------------------------------------
    bool Created() const noexcept { return created_; }
    const HBGObject& Anchor() const noexcept { return anchor_; }
    const SymScalar& FirstAngle() const noexcept { return firstAngle_; }
    bool FirstAngleTaken() const noexcept { return firstAngleTaken_; }
    const std::vector<SymScalar>& AngleVariables() const noexcept { return angles_; }
    // The auxiliary edges and intersection records, in order.
    const std::vector<HBGObject>& AuxiliaryEdges() const noexcept { return auxiliary_; }
    const std::vector<edge*>& CollectedConstraints() const noexcept { return collected_; }
    StoreAddedVariablesNotifier& AddedVariables() noexcept { return notifier_; }

  private:
    enum Generator : int32_t { kU, kV, kTheta, kD, kR, kC, kPhi, kX, kGeneratorCount };

    // The generator's next name that the engine's name spaces do not hold.
    HBName NextName(Generator generator);
    SymScalar NewFree(Generator generator, const HBReal& value);
    SymScalar Intermediate(Generator generator, const SymScalar& expression, int32_t flag);
    void AddAuxiliary(edge* auxiliary);
    // The first live auxiliary edge of the planner category joining a and b in either
    // order (b null for an edge on one object).
    edge* FindAuxiliaryOfCategory(const gobject* a, const gobject* b, int32_t category) const;
    // The engine's edge of the category between a and b, else the auxiliary one.
    edge* FindStatedEdge(const gobject* a, const gobject* b, int32_t category) const;
    // The live intersection records among the auxiliary objects, in order.
    std::vector<gintersection*> LiveIntersections() const;
    // The first live intersection record over a and b that no step has taken, else null.
    gintersection* FindOpenIntersection(const gobject* a, const gobject* b) const;
    // Assigns 0 to the variable and keeps it for the release.
    void AssignZeroKept(SymScalar variable);
    // The engine's live objects (none without an engine).
    std::vector<gobject*> EngineObjects() const;

    constraint_engine* engine_;
    std::array<std::unique_ptr<NameGenerator>, kGeneratorCount> generators_;
    StoreAddedVariablesNotifier notifier_;
    std::vector<HBGObject> auxiliary_;
    // The coordinates edges AddAuxiliaryCoordinates made, in order. They are kept apart
    // from the other auxiliary edges so that a placed point's coordinates do not count as
    // a relation the evaluation introduced; the lookups search both.
    std::vector<HBGObject> coordinates_;
    // The intersection records a step has taken (MarkIntersectionUsed), until Reset.
    std::vector<const gintersection*> usedIntersections_;
    std::vector<edge*> collected_;
    bool created_ = false;
    bool anchorSet_ = false;
    bool firstAngleTaken_ = false;
    HBGObject anchor_;
    SymScalar firstAngle_{0};
    std::vector<SymScalar> angles_;
    // The variables the normalisation in force assigned 0, until its release.
    std::vector<SymScalar> assigned_;
    AnnouncedVariablesNotifier announcer_{notifier_, angles_};
};

}  // namespace qb
