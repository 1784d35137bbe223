#pragma once

// constraint_engine: the geometry engine of a document, and the one door through which
// the document adds objects and constraints to its figure, solves it, names its objects
// and deletes from it.
//
// Two groups of members:
//   * the planning core (object set, planning queue, plan, status, trial snapshot, pins,
//     edge replacer, fallback hook) is a complete engine by itself; derived and scratch
//     engines use only it;
//   * the document-facing part (name spaces and generators, the name lookup, the lookup
//     maps of the user's variables and functions, the handlers) exists only in the engine
//     a document creates, built by SetupNamespaces.
//
// The object set runs from the newest object to the oldest (InsertObject puts a new object
// at the front). Planning peels: it takes an object whose remaining constraints one step
// can meet, puts that step at the front of the plan and closes the object's constraints,
// so the plan runs in the reverse order of taking (constraint_engine_planning.cpp).
//
// Handles: operations that take objects take HBGObject handles by value; every object the
// engine holds is held by a handle in its object set.
//
// The engine runs on the document's thread only; nothing is locked.
//
// How operations fail (what the document relies on):
//   * an add the engine refuses answers accepted = false; the value adds, AddIncidence and
//     AddTangency still answer the refused edge's handle (it is not in the graph), the
//     other adds an empty handle unless their comment says otherwise, and the document's
//     handle forms (AddDistanceHandle, ...) an empty handle;
//   * a figure that cannot be planned answers status 1 from ResolveConstraints: the
//     previous plan stays in force and nothing is evaluated;
//   * a step that has no solution, or whose evaluation meets an algebra failure
//     (AlgebraException: a size limit, a form not provided), leaves its object undefined
//     and the objects built on it in turn (PlanHasFailedStep, TrialFailed);
//   * an exception out of planning or solving (a step that cannot be built, an algebra
//     failure outside a step, a container limit) is caught by ResolveConstraints and
//     IsPlanIncomplete: the engine closes an open trial, keeps the previous plan, answers
//     status 1 (incomplete) and re-plans on the next resolve;
//   * cancellation (AlgebraCancel::Exception) and memory exhaustion (std::bad_alloc) are no
//     answers about the figure: they leave ResolveConstraints to the caller that started the
//     work (the evaluation thread's catch), after the same clean-up.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/algebra/analysis_functionals.h"
#include "engine/algebra/function_lookup_map.h"
#include "engine/constraint/constraint_manager.h"
#include "engine/constraint/engine_handlers.h"
#include "engine/constraint/gobject_lookup_map.h"
#include "engine/constraint/names/kind_name_generators.h"
#include "engine/constraint/names/name_generator.h"
#include "engine/constraint/names/name_space.h"
#include "engine/constraint/address_map.h"
#include "engine/constraint/plan_record.h"
#include "engine/construct/construction_list.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/graph_engine_services.h"
#include "engine/graph/symbolic/quantitative_sym_edge.h"
#include "engine/numeric/transform.h"

namespace qb {

class AddedVariableNotifier;
class AppletModel;
class GeometryAppletModel;
class gsegment;
class SymCount;
class SymGNgon;
class SymGCurveApproximation;
class SymGeometricSolver;
class SymbolicVariableProvider;

// The status of planning and solving: 0 every object constructed, 1 at least one object
// left unconstructed (the previous plan stays in force and nothing is evaluated). These
// are the only two answers: the document's reading of the codes (0 None, 1 Pending: the
// figure could not be solved as constrained) holds, and its 2 (Partial) and 3 (Complete)
// never come from the engine. A failed step inside a plan that ran is read from
// PlanHasFailedStep / TrialFailed, and a re-entered ResolveConstraints answers 0 without
// solving (IsSolving tells the two apart).
using graph_result = int32_t;
inline constexpr graph_result kGraphSolved = 0;
inline constexpr graph_result kGraphIncomplete = 1;

// The record every symbolic object the facade creates receives: the solver over the
// engine's variable provider.
using SymbolicContext = SymGeometricSolver;

class VariableEngine;
class SymVector;
struct VariableAssignmentRecord;
class SymDraggableCurve;
class OrderedSymScalarList;
class SymFunction;

class constraint_engine : public GraphEngineServices, public ExpressionVariableMaps {
  public:
    // The planning core: empty lists, an empty plan, identity figure transform, status 0,
    // nothing changed, no trial, free objects pinned, no references or handlers.
    constraint_engine();
    constraint_engine(const constraint_engine&) = delete;
    constraint_engine& operator=(const constraint_engine&) = delete;
    // Runs Teardown: derived engines and documents may delete an engine through a base
    // pointer, and every handler, generator and graph link is released either way.
    ~constraint_engine() override;

    // --- Lifetime --------------------------------------------------------------------------
    // Builds the document-facing part: the kind name spaces (the symbol generator's
    // counted names, the user's variables and functions) and the geometry name spaces,
    // the symbol generator "z", the geometry name generator, the name lookup and the
    // twelve kind generators. Nothing happens when it is built already.
    void SetupNamespaces();
    bool HasDocumentPart() const noexcept { return document_ != nullptr; }
    // Deletes the handlers, the generators and the document-facing part, unlinks every
    // object and empties the lists. Idempotent; the engine stays usable as a bare core.
    void Teardown();
    // Unlinks every live object and empties the object set and the added objects.
    void ClearAll();

    // --- Handlers (owned) ------------------------------------------------------------------
    void SetVariableChangeHandler(std::unique_ptr<HBVariableChangeHandler> handler);
    void SetTransformEventHandler(std::unique_ptr<transform_event_handler> handler);
    // Needs the document-facing part (ignored without it).
    void SetObjectCreationHandler(std::unique_ptr<HBObjectCreationHandler> handler);
    // The variable provider of symbolic evaluation (its solver becomes the symbolic
    // context). Needs the document-facing part (ignored without it).
    void SetVariableProvider(std::unique_ptr<SymbolicVariableProvider> provider);
    void SetEdgeReplacer(std::unique_ptr<EdgeReplacer> replacer);

