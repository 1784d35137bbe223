// ktDoc: update holds, solving and refresh. While any hold exists nothing is solved
// and no view is updated; releasing the last one solves the figure once, brings the
// items' dependent caches up to date and recomputes the symbolic results when needed.

#include "doc/model/doc.h"

#include <exception>
#include <vector>

#include "doc/items/attached_item.h"
#include "doc/model/update_symbolic_results_visitor.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/variable_engine.h"

namespace qb {

ktDoc::UpdateLock::UpdateLock(ktDoc* document) : document_(document), uncaught_(std::uncaught_exceptions()) {
    if (document_) document_->SuspendUpdates();
}

ktDoc::UpdateLock::~UpdateLock() {
    if (!document_) return;
    if (std::uncaught_exceptions() > uncaught_) {
        if (document_->updateHolds_ > 0) --document_->updateHolds_;
        return;
    }
    try {
        document_->ResumeUpdates();
    } catch (...) {
        document_->KeepFailure(std::current_exception());
    }
}

ktDoc::LoadLock::LoadLock(ktDoc* document) : document_(document) {
    if (document_) ++document_->loadDepth_;
}

ktDoc::LoadLock::~LoadLock() {
    if (document_ && document_->loadDepth_ > 0 && --document_->loadDepth_ == 0) {
        // The read is over: a report its constraints left names nothing for the window to
        // relax, and the step it holds would stay open until some later solve.
        if (document_->pendingReport_ && document_->pendingReport_->whileReading) document_->pendingReport_.reset();
    }
}

ktDoc::ReadFigureScope::ReadFigureScope(ktDoc& document) : document_(document) {
    document_.SetKeepReadValues(true);
}

ktDoc::ReadFigureScope::~ReadFigureScope() {
    // The values read stay kept: the next step's start ends that (BeginCommand).
    document_.readInStep_ = true;
}

void ktDoc::SetKeepReadValues(bool keep) {
    keepReadValues_ = keep;
    if (engine_) engine_->SetKeepHeldValues(keep);
}

void ktDoc::SuspendUpdates() { ++updateHolds_; }

void ktDoc::ResumeUpdates() {
    if (updateHolds_ <= 0) return;
    if (--updateHolds_ > 0) return;
    SolveAndRefresh(false);
    UpdateAllViews();
}

void ktDoc::SolveAndRefresh(bool /*force*/) {
    if (loadDepth_ > 0) return;
    // While a step is about to restore the last stored state, solving is wasted work.
    if (!revertOnEnd_) {
        constraint_engine* engine = GetEngine();
        if (engine == nullptr) return;
        ++solveCount_;
        // A failed solve has run the steps of its plan that found a solution and stopped
        // at the first that did not: some objects moved, the objects that rest on them
        // did not (a segment's line no longer passes through its ends), and the next solve
        // would start from that half-moved figure. Every object takes back the value it
        // had before, so that the figure stays the last solved one.
        KeepValuesBeforeSolve();
        std::vector<HBGObject> before = std::move(valuesBeforeSolve_);
        valuesBeforeSolve_.clear();
        valuesKept_ = false;
        // Status 1: the figure could not be solved as constrained. The items keep their
        // previous state, and the report of the constraint that caused it stays for the
        // conflict resolution (keeping that constraint's step open).
        const graph_result result = engine->ResolveConstraints(false);
        if (result == 1) {
            for (const HBGObject& object : before)
                if (engine->Objects().contains(object.get())) object->swap_saved_state();
        }
        // The list's room serves the next solve (a drag keeps the values at every move).
        before.clear();
        if (!valuesKept_ && valuesBeforeSolve_.capacity() < before.capacity()) valuesBeforeSolve_.swap(before);
        if (result == 1) {
            // A figure read back stays as read: the report of its last constraint read is
            // dropped with its step, or that step would stay open and the window would
            // offer to relax a constraint nobody just added.
            if (pendingReport_ && !pendingReport_->whileReading) failureReport_ = pendingReport_;
            // It stands where the reading's last solve put it (the variables' values set),
            // not where the labels were read: a segment whose ends have met had turned from
            // the line of met ends to its constraints' since, and an angle label on it
            // turned with it, away from where it was saved.
            if (resultsRead_) PlaceLabelsAgainAtReadPositions();
        } else {
            RefreshCurveItems();
            // The engine's first plan of a figure just read reports its results changed,
            // but the measures hold the results stored with that very figure: forcing
            // them all stale would evaluate every one of them again on each open and undo.
            // Measures read without a result are pending and still update below.
            if (resultsRead_) {
                PlaceLabelsAgainAtReadPositions();
                engine->ClearResultsChanged();
                resultsRead_ = false;
            }
            // Expressions that use numbers of the figure follow it once all geometry
            // is current.
            InvalidateNumericExpressions();
            // Symbolic results start background evaluations: they come after all
            // geometry is current.
            if (engine->ResultsChanged() || symbolicResultsPending_) {
                UpdateSymbolicResults(true);
                symbolicResultsPending_ = false;
                engine->ClearResultsChanged();
            }
        }
    }
    // The step may have made a name a variable or taken a variable's last use away, and
    // the engine tells of its variables only when their values change.
    if (!revertOnEnd_ && updateHolds_ == 0) FollowEngineVariables();
    // Solved or not, the pending report has had its solve. Releasing it may close the
    // step it holds (unless the failure report keeps it).
    pendingReport_.reset();
}

// A label keeps its place as an offset from its parents, and the text's positions were
// turned into offsets while the figure stood as the reading left it. Most lines stand
// there as solved, but a segment whose ends have met stands on the fixed line of met
// ends until the solve turns it to the line its constraints give (a tangent, a
// perpendicular): a label of its angles would turn with it, away from where it was saved.
//
// Only the items placed at a read position are visited, not the whole drawing order: at
// thousands of items, reaching each one is a cache miss, and most are no label. Each
// placement stores numbers of its own item from its parents' positions, which come from
// the engine or the parents' own fields and never from another item's placement, so the
// order of the visits does not matter.
void ktDoc::PlaceLabelsAgainAtReadPositions() {
    if (itemSet_ == nullptr) return;
    const ktDocDrawOrderList& order = itemSet_->DrawOrder();
    std::erase_if(itemsAtReadPositions_, [&order](const ktItemWeakRef& reference) {
        const ktItemPtr item = reference.lock();
        if (!item) return true;
        // An item taken out of the document is kept: it may be entered again.
        if (order.Contains(item.get()))
            if (ktAttachedItem* attached = item->AsAttachedItem()) attached->PlaceAgainAtReadPosition();
        return false;
    });
}

void ktDoc::NoteItemAtReadPosition(const ktItemPtr& item) {
    // Reads into a document that is kept open (pastes) would otherwise pile up entries of
    // items long gone.
    if (itemsAtReadPositions_.size() == itemsAtReadPositions_.capacity())
        std::erase_if(itemsAtReadPositions_, [](const ktItemWeakRef& reference) { return reference.expired(); });
    itemsAtReadPositions_.push_back(item);
}

void ktDoc::KeepValuesBeforeSolve() {
    if (valuesKept_) return;
    constraint_engine* engine = GetEngine();
    if (engine == nullptr) return;
    valuesBeforeSolve_.clear();
    // The engine's kept list of its objects: the solve that follows reads the same list,
    // so the linked list is walked once for both.
    const std::vector<gobject*>& objects = engine->StableLiveObjects();
    valuesBeforeSolve_.reserve(objects.size());
    for (gobject* object : objects) {
        object->save_state();
        valuesBeforeSolve_.emplace_back(object);
    }
    valuesKept_ = true;
}

void ktDoc::PutBackValuesBeforeSolve() {
    constraint_engine* engine = GetEngine();
    if (valuesKept_ && engine != nullptr) {
        for (const HBGObject& object : valuesBeforeSolve_)
            if (engine->Objects().contains(object.get())) object->swap_saved_state();
    }
    ForgetValuesBeforeSolve();
}

void ktDoc::ForgetValuesBeforeSolve() {
    valuesBeforeSolve_.clear();
    valuesKept_ = false;
}

std::shared_ptr<ktDoc::ConstraintReport> ktDoc::TakeFailureReport() {
    std::shared_ptr<ConstraintReport> report;
    report.swap(failureReport_);
    return report;
}

bool ktDoc::Recompute(bool force) {
    if (loadDepth_ > 0 || symbolicHold_ || CheckEngine()) return false;
    SolveAndRefresh(false);
    return UpdateSymbolicResults(force);
}

bool ktDoc::CheckEngine() {
    if (loadDepth_ > 0) return false;
    constraint_engine* engine = GetEngine();
    // A trial plan: an object that stays undetermined means the figure cannot be solved.
    return engine != nullptr && engine->PlanningLoop(false, false) == 1;
}

void ktDoc::MarkSymbolicResultsPending() {
    if (loadDepth_ > 0 || symbolicHold_) return;
    symbolicResultsPending_ = true;
}

void ktDoc::CompleteExactValues() {
    if (constraint_engine* engine = GetEngine()) engine->CompleteExactValues();
}

bool ktDoc::UpdateSymbolicResults(bool force) {
    if (loadDepth_ > 0 || symbolicHold_) return false;
    // The exact values a numeric solve left out are built by the first result that is
    // evaluated again (UpdateSymbolicResultsVisitor): results that stand need none.
    const int mode = force ? 1 : 0;
    // An expression on a cycle of references shows "Circular Reference" rather than
    // evaluate.
    MarkCircularExpressions();
    // The measures first, then the expressions, which may read the measures' results: one
    // walk does both, since it goes by category and every measurement's category stands
    // above the expressions' (the annotations).
    static_assert(ktItemCategory::kMeasurement > ktItemCategory::kAnnotation);
    UpdateSymbolicResultsVisitor results(
        this, mode, UpdateSymbolicResultsVisitor::kMeasures | UpdateSymbolicResultsVisitor::kExpressions);
    VisitItems(results);
    return results.Changed();
}

bool ktDoc::HasStaleSymbolicResults() {
    if (loadDepth_ > 0) return false;
    UpdateSymbolicResultsVisitor finder(this, 2,
                                        UpdateSymbolicResultsVisitor::kMeasures |
                                            UpdateSymbolicResultsVisitor::kExpressions);
    VisitItems(finder);
    return finder.Changed();
}

bool ktDoc::UpdateSymbolicResult(const std::weak_ptr<ktItem>& item, bool force) {
    const std::shared_ptr<ktItem> locked = item.lock();
    if (!locked) return false;
    UpdateSymbolicResultsVisitor visitor(this, force ? 1 : 0,
                                         UpdateSymbolicResultsVisitor::kMeasures |
                                             UpdateSymbolicResultsVisitor::kExpressions);
    locked->Accept(visitor, locked);
    return visitor.Changed();
}

void ktDoc::RefreshViews() {
    UpdateAllViews();
    MarkSelectionOutOfDate();
}

void ktDoc::OnVariableValueChanged() {
    // A file or snapshot being read takes its variables before the figure is solved: the
    // solve that ends the read brings every item up to date.
    if (updateHolds_ > 0 || loadDepth_ > 0) return;
    // The engine has re-evaluated the figure for the new value; what the items keep of it
    // follows here, without a solve.
    if (UpdateItemsAfterVariableChange()) MarkSymbolicResultsPending();
    constraint_engine* engine = GetEngine();
    if (engine != nullptr && (engine->ResultsChanged() || symbolicResultsPending_)) {
        UpdateSymbolicResults(true);
        symbolicResultsPending_ = false;
        engine->ClearResultsChanged();
    }
}

void ktDoc::SynchronizeVariables() {
    if (!engine_) return;
    // The user functions first: the variables' values may be read through them.
    if (!functions_.GetFunctions().empty()) functions_.ApplyAll();
    VariableEngine* graph = engine_->VariableGraph();
    if (graph == nullptr) return;
    VariableAssignmentRecord record;
    graph->GetVariableValues(record);
    // A figure without variables has nothing to take: no solve for nothing.
    if (record.Count() == 0) return;
    for (std::size_t i = 0; i < record.variables.size(); ++i) {
        HBName name;
        if (!SymScalar::VariableName(record.variables[i], &name)) continue;
        ktVariable variable;
        if (!variables_.GetVariable(name.GetText(), variable)) continue;
        record.variables[i].SetCachedValue(variable.GetValue().Value());
        record.fixed[i] = variable.IsLocked() ? 1 : 0;
    }
    // The values read are the user's: kept even when the figure cannot be solved with
    // them (the solve that ends the read leaves such a figure as it was read).
    engine_->SetVariableValues(record, false);
    // Each record shares the engine's node from now on, as after a change from the
    // variables panel: it shows what the engine holds, and follows its name when a value
    // typed later makes a new variable of it.
    for (std::size_t i = 0; i < record.variables.size(); ++i) {
        HBName name;
        if (!SymScalar::VariableName(record.variables[i], &name)) continue;
        ktVariable& kept = variables_.FindVariable(name.GetText());
        if (kept.GetName() == name.GetText() && record.variables[i].Node().IsVariable())
            kept.SetValue(record.variables[i]);
    }
    OnVariableValueChanged();
}

void ktDoc::UpdateAllViews() {
    ++viewUpdateCount_;
    // Whatever the views are told of may have changed the figure.
    RaiseGeneration();
    // Whatever changed what the views show may change what the selection allows.
    operationsMask_.outOfDate = true;
    frame_->UpdateAllViews(*this);
}

}  // namespace qb
