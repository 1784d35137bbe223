#pragma once

// The services of the constraint engine that graph objects and construction steps call:
// adding objects and edges, images under transforms, the part objects of n-gons and
// curve approximations, removal, expression dependencies and the deletion handler. The
// constraint engine implements this interface; the graph depends only on it, so the
// graph library never links the engine.
//
// Also here: the handler interfaces the engine tells about objects it purges or creates
// on its own, and the seams the symbolic construction steps use to hand constraints to
// the symbolic system and to announce new variables.

#include <cstdint>

#include "engine/graph/hb_gobject.h"

namespace qb {

class HBName;
class SymGeometricSolver;
class SymPoint;
class SymScalar;
class SymbolicVariableProvider;

// Told about every object about to be purged.
class HBGObjectNotificationHandler {
  public:
    virtual ~HBGObjectNotificationHandler() = default;
    virtual void Notified(const HBGObject& object) = 0;
};

// Also told about every part object the engine creates on its own (a vertex or side of
// an n-gon, a point or segment of a curve approximation) after it was added.
class HBObjectCreationHandler : public HBGObjectNotificationHandler {
  public:
    virtual void Created(const HBGObject& parent, const HBGObject& child) = 0;
};

class GraphEngineServices {
  public:
    virtual ~GraphEngineServices() = default;

    // --- Objects and edges ----------------------------------------------------------------
    // False for null, a duplicate edge and an object whose can_be_added is false;
    // otherwise inserts the object into the graph and keeps it among the added objects.
    virtual bool AddObject(gobject* object) = 0;
    // Inserts into the graph without the duplicate and acceptance tests (tie edges, image
    // edges, the edges a vertex makes for itself).
    virtual void InsertObject(gobject* object) = 0;
    // An edge made by a vertex's link: status new, registered in the graph.
    virtual void RegisterEdge(edge* e) = 0;

    // --- Images under transforms ----------------------------------------------------------
    // Two image edges from the transform, to the source (role 1) and to the image (role
    // 0), each of the weight (0 when the source is a central conic), paired.
    virtual void AddImageEdges(gobject* transformObject, gobject* source, gobject* image,
                               int32_t weight) = 0;
    // The existing image of the object under the transform, or null.
    virtual gobject* FindImage(gobject* transformObject, gobject* object) = 0;
    // The existing image, or a new one made with the object's transformed_copy, named
    // after it, with its display bits, added, and with image edges when asked; the
    // handler (when given) is told of a new image.
    virtual gobject* ImageOf(gobject* transformObject, gobject* object,
                             HBObjectCreationHandler* handler, bool withImageEdges) = 0;

    // --- Part objects of n-gons and curve approximations ----------------------------------
    virtual void AddNgonPoints(gobject* ngon, int32_t firstIndex, int32_t lastIndex) = 0;
    virtual void AddNgonSide(gobject* ngon) = 0;
    virtual void AddCurveApproximationPoints(gobject* approximation, int32_t firstIndex,
                                             int32_t lastIndex) = 0;
    virtual void AddCurveApproximationSegment(gobject* approximation) = 0;
    // The engine's object-creation handler, null when none is installed.
    virtual HBObjectCreationHandler* ObjectCreationHandler() = 0;

    // --- Removal --------------------------------------------------------------------------
    virtual void ClearRemovalMarks() = 0;
    virtual void MarkForRemoval(gobject* object) = 0;
    // Deletes what is marked (and what rests on it), telling the engine's object-creation
    // handler.
    virtual void DeleteMarkedObjects() = 0;
    virtual void DeleteObject(gobject* object) = 0;

    // --- Deletion handler -----------------------------------------------------------------
    virtual bool HasDeletionHandler() const = 0;
    // Receives the name of each object purged from a list.
    virtual void NotifyObjectRemoved(const HBName& name) = 0;

    // --- Expressions ----------------------------------------------------------------------
    // When the value has variables: an expression vertex for it with dependency edges from
    // its variables, into out; true. False when the value has no variables.
    virtual bool DependOnExpression(const SymScalar& value, HBGObject& out) = 0;
    // The held expression object is evaluated again; a change is recorded.
    virtual void MarkChanged(const HBGObject& expressionObject) = 0;
    // An object's number no longer agrees with what its results give (a transform of the
    // whole figure scaled a distance): the next refresh of results must reach every object,
    // not only those that changed since the last one. Default: nothing.
    virtual void NumberLeftResults() {}

    // --- Symbolic context -----------------------------------------------------------------
    virtual SymbolicVariableProvider& VariableProvider() = 0;
    virtual SymGeometricSolver& SymbolicSolver() = 0;
};

// Told of new free variables of a symbolic evaluation (the variable provider's notifier).
class SymbolicVariableNotifier {
  public:
    virtual ~SymbolicVariableNotifier() = default;
    // Whether the scalar is one of the variables the notifier knows.
    virtual bool IsVariable(const SymScalar& scalar) const = 0;
    virtual void RegisterPoint(gobject& object, const SymPoint& point) = 0;
    virtual void RegisterScalar(gobject& object, const SymScalar& scalar) = 0;
    // A point placed on a curve by a new free parameter. A notifier that keeps no pairs
    // hears of the curve alone.
    virtual void RegisterCurveParameter(gobject& point, gobject& curve, const SymScalar& parameter) {
        static_cast<void>(point);
        RegisterScalar(curve, parameter);
    }
};

// The parts of the symbolic variable provider that construction steps reach besides its
// variable making: the constraint collector and the optional notifier. The engine's
// provider implements it next to SymbolicVariableProvider; a step finds it with
// SymbolicHooksOf.
class SymbolicEvaluationHooks {
  public:
    virtual ~SymbolicEvaluationHooks() = default;
    // Adds the determining edge's equation to the symbolic system.
    virtual void CollectConstraint(edge& determining) = 0;
    // The active notifier, or null.
    virtual SymbolicVariableNotifier* Notifier() = 0;
};

// The provider's hooks, or null when the provider has none.
SymbolicEvaluationHooks* SymbolicHooksOf(SymbolicVariableProvider& provider);

}  // namespace qb