    // --- Objects ---------------------------------------------------------------------------
    // Refuses null, a duplicate edge and an object that may not be added; otherwise
    // inserts it and keeps it among the added objects.
    bool AddObject(gobject* object) override;
    // The three tests of AddObject without inserting.
    bool CanAddEdge(gobject* object) const;
    // An edge for which FindEquivalentEdge finds one.
    bool IsDuplicateEdge(gobject* object) const;
    // A live edge of the set with the edge's two ends and planner category (the edge
    // itself counts when it is in the set), or null.
    edge* FindEquivalentEdge(const edge& e) const;
    // The first live object of the set of that planner category joining the two ends in
    // either order (second may be null for edges on one end), or null.
    edge* FindEdgeOfCategory(const gobject* end1, const gobject* end2, int32_t category) const;
    // Inserts without the tests: status new, first values reshape the figure, front of
    // the set, the object links itself, graph changed.
    void InsertObject(gobject* object) override;
    void RegisterEdge(edge* e) override;
    // The visitor's visit with every object of the set (removed ones included), in order.
    void FindObject(gobjectVisitor& visitor) const;
    // Whether the object set has no entry at all.
    bool HasNoObjects() const noexcept { return objects_.empty(); }
    // Position among the live objects from 0, the planning's temporary objects left out;
    // -1 when absent or temporary.
    int32_t IndexOfObject(const HBGObject& object) const;
    // Exchanges the object's entry with the entry at the position (positions as
    // IndexOfObject counts them). Positions outside them (as read from a damaged file) and
    // an object not in the set are ignored.
    void SwapObjectToPosition(const HBGObject& object, int32_t position);
    // Moves the object's entry to the position (as IndexOfObject counts them), the live
    // objects between shifting by one: the order the others stand in is kept. A position
    // beyond the live objects moves it to the last one; an object not in the set is ignored.
    void MoveObjectToPosition(const HBGObject& object, int32_t position);
    // Whether each object stands at its position already (positions as IndexOfObject
    // counts them, in ascending order), so that moving each there would change nothing.
    // One walk of the live objects and no position table: a figure read back into an
    // empty document has every object where its file puts it. False whenever an object
    // stands elsewhere, positions do not ascend or one lies beyond the objects.
    bool ObjectsStandAt(const std::vector<std::pair<int32_t, const gobject*>>& placements) const;
    // Names the object and enters it in the name lookup, reserving the name in the
    // geometry series of the object's kind so that no generated name repeats it (names
    // read from a file). False, and nothing changes, when another object has the name.
    bool SetObjectName(const HBGObject& object, const HBName& name);
    // The object named so, or an empty handle.
    HBGObject FindObjectByName(const std::wstring& text) const;
    // Room in the name lookup and in the points' name series for that many named objects
    // more, as a file about to be read knows them: entering them then rehashes neither
    // table. Nothing without the document-facing part.
    void ReserveNames(std::size_t objects);

    // --- Output names of results -----------------------------------------------------------
    // Results (measures, expressions) are shown, saved and referred to by output names that
    // no variable, function, symbol or object of the figure holds. All answer nothing
    // without the document-facing part.
    // A variable, function, symbol, result, geometry name or object name holds it.
    bool IsNameKnown(const HBName& name) const;
    // The name is not empty and free.
    bool AcceptsResultName(const HBName& name) const;
    // The first free name of the sequence m₀, m₁, ... (not yet reserved).
    HBName FreshResultName() const;
    // The requested name when it is free, else its base with the first free subscript.
    HBName UniqueResultName(const HBName& requested) const;
    // Records a free name as a result's; false when it is taken.
    bool ReserveResultName(const HBName& name);
    void ReleaseResultName(const HBName& name);

    const gob_list& Objects() const noexcept { return objects_; }
    // The live objects in set order, kept between calls and rebuilt when the list or a
    // removal state changed: one drag move walks the set some twenty times, and each walk
    // of the linked list costs a cache miss per object. Only for walks that neither change
    // the set nor call anything that may (the reference follows the next rebuild).
    const std::vector<gobject*>& StableLiveObjects() const;
    const gob_list& AddedObjects() const noexcept { return added_; }

    // --- Trials ----------------------------------------------------------------------------
    // False when a trial is open; otherwise snapshots the object set and puts the plan and
    // the status aside.
    bool BeginTrial();
    // False when no trial is open; otherwise restores the snapshot, the plan and the
    // status. Objects added during the trial leave the set and are unlinked, so that no
    // edge of the trial stays in the incident lists of the objects that remain.
    bool EndTrial();
    bool IsTrialOpen() const noexcept { return trialOpen_; }
    // After a resolve with an open trial: a step of the restored plan failed or had no
    // solution.
    bool TrialFailed() const noexcept { return trialFailed_; }

    // --- Marks and deletion ----------------------------------------------------------------
    // The removal mark is the item selection: the marked-object operations act on what
    // the user has selected.
    void MarkForRemoval(const HBGObject& object);
    void MarkForRemoval(gobject* object) override;
    void ClearRemovalMarks() override;
    // Marks the object and spreads the marks; the answer is the type code (43, 44) of the
    // first congruence marked for deletion, or 0.
    int32_t MarkForDeletion(gobject* object);
    // Marks every object with the removal mark and spreads the marks; true when one had it.
    bool MarkRemovalsForDeletion();
    // Tells the handler (when there is one) about every removed object, in set order; then
    // gives their names back, forgets them in the name lookup, unlinks them and drops them;
    // every remaining object commits its state.
    void PurgeMarkedObjects(HBGObjectNotificationHandler* handler);
    void DeleteMarkedObjects() override;
    void DeleteObject(gobject* object) override;

    // --- Work over all objects ------------------------------------------------------------
    // The expression with its intermediate variables replaced by their values.
    SymScalar EvaluateIntermediates(const SymScalar& expression) const;
    // The functional over the exact values of every live object (all) or of the objects
    // that carry the removal mark (the selection).
    void ApplyFunctional(SymScalarFunctional& functional, bool all);
    // The variables the values of the marked objects use, in canonical order.
    void CollectVariables(OrderedSymScalarList& variables);
    // The names of the user functions the values of the marked objects apply, each once.
    void CollectFunctionNames(std::vector<std::wstring>& names);
    // The object's drawn value moved outside a solve: it refreshes its variables and its
    // exact value, and so do the images and dependents across its image and dependency
    // edges (the far object first, then the edge); the variables must be solved again.
    void ObjectValueChanged(gobject* object);
    // Every relation the variable provider introduced in the last solve, reported again to
    // the notifier (nothing without the engine's own provider).
    void ReplayAddedVariables(AddedVariableNotifier& notifier);
    // N-gons take the counts their count edges give (number or expression) and gain or
    // lose vertices and sides to match; a constant count keeps the closing side
    // (constraint_engine_counts.cpp).
    void UpdateCountedObjects();

    // --- Measurements (constraint_engine_measurements.cpp) ----------------------------------
    // Exact values of quantities of the figure in the provider's variables of the last
    // solve. Each result is an unshared deep copy with its intermediate variables replaced
    // by their values; distances, areas, perimeters and radii are normalised first (the
    // free anchor at the origin, the first free angle 0, where nothing pins them).
    // A point's x and y, or a vector's components; other objects leave both unchanged.
    void MeasureCoordinates(const HBGObject& object, SymScalar& x, SymScalar& y);
    SymScalar MeasureDistance(const HBGObject& first, const HBGObject& second);
    // A circle's area; 0 for objects that have none here.
    SymScalar MeasureArea(const HBGObject& object);
    HBReal MeasureAreaValue(const HBGObject& object);
    SymScalar MeasurePerimeter(const HBGObject& object);
    HBReal MeasurePerimeterValue(const HBGObject& object);
    SymScalar MeasureRadius(const HBGObject& circle);
    // Measurements of arcs and directions (not normalised): the arc length of a curve
    // approximation (0 for other objects), the slope and the direction angle of a line,
    // segment or vector (a stated direction in the same form first, else read from the
    // exact line; the angle in [0, 2π), or degrees when asked).
    SymScalar MeasureArcLength(const HBGObject& object);
    HBReal MeasureArcLengthValue(const HBGObject& object);
    SymScalar MeasureSlope(const HBGObject& object);
    SymScalar MeasureDirection(const HBGObject& object, bool degrees);
    // The angle between two lines read with the sides the user picked (side numbers of
    // equal sign: the same side of both): negated when the second line turns clockwise
    // from the first (the other way round for the same side), a half turn added for the
    // same side.
    static SymScalar OrientAngle(const SymScalar& value, gobject* first, gobject* second,
                                 int32_t side1, int32_t side2);
    // The area (absolute, by the shoelace sum) and the perimeter of the polygon through
    // the points in order.
    SymScalar MeasurePolygonArea(const std::vector<HBGObject>& corners);
    SymScalar MeasurePolygonPerimeter(const std::vector<HBGObject>& corners);

