#pragma once

// SymbolicVariableProvider: hands out the symbols of a symbolic evaluation of the
// construction plan. Whatever the constraints leave free is expressed by fresh
// variables with short subscripted names (u0, v0, θ1, d2 ...), each valued at the
// present numeric value of the quantity it stands for, so that evaluating any
// expression built on them reproduces the present figure. Sub-expressions that later
// results would repeat are named once as intermediate variables.
//
// This is the interface the lower layers (symbolic geometry, graph objects, code
// generation) call; the constraint engine owns the one implementation. It lives here,
// header-only, so that those layers can call it without linking the engine.
//
// Naming (each generator counts on its own from 0; names still taken in the engine's
// namespaces are skipped):
//   u, v   coordinates of free points and vectors     θ (U+03B8)  angles
//   d      distances                                  r           free radii
//   c      offsets of free lines                      φ (U+03C6)  parameters, coefficients
//   x      general free scalars (x, ξ, then x0, x1 ...)
//
// Free variables are plain variable nodes carrying the given value; every operation
// that makes one (or an auxiliary edge) sets the provider's created flag. An
// intermediate variable is an RVIntermediateVariable over a freshly named variable
// (valued at the expression's cached value), the defining expression and the caller's
// integer flag, which the node keeps and streams.

#include <cstdint>

#include "engine/expr/algebra_exception.h"
#include "engine/expr/sym_scalar.h"
#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_vector.h"

namespace qb {

// The geometry values are only named here (by value in declarations is allowed), so
// that the algebra layer can include this interface without the geometry headers.
class HBGObject;
class SymGeometricSolver;
class SymLine;
class SymEllipse;
class SymPoint;
class SymVector;
class edge;
class gobject;
class s_ellipse;

// False when the expression is exactly the integer 0 or 1 (the node's own tests),
// else true: such expressions are never wrapped in intermediate variables.
inline bool IsNontrivialExpression(const SymScalar& expression) {
    return !expression.IsZero() && !expression.IsOne();
}

class SymbolicVariableProvider {
  public:
    virtual ~SymbolicVariableProvider() = default;

    // --- Lifecycle -------------------------------------------------------------------
    // Forgets the previous evaluation: counters back to 0, auxiliary edges released,
    // anchor and first angle forgotten. Nothing happens when nothing was created since
    // the last reset.
    virtual void Reset() = 0;

    // --- Free variables (each sets the created flag) ----------------------------------
    // (u, v): a u variable with the point's x, then a v variable with its y.
    virtual SymPoint NewPointVariables(const s_point& point) = 0;
    virtual SymVector NewVectorVariables(const s_vector& vector) = 0;
    // A θ variable; the first one of an evaluation becomes the first angle, and every
    // one is appended to the evaluation's angle variables.
    virtual SymScalar NewThetaVariable(const HBReal& value) = 0;
    virtual SymScalar NewPhiVariable(const HBReal& value) = 0;
    virtual SymScalar NewXVariable(const HBReal& value) = 0;
    // A d variable, listed among the variables created in this evaluation.
    virtual SymScalar NewDVariable(const HBReal& value) = 0;
    // An r variable whose node answers non-negative (sign code 1).
    virtual SymScalar NewRVariable(const HBReal& value) = 0;
    // A unit polar normal at a new θ angle (the normalised line's normal direction)
    // and a new c offset (its constant).
    virtual SymLine NewLineVariables(const s_line& line) = 0;
    // A free conic: one new φ variable for each of the numeric conic's six coefficients
    // (GetCoefficients order), and the symbolic conic of the conic object built from
    // them in the same order (which classifies it and derives its points). An override
    // includes the symbolic conic's header.
    virtual SymEllipse NewConicVariables(gobject* conicObject, const s_ellipse& conic) = 0;

    // --- Intermediate variables (these do not set the created flag) ---------------------
    // The expression itself when it is exactly 0 or 1 (no name is used), else a new
    // intermediate variable named from the d, θ or φ generator.
    virtual SymScalar MakeIntermediateD(const SymScalar& expression, int32_t flag) = 0;
    virtual SymScalar MakeIntermediateTheta(const SymScalar& expression, int32_t flag) = 0;
    virtual SymScalar MakeIntermediatePhi(const SymScalar& expression, int32_t flag) = 0;
    // Always replaces both components in place: x by a u intermediate variable, then y
    // by a v one.
    virtual void MakeIntermediateUV(SymVector& vector, int32_t flag) = 0;

