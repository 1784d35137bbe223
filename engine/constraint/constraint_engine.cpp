#include "engine/constraint/constraint_engine.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <unordered_set>
#include <utility>

#include "engine/codegen/engine_initialization.h"
#include "engine/constraint/added_variable_notifiers.h"
#include "engine/constraint/incident_edges.h"
#include "engine/constraint/symbolic_edge_replacer.h"
#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/constraint/symbolic_variable_provider_impl.h"
#include "engine/constraint/variable_engine.h"
#include "engine/expr/algebra_exception.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/curve_approximations.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/polygon_measures.h"
#include "engine/graph/regular_ngons.h"
#include "engine/graph/symbolic/sym_vertices.h"
#include "engine/graph/transform_source.h"
#include "engine/graph/transforms.h"

namespace qb {

// The members a document's engine has besides the planning core, in the order they are
// built (and destroyed in reverse).
struct constraint_engine::DocumentPart {
    DocumentPart()
        : kindSpaces(9),
          geometrySpaces(8),
          symbolGenerator(L"z", &kindSpaces),
          resultNames(L"m", &kindSpaces),
          geometryNames(geometrySpaces) {}

    // The user's variables and expressions; its two maps hold the user's variables and
    // functions by name, and the kind name spaces read them.
    VariableEngine variableEngine;
    bool valuesChanged = true;
    bool symbolicResetPending = false;
    int32_t variableStatus = 0;
    NameSpaceArray kindSpaces;
    NameSpaceArray geometrySpaces;
    SubscriptNameGenerator symbolGenerator;
    // The output names of results (m₀, m₁, ...); they share the kind name spaces with
    // the user's variables, so neither takes the other's names.
    SubscriptNameGenerator resultNames;
    GeometryNameGenerator geometryNames;
    gobjectLookupMap nameLookup;
    std::unique_ptr<SymbolicVariableProvider> provider;
    std::unique_ptr<SymbolicContext> context;
    std::unique_ptr<HBObjectCreationHandler> creationHandler;
    std::unique_ptr<KindNameGenerators> kindGenerators;
};

// --- Lifetime ------------------------------------------------------------------------------

constraint_engine::constraint_engine() : plan_(std::make_unique<construction_list>()) {
    // The engine's values are vectors, points and curves of the geometry layer, printed
    // for other systems by the code generators: all hooked in before the first object.
    InitializeEngine();
}

constraint_engine::~constraint_engine() { Teardown(); }

void constraint_engine::SetupNamespaces() {
    if (document_) return;
    document_ = std::make_unique<DocumentPart>();
    DocumentPart& part = *document_;
    part.kindSpaces.Push(std::make_unique<ReferenceCountedNameSpace>(&part.symbolGenerator));
    part.kindSpaces.Push(
        std::make_unique<SymScalarLookupMapNameSpace>(part.variableEngine.Variables()));
    part.kindSpaces.Push(
        std::make_unique<SymFunctionLookupMapNameSpace>(part.variableEngine.Functions()));
    part.kindSpaces.Push(std::make_unique<SimpleNameSpace>(&part.resultNames));
    InitNameGenerators();
    SetVariableProvider(std::make_unique<SymbolicVariableProviderImpl>(this));
    // A document's planner, when stuck, may restate a constraint on other objects.
    SetEdgeReplacer(std::make_unique<SymbolicEdgeReplacer>());
}

void constraint_engine::Teardown() {
    variableChangeHandler_.reset();
    // Objects first: their unlinking may still reach the handlers and generators.
    ClearAll();
    trialSnapshot_.clear();
    queue_.clear_handles();
    document_.reset();
    ForgetKeptPlans();
    savedPlan_.reset();
    plan_ = std::make_unique<construction_list>();
    transformHandler_.reset();
    edgeReplacer_.reset();
    trialOpen_ = false;
}

void constraint_engine::ClearAll() {
    for (gobject* object : LiveObjects()) object->unlink();
    objects_.clear_handles();
    added_.clear_handles();
    RefreshAllResultsNext();
}

// --- Handlers ------------------------------------------------------------------------------

void constraint_engine::SetVariableChangeHandler(std::unique_ptr<HBVariableChangeHandler> handler) {
    variableChangeHandler_ = std::move(handler);
}

void constraint_engine::SetTransformEventHandler(std::unique_ptr<transform_event_handler> handler) {
    transformHandler_ = std::move(handler);
}

void constraint_engine::SetObjectCreationHandler(std::unique_ptr<HBObjectCreationHandler> handler) {
    if (document_) document_->creationHandler = std::move(handler);
}

void constraint_engine::SetVariableProvider(std::unique_ptr<SymbolicVariableProvider> provider) {
    if (!document_) return;
    document_->context.reset();
    document_->provider = std::move(provider);
    if (document_->provider) {
        document_->context = std::make_unique<SymbolicContext>(*document_->provider);
    }
}

void constraint_engine::SetEdgeReplacer(std::unique_ptr<EdgeReplacer> replacer) {
    edgeReplacer_ = std::move(replacer);
}

// --- Objects -------------------------------------------------------------------------------

constraint_engine::LiveObjectsCopy::LiveObjectsCopy(const constraint_engine& engine)
    : engine_(engine), objects_(std::move(engine.spareLiveObjects_)) {
    // A nested copy finds the room taken and makes its own.
    engine.spareLiveObjects_.clear();
    const std::vector<gobject*>& live = engine.StableLiveObjects();
    objects_.assign(live.begin(), live.end());
}

constraint_engine::LiveObjectsCopy::~LiveObjectsCopy() {
    objects_.clear();
    if (objects_.capacity() > engine_.spareLiveObjects_.capacity()) engine_.spareLiveObjects_.swap(objects_);
}

constraint_engine::LiveObjectsCopy constraint_engine::LiveObjects() const { return LiveObjectsCopy(*this); }

bool constraint_engine::LiveRecordInStep() const {
    LiveObjectsRecord& record = liveObjects_;
    const uint64_t listRevision = objects_.revision();
    const uint64_t removalRevision = gobject::removal_revision();
    if (record.built && record.listRevision == listRevision && record.removalRevision == removalRevision)
        return true;
    if (!objects_.empty()) return false;
    record.objects.clear();
    record.addedAtHead.clear();
    record.built = true;
    record.listRevision = listRevision;
    record.removalRevision = removalRevision;
    return true;
}

void constraint_engine::FollowHeadInsertion(gobject* object, bool recordInStepBefore) const {
    if (!recordInStepBefore) return;
    LiveObjectsRecord& record = liveObjects_;
    record.addedAtHead.push_back(object);
    // Only once the object is in: a failure before leaves the record stale.
    record.listRevision = objects_.revision();
}

const std::vector<gobject*>& constraint_engine::StableLiveObjects() const {
    // The revisions are read before the walk: a change during it leaves the record stale.
    const uint64_t listRevision = objects_.revision();
    const uint64_t removalRevision = gobject::removal_revision();
    LiveObjectsRecord& record = liveObjects_;
    const bool inStep =
        record.built && record.listRevision == listRevision && record.removalRevision == removalRevision;
    if (inStep && !record.addedAtHead.empty()) {
        record.objects.insert(record.objects.begin(), record.addedAtHead.rbegin(), record.addedAtHead.rend());
        record.addedAtHead.clear();
    }
    if (!inStep) {
        record.addedAtHead.clear();
        record.objects.clear();
        record.objects.reserve(static_cast<size_t>(objects_.count()));
        for (gobject* object : objects_.live()) record.objects.push_back(object);
        record.built = true;
        record.listRevision = listRevision;
        record.removalRevision = removalRevision;
    }
    return record.objects;
}

bool constraint_engine::CanAddEdge(gobject* object) const {
    return object != nullptr && !IsDuplicateEdge(object) && object->can_be_added();
}

bool constraint_engine::AddObject(gobject* object) {
    if (!CanAddEdge(object)) return false;
    InsertObject(object);
    added_.append(object);
    return true;
}

bool constraint_engine::IsDuplicateEdge(gobject* object) const {
    if (object == nullptr || !object->is_determining()) return false;
    return FindEquivalentEdge(static_cast<const edge&>(*object)) != nullptr;
}

edge* constraint_engine::FindEquivalentEdge(const edge& e) const {
    return FindEdgeOfCategory(e.first(), e.second(), e.ce_type());
}

namespace {

// Whether the edge is of the category and joins the two ends, in either order.
bool JoinsEndsInCategory(const gobject& object, const gobject* end1, const gobject* end2,
                         int32_t category) {
    if (!object.is_determining() || object.ce_type() != category) return false;
    const auto& candidate = static_cast<const edge&>(object);
    const bool same = candidate.first() == end1 && candidate.second() == end2;
    const bool swapped = candidate.first() == end2 && candidate.second() == end1;
    return same || swapped;
}

// Whether some live incident edge of the end joins the two ends in the category. Every
// edge of the set is in the incident lists of its ends, so a miss here is a miss in the
// whole set.
bool AnyIncidentEdgeJoins(const gobject& end, const gobject* end1, const gobject* end2,
                          int32_t category) {
    const sorted_by_ce_type_gob_list* incident = end.incident_edges();
    if (incident == nullptr) return false;
    for (gobject* object : incident->live()) {
        if (JoinsEndsInCategory(*object, end1, end2, category)) return true;
    }
    return false;
}

}  // namespace

edge* constraint_engine::FindEdgeOfCategory(const gobject* end1, const gobject* end2,
                                            int32_t category) const {
    // Most asks find nothing (a new constraint checked for a duplicate): the incident
    // edges of the end with the shorter list answer those without a walk of the whole
    // figure. A hit is looked up in the set, which decides which edge is the first and
    // that it belongs to this engine.
    const gobject* end = end1 != nullptr ? end1 : end2;
    if (end1 != nullptr && end2 != nullptr && end2->incident_edges() != nullptr &&
        (end1->incident_edges() == nullptr ||
         end2->incident_edges()->count() < end1->incident_edges()->count())) {
        end = end2;
    }
    if (end != nullptr && !AnyIncidentEdgeJoins(*end, end1, end2, category)) return nullptr;
    for (gobject* object : objects_.live()) {
        if (JoinsEndsInCategory(*object, end1, end2, category)) return static_cast<edge*>(object);
    }
    return nullptr;
}

void constraint_engine::RegisterEdge(edge* e) { InsertObject(e); }

void constraint_engine::FindObject(gobjectVisitor& visitor) const { objects_.for_each(visitor); }

constraint_engine::ObjectPositions& constraint_engine::CurrentObjectPositions() const {
    // The revisions are read before the walk: a change during it leaves the record stale.
    const uint64_t listRevision = objects_.revision();
    const uint64_t removalRevision = gobject::removal_revision();
    ObjectPositions& cache = objectPositions_;
    if (!cache.built || cache.listRevision != listRevision || cache.removalRevision != removalRevision) {
        objects_.live_handles(cache.handles);
        // The same walk gives the kept list of the live objects (StableLiveObjects), which
        // the exchanges below keep in step: the solve after a file is read then walks no
        // linked list to find its objects.
        LiveObjectsRecord& live = liveObjects_;
        live.addedAtHead.clear();
        live.objects.resize(cache.handles.size());
        std::transform(cache.handles.begin(), cache.handles.end(), live.objects.begin(),
                       [](const HBGObject* handle) { return handle->get(); });
        live.built = true;
        live.listRevision = listRevision;
        live.removalRevision = removalRevision;
        // The planning's temporary stand-ins take no position: it makes them after a file is
        // read and drops them at its next run, and a stored position counted with them
        // would move every object behind them by one at each open and save.
        std::erase_if(cache.handles, [](const HBGObject* handle) { return (*handle)->is_temporary(); });
        cache.positions.clear();
        cache.positions.reserve(cache.handles.size());
        cache.duplicates = false;
        for (size_t i = 0; i < cache.handles.size(); ++i) {
            // The first element of an object listed twice holds its position, as in index_of.
            if (!cache.positions.try_emplace(cache.handles[i]->get(), static_cast<int32_t>(i)).second)
                cache.duplicates = true;
        }
        cache.built = true;
        cache.listRevision = listRevision;
        cache.removalRevision = removalRevision;
    }
    return cache;
}

int32_t constraint_engine::IndexOfObject(const HBGObject& object) const {
    const ObjectPositions& cache = CurrentObjectPositions();
    const int32_t* found = cache.positions.find(object.get());
    return found == nullptr ? -1 : *found;
}

void constraint_engine::SwapObjectToPosition(const HBGObject& object, int32_t position) {
    const int32_t own = IndexOfObject(object);
    if (own < 0 || position < 0 || position == own) return;
    ObjectPositions& cache = CurrentObjectPositions();
    if (static_cast<size_t>(position) >= cache.handles.size()) return;  // beyond the live objects
    // The two elements trade objects; every other element, removed ones included, stays.
    HBGObject* mine = cache.handles[static_cast<size_t>(own)];
    HBGObject* other = cache.handles[static_cast<size_t>(position)];
    const gobject* otherObject = other->get();
    // Without temporary objects the kept live list and the positions count alike.
    LiveObjectsRecord& live = liveObjects_;
    const bool liveInStep = live.built && live.addedAtHead.empty() && live.listRevision == cache.listRevision &&
                            live.removalRevision == cache.removalRevision &&
                            live.objects.size() == cache.handles.size();
    objects_.exchange_objects(mine, other);
    if (liveInStep) {
        std::swap(live.objects[static_cast<size_t>(own)], live.objects[static_cast<size_t>(position)]);
        live.listRevision = objects_.revision();
    }
    int32_t* mineAt = cache.positions.find(object.get());
    int32_t* otherAt = cache.positions.find(otherObject);
    if (cache.duplicates || mineAt == nullptr || otherAt == nullptr) {
        cache.built = false;
        return;
    }
    *mineAt = position;
    *otherAt = own;
    cache.listRevision = objects_.revision();
}

void constraint_engine::MoveObjectToPosition(const HBGObject& object, int32_t position) {
    int32_t own = IndexOfObject(object);
    if (own < 0 || position < 0) return;
    const auto last = static_cast<int32_t>(CurrentObjectPositions().handles.size()) - 1;
    position = std::min(position, last);
    // One neighbour at a time: each exchange moves one object by one place.
    const int32_t step = position > own ? 1 : -1;
    for (; own != position; own += step) SwapObjectToPosition(object, own + step);
}

bool constraint_engine::ObjectsStandAt(const std::vector<std::pair<int32_t, const gobject*>>& placements) const {
    std::size_t next = 0;
    int32_t position = 0;
    for (const gobject* object : StableLiveObjects()) {
        if (next == placements.size()) break;
        if (object->is_temporary()) continue;
        // Equal positions (a damaged file) stand only when they name the same object.
        for (; next < placements.size() && placements[next].first == position; ++next)
            if (placements[next].second != object) return false;
        if (next < placements.size() && placements[next].first < position) return false;
        ++position;
    }
    return next == placements.size();
}

int32_t constraint_engine::GeometrySeriesOf(int32_t typeCode) noexcept {
    switch (typeCode) {
        case gtype::kVector:
            return 1;
        case gtype::kPoint:
            return 2;
        case gtype::kLine:
        case gtype::kSegment:
            return 3;
        case gtype::kCircle:
            return 4;
        case gtype::kCentralConic:
            return 5;
        default:
            return 0;
    }
}

bool constraint_engine::SetObjectName(const HBGObject& object, const HBName& name) {
    if (!object) return false;
    if (!document_) {
        object->set_name(name);
        return true;
    }
    DocumentPart& part = *document_;
    const std::wstring text = name.GetText();
    const HBGObject holder = part.nameLookup.Find(text);
    if (holder && holder != object) return false;
    if (holder == object && object->name().GetText() == text) return true;
    // A renamed object gives its former name back.
    if (!object->name().GetText().empty()) {
        part.nameLookup.EraseObject(object.get());
        part.geometryNames.Release(object->name());
    }
    object->set_name(name);
    part.nameLookup.Insert(object);
    part.geometryNames.ReserveIn(GeometrySeriesOf(object->type_code()), name);
    return true;
}

HBGObject constraint_engine::AddPointUnderFreeName(const SymVector& position, const std::wstring& text,
                                                   HBName name) {
    DocumentPart& part = *document_;
    // The name's entry is made before the point, so that the table is searched once. Its
    // address holds while the table does not change: the trial ends first (it drops the
    // objects it added), and adding an unnamed point names or renames nothing.
    EndTrial();
    // Both tables file the name under one hash, and their slots are read while the point
    // is made (the tables are out of cache by the time a file's next point comes). Making
    // the point changes nothing else: it is dropped unregistered when the name is held.
    const std::size_t hash = FlatTextTable<HBGObject>::Hash(text);
    const int32_t series = GeometrySeriesOf(gtype::kPoint);
    part.nameLookup.Prefetch(hash);
    part.geometryNames.PrefetchIn(series, hash);
    const HBGObject made(new SymGPoint(&SymbolicSolver(), position));
    HBGObject* entry = part.nameLookup.Claim(text, hash);
    if (entry == nullptr) return HBGObject();
    HBGObject point;
    try {
        point = RegisterNamed(made.get(), false);
    } catch (...) {
        part.nameLookup.Forget(text);
        throw;
    }
    *entry = point;
    point->set_name(std::move(name));
    part.geometryNames.ReserveTextIn(series, text, hash);
    return point;
}

HBGObject constraint_engine::FindObjectByName(const std::wstring& text) const {
    return document_ ? document_->nameLookup.Find(text) : HBGObject();
}

void constraint_engine::ReserveNames(std::size_t objects) {
    if (!document_) return;
    document_->nameLookup.Reserve(objects);
    document_->geometryNames.ReserveRoom(GeometrySeriesOf(gtype::kPoint), objects);
}

// --- Output names of results ---------------------------------------------------------------

bool constraint_engine::IsNameKnown(const HBName& name) const {
    if (!document_) return false;
    return document_->kindSpaces.Contains(name) || document_->geometrySpaces.Contains(name) ||
           document_->nameLookup.Find(name.GetText());
}

bool constraint_engine::AcceptsResultName(const HBName& name) const {
    return document_ != nullptr && !name.GetText().empty() && !IsNameKnown(name);
}

HBName constraint_engine::FreshResultName() const {
    return document_ ? UniqueResultName(HBName(L"m", L"0")) : HBName();
}

HBName constraint_engine::UniqueResultName(const HBName& requested) const {
    if (!document_) return HBName();
    if (AcceptsResultName(requested)) return requested;
    // The requested base with the first free subscript: "d" gives d₀, d₁, ...
    std::wstring base;
    std::wstring subscript;
    if (!requested.SplitSubscript(base, subscript)) base = requested.GetText();
    if (base.empty()) base = L"m";
    for (int32_t k = 0;; ++k) {
        HBName candidate(base, std::to_wstring(k));
        if (!IsNameKnown(candidate)) return candidate;
    }
}

bool constraint_engine::ReserveResultName(const HBName& name) {
    if (!AcceptsResultName(name)) return false;
    document_->resultNames.Reserve(name);
    return true;
}

void constraint_engine::ReleaseResultName(const HBName& name) {
    if (document_ && !name.GetText().empty()) document_->resultNames.Release(name);
}

// --- Trials --------------------------------------------------------------------------------

bool constraint_engine::BeginTrial() {
    if (trialOpen_) return false;
    ResetForPlanning(false);
    trialOpen_ = true;
    // Handles in a vector that keeps its room between trials: a drag opens one per move.
    trialSnapshot_.clear();
    trialSnapshot_.reserve(static_cast<size_t>(objects_.count()));
    for (gobject* object : objects_) trialSnapshot_.emplace_back(object);
    insertionsAtTrialStart_ = insertions_;
    savedPlan_ = std::move(plan_);
    savedStatus_ = status_;
    plan_ = std::make_unique<construction_list>();
    return true;
}

bool constraint_engine::EndTrial() {
    if (!trialOpen_) return false;
    ResetForPlanning(false);
    trialOpen_ = false;
    // Objects that joined during the trial leave the graph: their edges must not stay in
    // the incident lists of the objects that remain. Objects join only by insertion, so
    // a trial without one (a drag's move) has nothing to look for. (A set of the snapshot
    // keeps the search linear.)
    if (insertions_ != insertionsAtTrialStart_) {
        std::unordered_set<const gobject*> before;
        before.reserve(trialSnapshot_.size());
        for (const HBGObject& object : trialSnapshot_) before.insert(object.get());
        for (gobject* object : LiveObjects()) {
            if (before.count(object) == 0) object->unlink();
        }
    }
    objects_.assign(trialSnapshot_);
    trialSnapshot_.clear();
    // The trial's plan waits for the next move when its record kept it.
    if (trialRecord_.Kept() && trialRecord_.Plan() == plan_.get()) {
        keptTrialPlan_ = std::move(plan_);
    } else if (keptTrialPlan_ && trialRecord_.Plan() != keptTrialPlan_.get()) {
        keptTrialPlan_.reset();
    }
    plan_ = std::move(savedPlan_);
    if (!plan_) plan_ = std::make_unique<construction_list>();
    status_ = savedStatus_;
    return true;
}

void constraint_engine::SolveTrialNumerically() {
    // The trial's run only places the objects; the run after the trial closes resets the
    // provider and every exact value before it builds them again.
    SymGeometricSolver* solver = document_ ? document_->context.get() : nullptr;
    if (solver == nullptr) {
        Solve();
        return;
    }
    struct NumericOnly {
        SymGeometricSolver& solver;
        explicit NumericOnly(SymGeometricSolver& s) : solver(s) { solver.SetNumericOnly(true); }
        ~NumericOnly() { solver.SetNumericOnly(false); }
    } numericOnly(*solver);
    Solve();
}

SymGeometricSolver* constraint_engine::DocumentSolverOrNull() const noexcept {
    return document_ ? document_->context.get() : nullptr;
}

// --- Marks and deletion --------------------------------------------------------------------

void constraint_engine::MarkForRemoval(const HBGObject& object) { MarkForRemoval(object.get()); }

void constraint_engine::MarkForRemoval(gobject* object) {
    if (object == nullptr) return;
    // Before any mark: the run that builds them must see the figure whole.
    CompleteExactValuesBeforeChange();
    object->set_flag2(gflag2::kRemovalRequested, true);
}

void constraint_engine::ClearRemovalMarks() {
    EndTrial();
    objects_.set_removal_request_bits(false);
}

int32_t constraint_engine::SpreadDeletionMarks() {
    ForgetKeptPlans();
    for (int pass = 0; pass < 3; ++pass) {
        for (;;) {
            // Both walks run every time: each asks every object.
            const bool inherited = objects_.any_spread_deletion_mark();
            const bool byRule = objects_.any_spread_deletion_to_parts();
            if (!inherited && !byRule) break;
        }
        objects_.clear_all_tentative_marks();
        objects_.commit_deletion_marks();
    }
    graphChanged_ = true;
    for (gobject* object : objects_) {
        const int32_t code = object->type_code();
        const bool congruence = code == gtype::kCongruence3 || code == gtype::kCongruence4;
        if (congruence && object->has_flag(gflag::kMarkedForDeletion)) return code;
    }
    return 0;
}

int32_t constraint_engine::MarkForDeletion(gobject* object) {
    CompleteExactValuesBeforeChange();
    objects_.clear_deletion_marks();
    if (object != nullptr) object->set_flag(gflag::kMarkedForDeletion, true);
    return SpreadDeletionMarks();
}

bool constraint_engine::MarkRemovalsForDeletion() {
    objects_.clear_deletion_marks();
    bool any = false;
    for (gobject* object : objects_.live()) {
        if (object->is_marked_for_deletion()) {
            object->set_flag(gflag::kMarkedForDeletion, true);
            any = true;
        }
    }
    SpreadDeletionMarks();
    return any;
}

void constraint_engine::PurgeMarkedObjects(HBGObjectNotificationHandler* handler) {
    EndTrial();
    ForgetKeptPlans();
    std::vector<HBGObject> removed;
    for (gobject* object : objects_) {
        if (object->is_removed()) removed.emplace_back(object);
    }
    // Every removed object is announced before any of them goes.
    if (handler != nullptr) {
        for (const HBGObject& object : removed) handler->Notified(object);
    }
    if (document_) {
        for (const HBGObject& object : removed) {
            document_->nameLookup.EraseObject(object.get());
            document_->geometryNames.Release(object->name());
        }
        if (!removed.empty()) document_->symbolicResetPending = true;
    }
    // The names went back above; the list only unlinks and drops.
    objects_.purge_removed(nullptr);
    RefreshAllResultsNext();
    objects_.commit_all();
    if (!removed.empty()) graphChanged_ = true;
}

void constraint_engine::DeleteMarkedObjects() {
    MarkRemovalsForDeletion();
    PurgeMarkedObjects(ObjectCreationHandler());
}

void constraint_engine::DeleteObject(gobject* object) {
    MarkForDeletion(object);
    PurgeMarkedObjects(ObjectCreationHandler());
}

SymScalar constraint_engine::EvaluateIntermediates(const SymScalar& expression) const {
    return expression.EvaluateIntermediateVariables();
}

void constraint_engine::ApplyFunctional(SymScalarFunctional& functional, bool all) {
    for (gobject* object : LiveObjects()) {
        if (all || object->is_marked_for_deletion()) object->apply_functional(functional);
    }
}

void constraint_engine::CollectVariables(OrderedSymScalarList& variables) {
    VarListFunctional collect(variables);
    ApplyFunctional(collect, false);
}

void constraint_engine::CollectFunctionNames(std::vector<std::wstring>& names) {
    FunctionNameListFunctional collect(names);
    ApplyFunctional(collect, false);
}

void constraint_engine::ObjectValueChanged(gobject* object) {
    if (object == nullptr) return;
    RefreshAllResultsNext();
    object->refresh_variables(*this);
    object->refresh_symbolic(*this);
    for (edge* e : LiveIncidentEdges(*object)) {
        const int32_t code = e->type_code();
        if (code != gtype::kImage && code != gtype::kDependency) continue;
        if (gobject* other = e->other_end(object)) {
            other->refresh_variables(*this);
            other->refresh_symbolic(*this);
        }
        e->refresh_variables(*this);
        e->refresh_symbolic(*this);
    }
    // A new value, not a new figure: the plans a drag keeps stay (each is checked against
    // the values before it serves again).
    if (document_) document_->valuesChanged = true;
}

void constraint_engine::ReplayAddedVariables(AddedVariableNotifier& notifier) {
    if (auto* provider = dynamic_cast<SymbolicVariableProviderImpl*>(VariableProviderOrNull())) {
        provider->AddedVariables().ReplayTo(notifier);
    }
}

// --- Refreshing results --------------------------------------------------------------------

void constraint_engine::Recompute(bool force) {
    if (!document_) return;
    int32_t code = 1;
    if (document_->symbolicResetPending || force) {
        ResetSymbolic();
        document_->valuesChanged = true;
        code = 2;
    }
    if (!document_->valuesChanged) return;
    RefreshVariables();
    UpdateChangedResults();
    if (variableChangeHandler_) variableChangeHandler_->Changed(code);
}

void constraint_engine::ResetSymbolic() {
    if (!document_) return;
    document_->variableEngine.Clear();
    if (SymbolicVariableProvider* provider = VariableProviderOrNull()) {
        for (gobject* object : LiveObjects()) object->reset_symbolic(*provider);
    }
    document_->symbolicResetPending = false;
    resultsChanged_ = true;
    RefreshAllResultsNext();
}

void constraint_engine::RefreshVariables() {
    if (!document_ || !document_->valuesChanged) return;
    document_->variableStatus = document_->variableEngine.Solve();
    document_->valuesChanged = false;
    // A solve of the variables may give any value with variables a new number. An empty
    // variable graph (every value a constant) changes none.
    if (!document_->variableEngine.HasNoObjects()) RefreshAllResultsNext();
}

void constraint_engine::UpdateFromResults() {
    refreshAllResults_ = false;
    insertedSinceRefresh_.clear();
    if (SymbolicVariableProvider* provider = VariableProviderOrNull()) {
        for (gobject* object : LiveObjects()) object->update_from_results(*provider);
    }
}

void constraint_engine::UpdateChangedResults() {
    if (refreshAllResults_) {
        UpdateFromResults();
        return;
    }
    // Only insertions since the last refresh: every other object's results are the ones
    // it took then. Newest first, as the set runs. (Objects leaving the set make the next
    // refresh a full one, so every pointer here is still in the set.)
    std::vector<gobject*> inserted;
    inserted.swap(insertedSinceRefresh_);
    SymbolicVariableProvider* provider = VariableProviderOrNull();
    if (provider == nullptr) return;
    for (auto it = inserted.rbegin(); it != inserted.rend(); ++it) {
        if (!(*it)->is_removed()) (*it)->update_from_results(*provider);
    }
}

void constraint_engine::RefreshAllResultsNext() noexcept {
    refreshAllResults_ = true;
    insertedSinceRefresh_.clear();
}

void constraint_engine::NumberLeftResults() { RefreshAllResultsNext(); }

void constraint_engine::SetValuesChanged() noexcept {
    ForgetKeptPlans();
    if (document_) document_->valuesChanged = true;
}

void constraint_engine::SetSymbolicResetPending() noexcept {
    ForgetKeptPlans();
    if (document_) document_->symbolicResetPending = true;
}

bool constraint_engine::ValuesChanged() const noexcept {
    return document_ && document_->valuesChanged;
}

bool constraint_engine::SymbolicResetPending() const noexcept {
    return document_ && document_->symbolicResetPending;
}

// --- Names ---------------------------------------------------------------------------------

void constraint_engine::InitNameGenerators() {
    if (document_) {
        document_->kindGenerators = std::make_unique<KindNameGenerators>(&document_->kindSpaces);
    }
}

bool constraint_engine::NextName(HBName& out, int32_t kind, bool restart) {
    return document_ && document_->kindGenerators &&
           document_->kindGenerators->NextName(out, kind, restart);
}

bool constraint_engine::NextNameGroup(int32_t kind, std::vector<HBName>& out) {
    return document_ && document_->kindGenerators &&
           document_->kindGenerators->NextNameGroup(kind, out);
}

GeometryNameGenerator* constraint_engine::GeometryNames() const noexcept {
    return document_ ? &document_->geometryNames : nullptr;
}

SubscriptNameGenerator* constraint_engine::SymbolGenerator() const noexcept {
    return document_ ? &document_->symbolGenerator : nullptr;
}

NameSpaceArray* constraint_engine::KindNameSpaces() const noexcept {
    return document_ ? &document_->kindSpaces : nullptr;
}

SymScalarLookupMap* constraint_engine::VariableMap() const noexcept {
    return document_ ? &document_->variableEngine.Variables() : nullptr;
}

SymFunctionLookupMap* constraint_engine::FunctionMap() const noexcept {
    return document_ ? &document_->variableEngine.Functions() : nullptr;
}

std::wstring EngineVersionText() {
    return L"Quillaby constraint engine " + std::to_wstring(kEngineVersionMajor) + L"." +
           std::to_wstring(kEngineVersionMinor) + L"." + std::to_wstring(kEngineVersionBuild);
}

void ConsolidateVariablesAndFunctions(constraint_engine& engine, SymScalar& expression) {
    SymScalarLookupMap* variables = engine.VariableMap();
    SymFunctionLookupMap* functions = engine.FunctionMap();
    if (variables == nullptr || functions == nullptr) {
        throw std::logic_error("ConsolidateVariablesAndFunctions: the engine has no document part");
    }
    ConsolidateVariablesAndFunctions(*variables, *functions, expression);
}

// --- Engine services of the graph ----------------------------------------------------------

void constraint_engine::AddImageEdges(gobject* transformObject, gobject* source, gobject* image,
                                      int32_t weight) {
    if (!transformObject || !source || !image) return;
    // A central conic's image is free: its edges must not count as constraints.
    const int32_t w = source->type_code() == gtype::kCentralConic ? 0 : weight;
    auto* sourceHalf = new gimage(transformObject, source, 1, w);
    auto* imageHalf = new gimage(transformObject, image, 0, w);
    gimage::Pair(*sourceHalf, *imageHalf);
    InsertObject(sourceHalf);
    InsertObject(imageHalf);
}

gobject* constraint_engine::FindImage(gobject* transformObject, gobject* object) {
    auto* transformVertex = dynamic_cast<gtransform*>(transformObject);
    if (!transformVertex || !object) return nullptr;
    return FindTransformImage(*transformVertex, *object);
}

gobject* constraint_engine::ImageOf(gobject* transformObject, gobject* object,
                                    HBObjectCreationHandler* handler, bool withImageEdges) {
    if (gobject* existing = FindImage(transformObject, object)) return existing;
    if (!transformObject || !object) return nullptr;
    const transform* t = NumericTransformOf(*transformObject);
    if (!t) return nullptr;
    const HBGObject copy = object->transformed_copy_by(*transformObject);
    if (!copy) return nullptr;
    copy->copy_flags_from(*object);
    if (!AddObject(copy.get())) return nullptr;
    if (!object->name().GetText().empty()) SetObjectName(copy, object->name().Primed());
    if (withImageEdges) AddImageEdges(transformObject, object, copy.get(), 2);
    if (handler) handler->Created(HBGObject(object), copy);
    return copy.get();
}

namespace {

// The vertex point the n-gon's point edges give index k, or null.
gobject* NgonVertex(const gobject& ngon, int32_t k) {
    if (!ngon.incident_edges()) return nullptr;
    for (gobject* live : ngon.incident_edges()->live()) {
        auto* e = static_cast<edge*>(live);
        if (e->type_code() != gtype::kNgonPoint) continue;
        if (static_cast<gngon_point*>(e)->vertex_index() == k) return e->other_end(&ngon);
    }
    return nullptr;
}

}  // namespace

gobject* constraint_engine::AddChainPoint(gobject* parent, SymGeometricSolver* solver,
                                          gobject* previous, const SymVector& position,
                                          const std::function<void(const HBGObject&)>& tie) {
    const HBGObject point(new SymGPoint(solver, position));
    if (GeometryNameGenerator* names = GeometryNames()) {
        SetObjectName(point, names->NextName(GeometrySeriesOf(gtype::kPoint)));
    }
    AddObject(point.get());
    tie(point);
    const HBGObject side(new SymGSegment(solver, previous, point.get()));
    AddObject(side.get());
    if (HBObjectCreationHandler* handler = ObjectCreationHandler()) {
        handler->Created(HBGObject(parent), point);
        handler->Created(HBGObject(parent), side);
    }
    return point.get();
}

void constraint_engine::AddClosingSide(gobject* parent, SymGeometricSolver* solver, gobject* from,
                                       gobject* to) {
    if (!from || !to || from == to) return;
    const HBGObject side(new SymGSegment(solver, from, to));
    if (!AddObject(side.get())) return;
    if (HBObjectCreationHandler* handler = ObjectCreationHandler()) {
        handler->Created(HBGObject(parent), side);
    }
}

void constraint_engine::AddNgonPoints(gobject* ngon, int32_t firstIndex, int32_t lastIndex) {
    auto* polygon = dynamic_cast<SymGNgon*>(ngon);
    if (!polygon) return;
    gobject* previous = NgonVertex(*polygon, firstIndex - 1);
    if (!previous) return;
    for (int32_t k = firstIndex; k <= lastIndex; ++k) {
        previous = AddChainPoint(polygon, polygon->solver(), previous,
                                 polygon->vertex_at(polygon->normalised_index(k)),
                                 [&](const HBGObject& point) {
                                     auto* vertexEdge = new gngon_point(polygon, point.get(), k);
                                     vertexEdge->set_weight(2);
                                     InsertObject(vertexEdge);
                                 });
    }
    polygon->set_last_used_index(lastIndex);
    polygon->set_last_created_index(lastIndex);
}

void constraint_engine::AddNgonSide(gobject* ngon) {
    auto* polygon = dynamic_cast<SymGNgon*>(ngon);
    if (!polygon) return;
    AddClosingSide(polygon, polygon->solver(), NgonVertex(*polygon, polygon->last_used_index()),
                   NgonVertex(*polygon, polygon->first_index()));
}

void constraint_engine::AddCurveApproximationPoints(gobject* approximation, int32_t firstIndex,
                                                    int32_t lastIndex) {
    auto* chain = dynamic_cast<SymGCurveApproximation*>(approximation);
    if (!chain) return;
    gobject* previous = curve_approximation_point(*chain, firstIndex - 1);
    if (!previous) return;
    const HBGObject parent(chain);
    for (int32_t k = firstIndex; k <= lastIndex; ++k) {
        // The new sample lies on the approximated curve through its index edge.
        previous = AddChainPoint(
            chain, chain->solver(), previous, chain->point_at_index(SymScalar(k)),
            [&](const HBGObject& point) { AddCurveApproximationPoint(point, parent, k); });
    }
    chain->set_last_used_index(lastIndex);
    chain->set_last_created_index(lastIndex);
}

void constraint_engine::AddCurveApproximationSegment(gobject* approximation) {
    auto* chain = dynamic_cast<SymGCurveApproximation*>(approximation);
    if (!chain) return;
    gobject* last = curve_approximation_point(*chain, chain->last_used_index());
    gobject* end = curve_approximation_point(*chain, chain->closed() ? 0 : -1);
    // A chain's rebuild asks for its final segment again even when it kept it: one
    // segment joins the two points.
    if (SegmentBetween(last, end)) return;
    AddClosingSide(chain, chain->solver(), last, end);
}

HBObjectCreationHandler* constraint_engine::ObjectCreationHandler() {
    return document_ ? document_->creationHandler.get() : nullptr;
}

bool constraint_engine::HasDeletionHandler() const { return document_ != nullptr; }

void constraint_engine::NotifyObjectRemoved(const HBName& name) {
    if (document_) document_->geometryNames.Release(name);
}

VariableEngine* constraint_engine::VariableGraph() const noexcept {
    return document_ ? &document_->variableEngine : nullptr;
}

int32_t constraint_engine::VariableStatus() const noexcept {
    return document_ ? document_->variableStatus : 0;
}

SymbolicVariableProvider* constraint_engine::VariableProviderOrNull() const noexcept {
    return document_ ? document_->provider.get() : nullptr;
}

SymbolicVariableProvider& constraint_engine::VariableProvider() {
    SymbolicVariableProvider* provider = VariableProviderOrNull();
    if (provider == nullptr) throw std::logic_error("constraint_engine: no variable provider");
    return *provider;
}

SymGeometricSolver& constraint_engine::SymbolicSolver() {
    if (!document_ || !document_->context) {
        throw std::logic_error("constraint_engine: no symbolic context");
    }
    return *document_->context;
}

}  // namespace qb