    // --- Refreshing results ----------------------------------------------------------------
    // With a pending symbolic reset or force: ResetSymbolic (handler code 2). Then, when
    // values changed: RefreshVariables, UpdateFromResults and the handler's Changed.
    void Recompute(bool force);
    void ResetSymbolic();
    void RefreshVariables();
    // Every live object takes its values from the results.
    void UpdateFromResults();
    void SetValuesChanged() noexcept;
    void SetSymbolicResetPending() noexcept;
    bool ValuesChanged() const noexcept;
    bool SymbolicResetPending() const noexcept;

    // --- Planning and solving (constraint_engine_planning.cpp) -------------------------------
    void ResetForPlanning(bool full);
    graph_result PlanningLoop(bool build, bool relaxed);
    graph_result Plan(bool relaxed);
    graph_result Solve();
    // Brings the graph up to date and solves it. 1 also when the plan ran but a step of
    // it failed or found no solution (PlanHasFailedStep): such a figure is not solved.
    graph_result ResolveConstraints(bool keepPlan);
    // Planning without recording steps; plan and status untouched. Do not call it while a
    // trial is open (it leaves planning state behind like every planning). True also when
    // a step cannot be built (an exception out of planning other than memory exhaustion).
    bool IsPlanIncomplete();
    // The planner's fallback before implied constraints: the default asks the edge
    // replacer and, when it changed the graph, queues every object and takes the first.
    virtual gobject* FallbackHook();
    // The planner's fallback after FallbackHook, in building runs only: the constraint
    // managers are offered each unconstructed vertex that is not a determining edge, first
    // strictly, then relaxed; the first vertex that then has an acceptable step is taken.
    gobject* TryEdgeReplacement();
    // One vertex's attempt: null unless a manager took the trial and the vertex's step
    // passes the solution test (made when not relaxed and the vertex is defined). A pinned
    // vertex is unpinned for the attempt and pinned again when it fails.
    gobject* TryReplacementForVertex(gobject* vertex, bool relaxed);
    // The managers that take part in edge replacement (empty with a new engine).
    ConstraintManagerList& ConstraintManagers() noexcept { return managers_; }
    void SetPins(bool on);
    void UnpinNonPoints();
    // Unpins the non-points, moves the object to the end of the set (looked at last) and
    // pins it unless it is fixed.
    bool PinForDrag(const HBGObject& object);
    void SetPinFreeObjects(bool on) noexcept {
        pinFreeObjects_ = on;
        ForgetKeptPlans();
    }
    // Whether the moves of a drag may take the plans of the move before (checked, see
    // plan_record.h). On by default; off, every move plans anew (the tests compare both).
    void SetPlanReuse(bool on) noexcept;
    // The plans taken again since the engine was made (a test's view of the reuse).
    int64_t ReusedPlans() const noexcept { return reusedPlans_; }
    // While on, a drag's move whose figure plan is taken again places the objects with
    // numbers only: the exact values of a move are read by nobody before the next move
    // replaces them, and building them is most of a move's solve. The values left out are
    // built by CompleteExactValues, which the measurements call first; whoever holds the
    // drag calls it when the drag's step ends. Off by default.
    void SetDeferExactValues(bool on) noexcept { deferExactValues_ = on; }
    // Whether the last solve placed the objects without their exact values.
    bool ExactValuesPending() const noexcept { return exactValuesPending_; }
    // Runs the plan once more, exact values and all, when the last solve left them out;
    // nothing otherwise. The run starts from the values the numeric run left, so the exact
    // values are those a solve of the figure as it now stands gives. A run that kept the
    // values read is completed keeping them too, so that the numbers stay as read.
    // A solve that keeps the values read (a figure just opened or stepped back to) leaves
    // the exact values out the same way: most figures are read to be looked at, and the
    // measures read with them hold their results already. The figure's next change
    // builds them first, while the plan still fits the figure.
    void CompleteExactValues();

    graph_result Status() const noexcept { return status_; }
    bool GraphChanged() const noexcept { return graphChanged_; }
    void SetGraphChanged();
    const construction_list& CurrentPlan() const noexcept { return *plan_; }
    // Whether a step of the current plan failed or had no solution in its last run.
    bool PlanHasFailedStep() const;
    const transform& FigureTransform() const noexcept { return figureTransform_; }

    // The steps of the planning loop.
    bool TryQueue(gobject* object, bool relaxed);
    // Whether an object was still open (closed objects are passed over).
    bool QueueAll(bool relaxed);
    // A building peel adds the step given, else the step the object chooses now.
    void PeelVertex(gobject* object, bool build, std::unique_ptr<construction> step = nullptr);
    void ChooseConstruction(gobject* object);
    void MarkConstructed(gobject* object, bool build);
    void ApplyEdgeToVertex(gobject* vertex, edge* e, bool build, bool queue);
    // The object whose pin was released, with its step when that is a free object's step,
    // which the object's choice made now would make again.
    gobject* TryConstructNext(std::unique_ptr<construction>& freeStep);
    bool TryReleasePin(gobject* object, bool relaxed, std::unique_ptr<construction>& freeStep);
    bool IsTangencyPoint(gobject* object) const;
    // Whether a live object is not closed yet.
    bool AnyOpenObject() const;
    gobject* TryImpliedConstraints();
    gobject* TryImplied(gobject* object, bool relaxed, bool allowFreeSteps);
    bool CanDropSoftEdges(gobject* object);
    std::vector<edge*> SelectImpliedEdges(gobject* object);
    bool ChooseImpliedSubset(gobject* object, const std::vector<edge*>& edges, size_t start,
                             size_t count, std::vector<edge*>& chosen);

    // First values reshape the figure. The coordinate axes (line equations of fixed form)
    // are counted apart: a scaling about the origin keeps them where they are, a move
    // does not.
    struct Anchors {
        gobject* anchor = nullptr;
        int32_t count = 0;
        int32_t valueCount = 0;
        int32_t axes = 0;
    };
    // With stopOnceScaleFixed the walk ends as soon as the figure is known to have its
    // scale fixed (a value, or more than one anchor): the counts are then partial.
    Anchors CountAnchors(bool stopOnceScaleFixed = false) const;
    void RescaleForValue(HBReal required, HBReal current);
    void RepositionForEquation(const s_vector& required, const s_vector& current);
    void RenumberCongruences();
    // After a run: a segment or vector whose ends have met has a line facing away from the
    // way of the line of met ends.
    bool AnyMetEndsFacingAway() const;
    // The objects a run and what follows it look at by kind, in set order, gathered in one
    // walk before the run, where each kind took a walk of the whole set of its own (each
    // object a cache miss). Good while the set stands as it was gathered: a run adds and
    // removes nothing.
    struct RunParts {
        uint64_t listRevision = 0;
        uint64_t removalRevision = 0;
        std::vector<gobject*> points;
        std::vector<gobject*> circles;
        // Segments and vectors, with whether their ends stood apart when gathered.
        std::vector<std::pair<gsegment*, bool>> segments;
        std::vector<gobject*> angles;
    };
    // The parts of the set as it stands; every object's exact value forgotten on the way
    // when asked.
    RunParts GatherRunParts(bool forgetExactValues) const;
    bool PartsStand(const RunParts& parts) const;
    // After a run: a segment or vector whose ends stood apart before it have met, or one
    // whose ends have met faces away from the way of the line of met ends.
    bool AnyEndsMetInRunOrFacingAway(const RunParts& before) const;
    // After evaluation: a segment whose direction turned a quarter turn counter-clockwise
    // runs against its line's normal swaps its ends.
    static void KeepSegmentEndsWithNormal(gsegment& segment);
    // After evaluation: a vector whose line runs against it turns its line round (true).
    static bool KeepVectorLineWithDirection(gsegment& vector);
    // The angles on a vector whose line was turned round (perpendiculars, parallels and
    // the user's own) take the other quadrant; true when there was one.
    static bool TurnAnglesWithVector(gsegment& vector);
    // The front of the planning queue (removed), or null when it is empty; for fallback
    // hooks of derived engines.
    gobject* PopQueue();