    // --- Auxiliary edges (each adds one edge and sets the created flag) -------------------
    virtual void AddAuxiliaryEdge(edge* auxiliary) = 0;
    // An intersection edge: a and b are two curves, c the object standing for their
    // intersection.
    virtual void AddAuxiliaryIntersection(gobject* a, gobject* b, gobject* c) = 0;
    virtual void AddAuxiliaryCoordinates(gobject* point, const SymVector& position) = 0;
    virtual void AddAuxiliaryDistance(gobject* a, gobject* b, const SymScalar& value) = 0;
    // A direction between points when a or b is a point, else an angle between lines.
    virtual void AddAuxiliaryAngle(gobject* a, gobject* b, const SymScalar& value) = 0;
    // AddAuxiliaryAngle after turning the angle by π when it points from `to` back to
    // `from` at the present numeric positions.
    virtual void AddAuxiliaryDirection(gobject* from, gobject* to, const SymScalar& angle) = 0;

    // --- Lookups over the auxiliary edges ----------------------------------------------
    // The first live auxiliary edge of the same planner category joining the same two
    // objects (in either order), else null.
    virtual edge* FindAuxiliaryEdge(edge* like) = 0;
    // The third object of the first live intersection edge over a and b, else null.
    virtual gobject* FindIntersectionPartner(gobject* a, gobject* b) = 0;
    virtual void ReplaceInIntersections(gobject* oldObject, gobject* newObject) = 0;
    // The symbolic line of FindIntersectionPartner(a, b) into line; false when there
    // is none.
    virtual bool IntersectionLine(gobject* a, gobject* b, SymLine& line) = 0;
    // Told by a step that took the record's point for the intersection of a and b: the
    // point is spoken for, and FindIntersectionPartner no longer answers it in this
    // evaluation. Default: a provider that keeps no records has nothing to mark.
    virtual void MarkIntersectionUsed(gobject* a, gobject* b) {
        (void)a;
        (void)b;
    }

    // --- Placing free objects --------------------------------------------------------
    // Gives a point-like object a symbolic position of free variables: (u, v) for the
    // first (the anchor) or one at the anchor's position, otherwise the anchor plus a
    // polar vector of a new d and a new θ.
    virtual void PlaceFreePoint(const HBGObject& point) = 0;
    // A numeric-only run passed a free point by without placing it (its exact value is
    // built by the next full run): the next Reset forgets the run as fully as it would
    // after PlaceFreePoint. Base: nothing.
    virtual void PassFreePointNumerically() {}
    // A point on the line with one free variable whose value reproduces the numeric
    // position: without an anchor the foot (computed by the calling solver) of a new
    // (u, v) point; with one AnchorFoot(line) moved along the line by a new d.
    virtual SymPoint PlacePointOnLine(const SymLine& line, const s_point& position,
                                      SymGeometricSolver& solver) = 0;
    // The foot of the perpendicular from the anchor's symbolic position on the line,
    // over a φ intermediate variable for the normal's squared length.
    virtual SymPoint AnchorFoot(const SymLine& line) = 0;
    // Anchor mode: whether an anchor (the first free point of the evaluation) exists.
    // Off after construction and after Reset.
    virtual bool AnchorSet() const = 0;

    // --- Relations the construction steps ask about -------------------------------------
    // A known exact distance between the two objects (a stated distance, incidence or
    // tangency, or one this provider introduced) into out; false, out untouched, when none
    // is known. Default: a provider that keeps no relations knows none.
    virtual bool RelationQueries(gobject* a, gobject* b, SymScalar& out) {
        (void)a;
        (void)b;
        (void)out;
        return false;
    }
    // The exact line of a line, segment or vector other than `except` that joins the two
    // point objects by incidences and already has its exact value in this pass, into out;
    // false when there is none. Default: none is known.
    virtual bool ExistingJoiningLine(gobject* a, gobject* b, const gobject* except, SymLine& out) {
        (void)a;
        (void)b;
        (void)except;
        (void)out;
        return false;
    }
    // The exact direction angle from one point object to another when a stated or
    // introduced direction between them is known (either way round: from the far end it
    // is turned by π), into angle; false, angle untouched, otherwise. Default: none known.
    virtual bool DirectionBetween(gobject* from, gobject* to, SymScalar& angle) {
        (void)from;
        (void)to;
        (void)angle;
        return false;
    }
    // An exact distance a construction step derived, kept as an auxiliary relation of the
    // evaluation.
    void AddHelperDistance(gobject* a, gobject* b, const SymScalar& distance) {
        AddAuxiliaryDistance(a, b, distance);
    }

    // --- Curve parameters ------------------------------------------------------------
    // The exact parameter at which the point object lies on the curve object: the value
    // of an animation relating them, else the curve's exact parameter of the point's
    // exact position (conics, circles), else a new φ at the numeric parameter. Default:
    // not offered by this provider.
    virtual SymScalar CurveParameterOfPoint(gobject* point, gobject* curve) {
        (void)point;
        (void)curve;
        throw NotImplementedError("SymbolicVariableProvider::CurveParameterOfPoint");
    }

  protected:
    SymbolicVariableProvider() = default;
    SymbolicVariableProvider(const SymbolicVariableProvider&) = default;
    SymbolicVariableProvider& operator=(const SymbolicVariableProvider&) = default;
};

}  // namespace qb