    // --- Names -----------------------------------------------------------------------------
    // The twelve kind generators (made by SetupNamespaces).
    void InitNameGenerators();
    // Kinds 0, 1, 2, 3, 9, 11: the next name of the kind (restart: from the first free
    // one). Other kinds, or no document-facing part: the output is left alone, false.
    bool NextName(HBName& out, int32_t kind, bool restart);
    // Kinds 4, 5, 6, 7, 8, 10: the lowest wholly free group. Others: nothing, false.
    bool NextNameGroup(int32_t kind, std::vector<HBName>& out);

    // --- Interactive export (engine_applet_reader.cpp) --------------------------------------
    // A new, empty model over the engine's graph reader; the caller owns it.
    static std::unique_ptr<GeometryAppletModel> CreateAppletModel();
    // The Mathematica dynamic module of the model, written whatever it holds.
    static std::wstring DynamicModuleText(const AppletModel& model);
    // The same module by a writer given the name prefix (the export takes it from the
    // target file's name; "Canvas" follows it in the canvas name, which the module text
    // does not use); empty when the model holds nothing to export.
    static std::wstring DynamicModuleTextPrefixed(const AppletModel& model,
                                                  const std::wstring& prefix);
    // The Java applet source of the model, the class name naming its classes.
    static std::wstring GenerateJavaApplet(const AppletModel& model, const std::wstring& className);

    // Null without the document-facing part.
    GeometryNameGenerator* GeometryNames() const noexcept;
    SubscriptNameGenerator* SymbolGenerator() const noexcept;
    NameSpaceArray* KindNameSpaces() const noexcept;
    // The user's variables and functions (held here until the variable engine holds
    // them). Null without the document-facing part.
    SymScalarLookupMap* VariableMap() const noexcept;
    SymFunctionLookupMap* FunctionMap() const noexcept;
    // The geometry series of objects of a type code: vectors 1, points 2, lines and
    // segments 3, circles 4, conics 5, everything else 0.
    static int32_t GeometrySeriesOf(int32_t typeCode) noexcept;

    // --- Engine services of the graph --------------------------------------------------------
    void AddImageEdges(gobject* transformObject, gobject* source, gobject* image,
                       int32_t weight) override;
    gobject* FindImage(gobject* transformObject, gobject* object) override;
    gobject* ImageOf(gobject* transformObject, gobject* object, HBObjectCreationHandler* handler,
                     bool withImageEdges) override;
    void AddNgonPoints(gobject* ngon, int32_t firstIndex, int32_t lastIndex) override;
    void AddNgonSide(gobject* ngon) override;
    void AddCurveApproximationPoints(gobject* approximation, int32_t firstIndex,
                                     int32_t lastIndex) override;
    void AddCurveApproximationSegment(gobject* approximation) override;
    HBObjectCreationHandler* ObjectCreationHandler() override;
    // The geometry name generator takes the names of purged objects back.
    bool HasDeletionHandler() const override;
    void NotifyObjectRemoved(const HBName& name) override;
    bool DependOnExpression(const SymScalar& value, HBGObject& out) override;
    void MarkChanged(const HBGObject& expressionObject) override;
    void NumberLeftResults() override;
    // Throw std::logic_error when the engine has no provider.
    SymbolicVariableProvider& VariableProvider() override;
    SymGeometricSolver& SymbolicSolver() override;
    SymbolicVariableProvider* VariableProviderOrNull() const noexcept;

  public:
    // --- Curve equations and the angle measure (curve_equations.cpp) -------------------------
  public:
    bool ImplicitCurveEquation(gobject* curve, SymScalar& equation, int32_t form, bool symbolic);
    bool ParametricEquations(gobject* curve, SymScalar& x, SymScalar& y, bool symbolic);
    // The angle between two lines or vectors, exact where the angle engine fixes it,
    // else from the symbolic values, in [0, pi] (degrees when asked).
    SymScalar MeasureAngle(SymScalar& angle, gobject* first, gobject* second, int32_t side1,
                           int32_t side2, bool degrees);
    // --- The variable engine (constraint_engine_variables.cpp) ------------------------------
    // The graph of the user's variables and value expressions; null without the
    // document-facing part.
    VariableEngine* VariableGraph() const noexcept;
    // The status of the last variable solve (0 solved, 1 stuck).
    int32_t VariableStatus() const noexcept;
    // A value entering the engine refers to the engine's variables and functions; nothing
    // happens without the document-facing part.
    void ConsolidateVariablesAndFunctions(SymScalar& value) override;

    // --- Objects built from others and structural constraints (constraint_engine_adds.cpp)
    // Each ends a pending trial, adds through AddObject and answers the new object's handle
    // (empty when the engine refused it, unless said otherwise). With withName the object
    // takes the next name of its geometry series.
    HBGObject AddSegment(const HBGObject& first, const HBGObject& second, bool withName);
    HBGObject AddVector(const HBGObject& start, const HBGObject& end, bool withName);
    // The circle about the centre through the second object.
    HBGObject AddCircle(const HBGObject& centre, const HBGObject& through, bool withName);
    HBGObject AddMidpoint(const HBGObject& first, const HBGObject& second,
                          const HBGObject& midpoint);
    HBGObject AddPerpendicularBisector(const HBGObject& first, const HBGObject& second,
                                       const HBGObject& bisector);
    HBGObject AddAngleBisector(const HBGObject& first, const HBGObject& second,
                               const HBGObject& bisector, int32_t sign1, int32_t sign2);
    // The curve first, the point of tangency second, the tangent line last.
    HBGObject AddCurveTangent(const HBGObject& curve, const HBGObject& point,
                              const HBGObject& tangent);
    HBGObject AddReflection(const HBGObject& mirror);
    // A point is always the first object of the edge; refused (accepted false, empty
    // handle) between two points, when one already lies on the other, and for a point and
    // a locus it depends on. Otherwise the handle of the edge, accepted or not.
    HBGObject AddIncidence(const HBGObject& first, const HBGObject& second, bool& accepted);
    HBGObject AddTangency(const HBGObject& first, const HBGObject& second, bool& accepted);
    // Three-point congruence when the segments share an end point, else four-point.
    HBGObject AddCongruence(const HBGObject& first, const HBGObject& second);
    HBGObject AddPolygon(const gob_list& objects, bool& accepted);
    HBGObject AddCurvilinearPolygon(bool& accepted, int32_t mode);
    HBGObject AddCurvilinearPolygonEmpty();
    bool CanAddCurvilinearPolygon();
    HBGObject AddNgonPoint(const HBGObject& point, const HBGObject& ngon, int32_t index);
    HBGObject AddCurveApproximationPoint(const HBGObject& point, const HBGObject& approximation,
                                         int32_t index);
    // Curves and curve approximations (constraint_engine_polygons.cpp): the number of
    // parameters of a function's, polar function's or draggable curve's draggable part
    // (0 for every other object); the stored end parameter of an approximation, its step
    // made end - start.
    static int32_t CurveParameterCount(const HBGObject& object);
    static void SetApproximationEnd(gobject* object, const SymScalar& value);
    // Makes the image of every marked object under the transform. The handler hears of each
    // new image once, with its source: images the engine ties to their sources (points,
    // lines, free curves) as they are made, then the images built on the images of their
    // parts (a segment after its end points). Images that existed before are not told.
    void TransformMarkedObjects(const HBGObject& transformObject, HBObjectCreationHandler* handler);
    HBGObject TransformObject(const HBGObject& transformObject, const HBGObject& object,
                              HBObjectCreationHandler* handler, bool withEdges);
    void AddTransformImage(const HBGObject& transformObject, const HBGObject& source,
                           const HBGObject& image);
    // True when no live edge of the planner category already joins the objects.
    bool CanAddDistance(const HBGObject& first, const HBGObject& second) const;
    bool CanAddAngle(const HBGObject& first, const HBGObject& second) const;
    bool CanAddDirection(const HBGObject& object) const;
    bool CanAddRadius(const HBGObject& circle) const;
    bool CanAddVectorDifference(const HBGObject& first, const HBGObject& second) const;
    bool CanAddCoordinates(const HBGObject& point) const;
    bool CanAddEquation(const HBGObject& object) const;
    // The variable "x" replaced by "X", then "y" by "Y".
    static SymScalar SubstituteXY(const SymScalar& expression);
    // Whether the equation, written in x and y (or X and Y), is a line equation; the
    // ellipse test needs the variable provider (std::logic_error without it).
    bool IsLineEquation(const SymScalar& equation);
    bool IsEllipseEquation(const SymScalar& equation);

    // Redefining a function graph or polar function: the new expression and parameter
    // range, its exact values dropped, the graph re-planned. Other objects stay as they are.
    void UpdateFunction(const HBGObject& function, const SymScalar& expression, HBReal lower,
                        HBReal upper);

    // --- Value constraints and equations (constraint_engine_values.cpp) ----------------------
    // Each builds the edge, enters its value into the variable engine, recomputes, ends a
    // pending trial and registers the edge; accepted receives the registration's answer
    // and the edge's handle is returned either way. Angles and directions are radians
    // (degrees converted when asked); a value that is a plain variable takes the range
    // of what it measures.
    HBGObject AddDistance(const HBGObject& first, const HBGObject& second, SymScalar value,
                          bool& accepted);
    bool CanAddDistanceEdge(const HBGObject& first, const HBGObject& second);
    HBGObject AddAngle(const HBGObject& first, const HBGObject& second, SymScalar value,
                       bool& accepted, int32_t side1, int32_t side2, bool degrees);
    HBGObject AddPerpendicularConstraint(const HBGObject& first, const HBGObject& second,
                                         bool& accepted);
    HBGObject AddParallelConstraint(const HBGObject& first, const HBGObject& second,
                                    bool& accepted);
    HBGObject AddRadius(const HBGObject& circle, SymScalar value, bool& accepted);
    HBGObject AddDirection(const HBGObject& object, SymScalar value, bool& accepted, bool degrees);
    HBGObject AddSlope(const HBGObject& object, SymScalar slope, bool& accepted);
    HBGObject AddVectorDifference(const HBGObject& first, const HBGObject& second, SymScalar x,
                                  SymScalar y, bool& accepted);
    HBGObject AddCoordinates(const HBGObject& point, SymScalar x, SymScalar y, bool& accepted);
    HBGObject AddCount(const HBGObject& object, SymScalar value, bool& accepted);
    // Refused (empty handle) when the point is one of the ends.
    HBGObject AddProportionalPoint(const HBGObject& point, const HBGObject& first,
                                   const HBGObject& second, SymScalar ratio, bool& accepted);
    // On a segment: the proportional point between its ends; on a carrier that takes a
    // moving point: an animation edge; otherwise refused (empty handle).
    HBGObject AddPointProportionality(const HBGObject& point, const HBGObject& carrier,
                                      SymScalar value, bool& accepted);
    bool CanAddPointProportionality(const HBGObject& point, const HBGObject& carrier);
    bool IsCircleEquation(const SymScalar& equation);
    HBGObject AddCircleEquation(const HBGObject& circle, const SymScalar& equation, bool& accepted);
    HBGObject AddLineEquation(const HBGObject& line, const SymScalar& equation, bool& accepted,
                              bool createdFromEquation);
    HBGObject AddEllipseEquation(const HBGObject& conic, const SymScalar& equation, bool& accepted);
    HBGObject AddFunctionEquation(const HBGObject& graph, SymScalar left, SymScalar right,
                                  bool& accepted);
    HBGObject AddParametricEquations(const HBGObject& curve, SymScalar x, SymScalar y,
                                     SymScalar parameter, bool& accepted);

    // --- Value updates, drags and deletion (constraint_engine_drags.cpp) ----------------------
    // Deletes the object (or every object with the removal mark) and what rests on it,
    // telling the handler (may be null) about each before it goes; symbolic results are
    // rebuilt at the next recompute; resolves when asked.
    void DeleteObject(const HBGObject& object, HBGObjectNotificationHandler* handler, bool resolve);
    void DeleteMarkedObjects(HBGObjectNotificationHandler* handler, bool resolve);
    // Every edge incident with a whose other end is b.
    void DeleteEdgesBetween(const HBGObject& a, const HBGObject& b,
                            HBGObjectNotificationHandler* handler);
    bool DetachFromEquationLines(const HBGObject& point, HBGObjectNotificationHandler* handler);
    // A rotation's angle or a dilatation's factor; a value in user variables starts at the
    // transform's present value. Other objects are left alone.
    void SetTransformValue(const HBGObject& transformObject, const SymScalar& value);
    // The curve's parameter bounds go to its images under transforms, recursively (not
    // back to previous); a function graph's domain is mapped by translations and
    // dilatations, kept in increasing order.
    void PropagateCurveBounds(const HBGObject& curve, HBGObjectNotificationHandler* handler,
                              const HBGObject& previous);
    // Assigns the user variables and solves; false when the figure cannot be solved with
    // the values. Such values are refused unless told otherwise: the variables and every
    // object go back to the last solved state. (Values read from a file are the user's
    // and stay, and every object keeps the value it had when they were given: the figure
    // as read is the one to show.)
    bool SetVariableValues(const VariableAssignmentRecord& record, bool refuseUnsolvable = true);
    void SetUserFunctions(const std::vector<std::pair<SymFunction, HBName>>& functions);
    void SetVariablesAndFunctions(const VariableAssignmentRecord& record,
                                  const std::vector<std::pair<SymFunction, HBName>>& functions);
    // A line's new numeric position during a drag; false for anything but a line.
    bool MoveLine(const HBGObject& line, const s_line& newLine, const s_point& anchor);
    // Moves every marked object (and what its mark implies) by the displacement; when
    // anything moved, opens a drag trial, pins the marked objects and answers true.
    bool DragSelection(const s_vector& displacement);
    // The pointer's path over a curve being dragged.
    struct CurveDrag {
        s_point from;
        s_point to;
    };
    // Moves the curve's most sensitive parameter not held fixed so that the curve follows
    // the pointer; the parameter that moved, or the integer 0 when the curve cannot be
    // dragged (not a draggable curve, an image of another curve, every parameter held).
    SymScalar DragCurveParameter(const HBGObject& curve, const CurveDrag& drag,
                                 const OrderedSymScalarList& heldFixed);
    void SetCurveParameterValue(const HBGObject& curve, const SymScalar& parameter,
                                const CurveDrag& drag);

    // --- Points, curves, conics and transforms (constraint_engine_points.cpp) ---------------
    // Each builds the exact object, names it from its geometry series when asked, ends a
    // pending trial and registers it, answering its handle even when the engine refused
    // it. A point's numeric location is its position's cached values.
    HBGObject AddPointAt(const SymVector& position, bool withName);
    // A point named as asked when no other object holds that name, otherwise from its
    // series, as a file's point is: the name it was saved with is given at once, without
    // first making up one for it to replace.
    HBGObject AddPointNamed(const SymVector& position, HBName requested);
    HBGObject AddPoint(const SymScalar& x, const SymScalar& y, bool withName);
    // The line a x + b y + c = 0.
    HBGObject AddLine(const SymScalar& a, const SymScalar& b, const SymScalar& c, bool withName);
    // The graph of the expression in the variable. Free parameters that are no user
    // variables start at 1 when they are 0 (a polar function's always start at 1).
    HBGObject AddFunction(const SymScalar& expression, const SymScalar& variable);
    HBGObject AddFunction(const SymScalar& expression, const SymScalar& variable, HBReal lower,
                          HBReal upper);
    HBGObject AddPolarFunction(const SymScalar& radius, const SymScalar& angle, HBReal lower,
                               HBReal upper);
    // The same with the angle in degrees when asked: the radius's trigonometry and the
    // curve's angle then read the parameter as degrees (the range stays in degrees).
    HBGObject AddPolarFunction(const SymScalar& radius, const SymScalar& angle, HBReal lower,
                               HBReal upper, bool degrees);
    HBGObject AddDraggableParametricCurve(const SymScalar& x, const SymScalar& y,
                                          const SymScalar& parameter, HBReal lower, HBReal upper);
    // The parabola of focus and vertex point; with three objects the ellipse (kind 0) or
    // hyperbola (1) of two foci through a point, or the parabola of the first two when the
    // third repeats one of them.
    HBGObject AddCentralConic(const HBGObject& first, const HBGObject& second, bool withName);
    HBGObject AddCentralConic(const HBGObject& first, const HBGObject& second,
                              const HBGObject& third, int32_t kind, bool withName);
    // A chain of max(3, floor(count)) samples along the curve from start to end (closed
    // when they are one point), each named and announced with its segment; the final
    // segment only when the count is a plain number. The restoring form rebuilds the
    // stored indices without points; the two-point form is an arc measured along the curve.
    HBGObject AddCurveApproximation(const HBGObject& curve, SymScalar count, const HBGObject& start,
                                    const HBGObject& end, bool& accepted);
    HBGObject AddCurveApproximation(const HBGObject& curve, const SymScalar& count, bool closed,
                                    int32_t builtIndex, int32_t lastIndex, uint8_t storedFlag,
                                    bool& accepted);
    HBGObject AddCurveApproximation(const HBGObject& curve, bool& accepted);
    // The regular n-gon about the centre with the first vertex, max(3, floor(count))
    // vertices (the others named and announced, each point before its side), and the
    // closing side when the count is a plain number.
    HBGObject AddNgon(const HBGObject& centre, const HBGObject& firstVertex, SymScalar count,
                      bool& accepted);
    // The n-gon as a document stored it: no vertices are made.
    HBGObject AddNgon(const HBGObject& centre, const HBGObject& firstVertex, const SymScalar& count,
                      int32_t builtIndex, int32_t lastIndex, uint8_t storedFlag, bool& accepted);
    HBGObject AddLocus(const HBGObject& point, const SymScalar& parameter, HBReal lower,
                       HBReal upper);
    HBGObject AddEnvelope(const HBGObject& line, const SymScalar& parameter, HBReal lower,
                          HBReal upper);
    // Branch 0 is the side +1, any other but -1 the side -1; -1 or a non-circle: empty.
    HBGObject AddCircleEnvelope(const HBGObject& circle, const SymScalar& parameter, int32_t branch,
                                HBReal lower, HBReal upper);
    // A value in user variables starts at the factor 2 or the angle pi/2 (radians).
    HBGObject AddDilatation(const HBGObject& centre, const SymScalar& factor);
    HBGObject AddRotation(const HBGObject& centre, const SymScalar& angle);
    HBGObject AddTranslation(const HBGObject& vectorObject);

    // --- Operations the document calls (constraint_engine_document.cpp) ----------------------
    // The handle forms of the value and relation adds: the same add (degrees off; the
    // document converts its angles), answering an empty handle when the engine refused.
    HBGObject AddDistanceHandle(const HBGObject& first, const HBGObject& second,
                                const SymScalar& value);
    HBGObject AddRadiusHandle(const HBGObject& circle, const SymScalar& value);
    HBGObject AddCoordinatesHandle(const HBGObject& point, const SymScalar& x, const SymScalar& y);
    HBGObject AddVectorDifferenceHandle(const HBGObject& start, const HBGObject& end,
                                        const SymScalar& u, const SymScalar& v);
    HBGObject AddDirectionHandle(const HBGObject& line, const SymScalar& angle);
    HBGObject AddDirectionFromSlopeHandle(const HBGObject& line, const SymScalar& slope);
    HBGObject AddAngleHandle(const HBGObject& first, const HBGObject& second,
                             const SymScalar& value, int32_t side1, int32_t side2);
    HBGObject AddIncidenceHandle(const HBGObject& first, const HBGObject& second);
    HBGObject AddTangencyHandle(const HBGObject& first, const HBGObject& second);
    // The n-gon about the centre whose vertices the caller already has: no points and no
    // sides are made; the caller ties its vertex points in order (the first vertex as
    // vertex 0) with AddNgonPoint. Its indices count max(3, floor(count)) vertices in use.
    HBGObject AddNgonOnVertices(const HBGObject& centre, const HBGObject& firstVertex,
                                const SymScalar& count, bool& accepted);
    // A locus, envelope or circle envelope traced over a new parameter variable and range:
    // its exact form is derived again over the engine's variables and the graph re-plans.
    // False (nothing changes) for other objects or an empty variable.
    bool SetLocusParameter(const HBGObject& locus, const SymScalar& variable, HBReal lower,
                           HBReal upper);
    // The document's angle mode (1 degrees, 0 radians), kept for the document; the engine's
    // own operations take their degree flags from their callers.
    int32_t AngleMode() const noexcept { return angleMode_; }
    void SetAngleMode(int32_t mode) noexcept { angleMode_ = mode == 1 ? 1 : 0; }
    // Set when the exact results may have changed, so that symbolic results built on the
    // figure must be computed again: a solve under a plan of other steps or with a changed
    // branch or newly solved step, a symbolic reset, a new locus parameter. The document
    // reads it after solving and after a variable change, and clears it once it has
    // recomputed.
    bool ResultsChanged() const noexcept { return resultsChanged_; }
    void ClearResultsChanged() noexcept { resultsChanged_ = false; }
    // A ResolveConstraints is running (a re-entered one answers 0 without solving).
    bool IsSolving() const noexcept { return solving_; }
    // While on, every solve keeps each object's present value where it already meets its
    // constraints within the engine's zero test (held_value_keeper.h): the solves of a
    // figure just read, which must show the numbers read, not ones recomputed from their
    // rounding. Off for every edit and drag, where the steps' answers are the figure.
    void SetKeepHeldValues(bool on) noexcept { keepHeldValues_ = on; }
    bool KeepsHeldValues() const noexcept { return keepHeldValues_; }

  private:
    // After an exception out of planning or solving: an open trial is closed, the status
    // becomes 1 and the next resolve plans again.
    void RecoverFromFailedResolve();
    // A circle held tangent to something and its radius when a resolve started.
    struct TangentCircleRadius {
        HBGObject circle;
        double radius;
    };
    // The circles with a tangency whose radius is not 0 (constraint_engine_tangent_circles.cpp).
    std::vector<TangentCircleRadius> TangentCirclesWithRadius() const;
    // Whether one of them came out of the solve with radius 0 while no radius or distance
    // value asks for 0: a tangency "met" by shrinking the circle to its centre.
    static bool AnyCollapsedTangentCircle(const std::vector<TangentCircleRadius>& before);
    int32_t angleMode_ = 0;
    bool resultsChanged_ = false;

  private:
    void EnterIntoVariableEngine(gobject* object);
    HBGObject RegisterNamed(gobject* object, bool withName);
    // A new point named so when no object holds the name's text (an empty handle, and no
    // point, otherwise): the name lookup is searched once, and there is nothing to give
    // back. Needs the document-facing part.
    HBGObject AddPointUnderFreeName(const SymVector& position, const std::wstring& text, HBName name);
    void PrepareFreeParameters(const SymScalar& expression, const SymScalar& parameter,
                               bool alwaysOne);
    HBGObject RegisterTracedCurve(gobject* curve, gobject* traced);
    // Curve approximations: registers the approximation and ties it to its curve.
    HBGObject RegisterApproximation(const HBGObject& curve, SymGCurveApproximation* approximation,
                                    bool& accepted);
    template <class CentralTransform>
    HBGObject AddCentralTransform(const HBGObject& centre, const SymScalar& value,
                                  HBReal startValue);

  private:
    // The drag's helpers: a moved object refreshes its variables and its exact value
    // from the drawn one; objects defined by moved points are re-derived.
    void RefreshMovedObject(gobject& object);
    // After values the figure could not take: the variables take the record's numbers
    // and locks again, and the kept objects the state they saved before the solve.
    void PutBackVariables(const VariableAssignmentRecord& before, const std::vector<HBGObject>& kept);
    void RederiveFromMovedPoints(const std::vector<gobject*>& movedSet);
    static bool IsDraggableCurve(const gobject& curve);
    void MoveCurveParameter(gobject& curve, SymDraggableCurve& draggable, int32_t i,
                            const CurveDrag& drag);

  private:
    // The value pattern's common steps after the edge is built.
    void ResetSymbolicIfPending();
    HBGObject RegisterValueEdge(gobject* e, bool& accepted, bool takeResults);
    // After a refused value edge: the variables its value brought into the variable engine
    // (their texts not among `known`, the texts held before) leave it again, so that
    // their names stay free for the next value.
    void ForgetVariablesOfRefusedValue(const std::vector<std::wstring>& known);
    // --- Values of congruence endpoint steps (constraint_engine_endpoints.cpp) -------------
    // The object (the auxiliary distance a congruence step writes) takes the value as its
    // exact value and is told of its number.
    void SetEndpointValue(const HBGObject& object, const SymScalar& value);

  private:
    struct DocumentPart;

    // A copy of the live objects in a vector whose room goes back to the engine at the end
    // of the walk, so that the next walk allocates nothing: a drag move copies the set a
    // dozen times, and each large allocation made the allocator merge every small value
    // the symbolic run had just freed.
    class LiveObjectsCopy {
      public:
        explicit LiveObjectsCopy(const constraint_engine& engine);
        LiveObjectsCopy(const LiveObjectsCopy&) = delete;
        LiveObjectsCopy& operator=(const LiveObjectsCopy&) = delete;
        ~LiveObjectsCopy();
        std::vector<gobject*>::const_iterator begin() const noexcept { return objects_.begin(); }
        std::vector<gobject*>::const_iterator end() const noexcept { return objects_.end(); }

      private:
        const constraint_engine& engine_;
        std::vector<gobject*> objects_;
    };
    // Every live object, in set order (safe against changes of the set).
    LiveObjectsCopy LiveObjects() const;
    // The refresh of results that Recompute runs: every object after anything that may
    // have changed what the results give (a solve, a transform, a variable solve, objects
    // leaving the set), otherwise only the objects inserted since the last refresh, so
    // that adding one value to a long figure does not visit the whole figure.
    void UpdateChangedResults();
    // The next refresh of results visits every object.
    void RefreshAllResultsNext() noexcept;
    // Solves the open trial computing numeric values only (its exact values are built
    // again by the run after the trial closes).
    void SolveTrialNumerically();
    // The run of the current plan, as a solve makes it; numericOnly leaves the exact
    // values out (the solver's numeric-only mode).
    void RunPlan(bool numericOnly);
    // The document's symbolic solver; null without the document-facing part.
    SymGeometricSolver* DocumentSolverOrNull() const noexcept;
    // --- Plans kept between the moves of a drag (constraint_engine_planning.cpp) --------------
    // The record for the planning about to run: the trial's while a trial is open, else the
    // figure's own; null when plans are not kept (no drag, or reuse off).
    PlanRecord* RecordForPlanning(bool relaxed);
    // Takes the recorded plan again when the objects stand as they did and every answer
    // about the values still holds; false leaves a fresh planning to run.
    bool TakeKeptPlan(PlanRecord& record);
    // Drops the kept plans: anything that changes the figure other than a drag's move.
    void ForgetKeptPlans() noexcept;
    // The three passes that spread deletion marks; the answer of MarkForDeletion.
    int32_t SpreadDeletionMarks();
    // The value a first distance or radius compares with: what the figure has now.
    HBReal CurrentValueOf(const edge& e) const;
    void ApplyFigureTransform(const transform& t);
    // After evaluation: a circle's through-point without a value of its own is put on the
    // circle, in the direction where it was; segments and vectors face their lines. True
    // when an angle took another quadrant (TurnAnglesWithVector).
    bool PostEvaluate(const RunParts& parts);
    void PlaceUndefinedPointOnCircle(gobject& circle);
    void RebuildNgon(SymGNgon& ngon, SymCount& count);
    void RebuildApproximation(SymGCurveApproximation& approximation, SymCount& count);
    // The point of a chain (n-gon vertex, approximation sample) at the position, named,
    // tied to its parent by tie, with the side from the previous point; both announced.
    gobject* AddChainPoint(gobject* parent, SymGeometricSolver* solver, gobject* previous,
                           const SymVector& position,
                           const std::function<void(const HBGObject&)>& tie);
    // The side closing a chain, announced; nothing when an end is missing or both agree.
    void AddClosingSide(gobject* parent, SymGeometricSolver* solver, gobject* from, gobject* to);
    // Closes (true) or opens the edge for the object's constraint count alone.
    static void SetEdgeClosedFor(gobject* object, edge* e, bool closed);

    // --- Planning core ----------------------------------------------------------------------
    gob_list objects_;
    // The live positions in objects_ by object (IndexOfObject), good while the list's
    // revision and the objects' removal revision are the ones recorded: a file writes and
    // reads the position of every object, which a walk per object made quadratic.
    struct ObjectPositions {
        bool built = false;
        // An object listed twice: its first place is its position, which an exchange
        // cannot follow, so an exchange rebuilds the record instead.
        bool duplicates = false;
        uint64_t listRevision = 0;
        uint64_t removalRevision = 0;
        ktAddressMap<const gobject*, int32_t> positions;
        // The live elements' handles by position (SwapObjectToPosition exchanges two).
        std::vector<HBGObject*> handles;
    };
    mutable ObjectPositions objectPositions_;
    struct LiveObjectsRecord {
        bool built = false;
        uint64_t listRevision = 0;
        uint64_t removalRevision = 0;
        std::vector<gobject*> objects;
        // Objects put at the head of the list since objects was written, the latest last:
        // a file adds every object this way, and the first walk after it then copies
        // pointers rather than following the linked list.
        std::vector<gobject*> addedAtHead;
    };
    mutable LiveObjectsRecord liveObjects_;
    // Whether the record of live objects (with the objects added at the head) is the
    // list as it stands; an empty list makes it so at no cost.
    bool LiveRecordInStep() const;
    // After the object went to the head of the list: the record follows it, when it stood
    // for the list before.
    void FollowHeadInsertion(gobject* object, bool recordInStepBefore) const;
    // The room of the last copy of the live objects (empty while a copy is in use).
    mutable std::vector<gobject*> spareLiveObjects_;
    // The record of positions, built again when the list or a removal state changed.
    ObjectPositions& CurrentObjectPositions() const;
    graph_result status_ = kGraphSolved;
    bool graphChanged_ = false;
    gob_list added_;
    // The object list as the trial found it (every element, live or not, in order).
    std::vector<HBGObject> trialSnapshot_;
    // Insertions into the object list, counted so that a trial knows whether any object
    // joined while it was open.
    int64_t insertions_ = 0;
    int64_t insertionsAtTrialStart_ = 0;
    bool trialOpen_ = false;
    sorted_by_ce_type_gob_list queue_;
    std::unique_ptr<construction_list> plan_;
    std::unique_ptr<construction_list> savedPlan_;
    graph_result savedStatus_ = kGraphSolved;
    bool pinFreeObjects_ = true;
    transform figureTransform_;
    std::unique_ptr<transform_event_handler> transformHandler_;
    std::unique_ptr<EdgeReplacer> edgeReplacer_;
    bool trialFailed_ = false;
    bool solving_ = false;
    // Solves keep the values that meet their constraints (SetKeepHeldValues).
    bool keepHeldValues_ = false;
    std::unique_ptr<HBVariableChangeHandler> variableChangeHandler_;
    ConstraintManagerList managers_;

    // --- Plans kept between the moves of a drag ------------------------------------------------
    // A drag's move plans twice: the trial (what moved pinned, looked at last) places the
    // objects, then the figure's own plan builds the exact values with the free objects as
    // their variables. Both stay the same from move to move while the moved set and the
    // figure do; each is kept with the record of what it was made from.
    PlanRecord trialRecord_;
    PlanRecord figureRecord_;
    // The trial's plan between moves (the figure's own stays in plan_).
    std::unique_ptr<construction_list> keptTrialPlan_;
    // The record of the planning that runs now (its questions are added to it).
    PlanRecord* recording_ = nullptr;
    // The moved set of the last drag move, in list order.
    std::vector<const gobject*> keptMovedSet_;
    // Set by a drag's move, cleared by anything else that changes the figure.
    bool keepPlans_ = false;
    bool planReuse_ = true;
    // Set when the plan was taken again: its steps' branch marks from the last run say
    // nothing a fresh plan's would.
    bool planTakenAgain_ = false;
    int64_t reusedPlans_ = 0;
    // See SetDeferExactValues and ExactValuesPending.
    bool deferExactValues_ = false;
    bool exactValuesPending_ = false;
    // Whether the run that left the exact values out kept the values read.
    bool exactValuesKeepHeld_ = false;
    // Builds the exact values left out before the figure changes: afterwards the plan
    // that left them out no longer fits it, and a reading before the next solve would
    // find none.
    void CompleteExactValuesBeforeChange();

    // --- Pin-release candidates of the running planning (constraint_engine_planning.cpp) ----
    // The objects that were pinned, unfixed and open when gathered, in set order, each with
    // its tangency-point test: gathered once per planning (again after a hook changed the
    // graph), so that releasing pins one by one does not walk the whole set every time.
    struct PinCandidate {
        gobject* object;
        bool tangencyPoint;
    };
    void GatherPinCandidates();
    std::vector<PinCandidate> pinCandidates_;
    // The incident edges MarkConstructed walks, for it and its nested calls.
    std::vector<edge*> markedEdges_;
    size_t pinCandidatesStart_ = 0;  // the entries before it are closed
    // The positions in pinCandidates_ of the tangency points, in order, so that the passes
    // that try tangency points first do not walk every candidate each time.
    std::vector<size_t> tangencyCandidates_;
    size_t tangencyCandidatesStart_ = 0;  // the entries before it are closed
    bool pinCandidatesValid_ = false;
    bool planningRun_ = false;  // a planning loop runs: the candidates stay valid between calls

    // --- Document-facing part -----------------------------------------------------------------
    std::unique_ptr<DocumentPart> document_;
    // Whether the next refresh of results must visit every object; when not, the objects
    // inserted since the last refresh are the ones it visits.
    bool refreshAllResults_ = true;
    std::vector<gobject*> insertedSinceRefresh_;
};

// The engine's version, 2.2.27, and the banner that shows it.
inline constexpr int32_t kEngineVersionMajor = 2;
inline constexpr int32_t kEngineVersionMinor = 2;
inline constexpr int32_t kEngineVersionBuild = 27;
std::wstring EngineVersionText();

// Compares two edges by hardness (their auxiliary word): 2 when the first is lower, 1 when
// it is higher, 0 when equal. Soft edges are tried in ascending hardness.
int32_t EdgeHardnessComparison(const edge& a, const edge& b);

// Variable and function consolidation of a user's expression with the engine's maps: its
// variables and functions become the instances the engine holds (new ones are added).
// Throws std::logic_error for an engine without the document-facing part.
void ConsolidateVariablesAndFunctions(constraint_engine& engine, SymScalar& expression);

}  // namespace qb
