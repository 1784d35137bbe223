#pragma once

// ktDoc: one open figure. It owns the items (through its item set), the constraint
// engine that realises them, the undo history and the machinery that turns engine
// results into displayed values. Views, modes, dialogs and the file reader reach the
// figure only through it.
//
// The document model needs no window library: what the toolkit's document class
// supplies elsewhere (file name, modified flag, command processor, view updates) is
// kept here, and the GUI's document class wraps a ktDoc.
//
// Faces of the class, each in its own source file:
//   doc.cpp           construction, the item set, the engine, lookups and small services
//   doc_updates.cpp   update holds, solving and refresh
//   doc_commands.cpp  undoable steps and snapshot undo and redo
//   doc_files.cpp     opening and saving files
//   doc_selection.cpp the selection, highlighting and the selection queries
//   doc_results.cpp   symbolic results: output names, delivery of finished
//                     evaluations, the result cache and renaming results
//   edit/             the editing actions: the frame they share (constraint scopes and
//                     their reports), the equivalence search, hiding, showing, pinning
//                     and dragging lines
// Everything here runs on the GUI thread.

#include <cstdint>

#include "doc/items/values/angle_quadrant.h"
#include "doc/items/function_variables.h"
#include "doc/items/item.h"
#include "doc/items/symbolic_result.h"
#include "doc/items/transforms.h"
#include "doc/items/variables.h"
#include "doc/model/doc_frame_services.h"
#include "doc/model/doc_io.h"
#include "doc/model/doc_xml_command_processor.h"
#include "doc/model/item_manager.h"
#include "doc/model/item_set.h"
#include "doc/model/export_settings.h"
#include "doc/model/operations_mask.h"
#include "doc/model/page_setup.h"
#include "doc/model/results/result_cache.h"
#include "doc/model/results/result_event.h"
#include "doc/model/results/result_manager.h"
#include "doc/model/selection_type.h"
#include "engine/graph/graph_engine_services.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_region.h"

#include <wx/event.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <list>
#include <map>
#include <unordered_map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace qb {

class constraint_engine;
struct ktBoxRect;
class SymScalar;
class HBReal;
class ktResultOptions;
class ktExpressionContext;
class ktDocItemRemover;
class ktDocViewState;
class transform;
class ktResult;
class ktCircle;
class ktConic;
class ktLine;
class ktTempIncidence;

// Results keyed by the text of their output names.
using ktResultMap = std::map<std::wstring, ktResult>;

// A wxEvtHandler (base library) so that finished background evaluations reach the
// document as queued events on the GUI thread. The document is also the party the engine
// tells about every object it deletes (its notification base; doc_engine_notices.cpp).
class ktDocCommandScope;
struct ktBoxRect;
class ktCachedImage;
class ktPlotData;
class ktTableData;

class ktDoc : public wxEvtHandler, public HBGObjectNotificationHandler, public ktVariableDocumentServices {
public:
    using ItemSet = ktDocItemSet;
    class ItemLookup;
    class UpdateLock;
    class LoadLock;
    class ReadFigureScope;
    using CommandScope = ktDocCommandScope;
    class ConstraintScope;
    class SelectionList;
    struct ConstraintReport;
    class SelectItemsVisitor;
    class HighlightVisitor;
    class HiddenItemsVisitor;
    // The equivalence search (edit/equivalence_search.h).
    class FindEquivalentHiddenPointVisitor;
    class FindEquivalentLineSegmentVisitor;
    class FindEquivalentParentObjectVisitor;
    class FindEquivalentAreaVisitor;
    class FindEquivalentPerimeterVisitor;
    class FindEquivalentCircleRadiusVisitor;
    class FindEquivalentDirectionVisitor;
    class FindEquivalentCoordinateVisitor;
    class FindEquivalentVectorVisitor;
    class FindEquivalentDistanceVisitor;
    class FindEquivalentAngleVisitor;
    class FindLabelForPointVisitor;
    class FindEquivalentCircleVisitor;
    class FindEquivalentIncidenceVisitor;
    class FindEquivalentMidpointConstraintVisitor;
    class FindEquivalentPerpendicularBisectorConstraintVisitor;
    class FindEquivalentPerpendicularVisitor;
    class FindEquivalentTangencyVisitor;
    class FindLinesOrCirclesIncidentVisitor;
    class FindEquivalentNgonVisitor;
    class FindEquivalentLocusVisitor;
    class FindEquivalentAxisVisitor;
    class FindPointVisitor;
    class GetEquivalentPointCountVisitor;
    class FindEquivalentIntersectionVisitor;

    ktDoc();
    ktDoc(const ktDoc&) = delete;
    ktDoc& operator=(const ktDoc&) = delete;
    ~ktDoc() override;

    // --- Items -----------------------------------------------------------------------
    ItemSet* GetItemSet() { return itemSet_.get(); }
    const ItemSet* GetItemSet() const { return itemSet_.get(); }
    // All items by category (the order nearly every broadcast uses), or in drawing order.
    virtual void VisitItems(ktItemVisitor& visitor, bool inDrawOrder = false);
    // Mode 0 by category, 1 drawing order, 2 top down (hit-testing).
    virtual void VisitItemsInOrder(ktItemVisitor& visitor, int mode);
    // The item of an engine object; the item managers are asked when the item set knows
    // none and askManagers is set.
    std::weak_ptr<ktItem> FindItemForObject(const HBGObject& object, bool askManagers) const;
    std::shared_ptr<ItemLookup> CreateItemLookup() const;
    // Each item's position in the drawing order, 0 for the first.
    void GetDrawOrderPositions(std::map<std::shared_ptr<ktItem>, int>& positions) const;
    // The same by item address, for a writer that asks for every item's position: a
    // hash lookup instead of a walk down a tree of shared pointers.
    void GetDrawOrderPositions(std::unordered_map<const ktItem*, int>& positions) const;
    // The position of the item's engine object in the engine's object list; -1 when it
    // has none or the object is not listed.
    int GetEngineOrder(const ktItem& item) const;
    // Puts the item's engine object at that position of the engine's object list (by
    // exchanging entries); false for a negative position.
    bool SetEngineOrder(const ktItem& item, int position);
    // Whether SetEngineOrder with each position (ascending) would leave every engine
    // object where it stands; items without an engine object take no position.
    bool EngineObjectsStandAt(const std::vector<std::pair<int, std::shared_ptr<ktItem>>>& orders) const;
    HBGObject GetEngineObject(const std::weak_ptr<ktItem>& item) const;
    // Names an engine object; unless forced, fails when the name is taken.
    bool RenameObject(const HBGObject& object, const wxString& name, bool force);

    // The managers are asked, in list order, for items the item set does not know and
    // told about selection changes and removals. The document owns them.
    void AddItemManager(std::unique_ptr<ktItemManager> manager);
    const std::list<std::unique_ptr<ktItemManager>>& GetItemManagers() const { return managers_; }

    // The two axis lines: the first axis and the second (the last of each visited wins);
    // empty references when there are none.
    void GetAxes(ktItemWeakRef& first, ktItemWeakRef& second);

    // Empties the item set and deletes the engine; variables, functions, settings, the
    // selection object and the result cache stay.
    void Clear();

    // --- Engine ----------------------------------------------------------------------
    // Made on first use, with its name spaces.
    constraint_engine* GetEngine();
    bool HasEngine() const { return engine_ != nullptr; }
    // Room in the engine's name tables for that many objects more: made at once in the
    // engine the document has, else in the engine it makes next (a read makes it at its
    // first item, not before: a text may need none). 0 forgets room not made yet.
    void ReserveEngineNames(std::size_t objects);

    // --- Engine notices and removal (doc_engine_notices.cpp, doc_item_remover.cpp) -----
    // The handlers GetEngine installs in the engine it makes (the engine owns them).
    class ObjectCreationHandler;
    class VariableChangeHandler;
    class TransformEventHandler;
    // The engine deletes this object: its item (and a point's label) leaves the item set,
    // inside the removal under way or one opened for the notice.
    void Notified(const HBGObject& object) override;
    // The engine made this object on its own: points and segments get their items.
    void OnObjectCreated(const HBGObject& object);
    // The removal under way, or a new one (which opens the "Remove Items" step and takes
    // a hold for as long as anyone holds it).
    std::shared_ptr<ktDocItemRemover> GetItemRemover();
    // A constraint whose engine object takes part in solving (not a new, unsettled one).
    bool IsActiveConstraint(const ktItemWeakRef& item) const;
    // Engine objects put on hold by the conflict resolution of the draw view.
    bool IsPendingObject(const ktItemWeakRef& item) const;
    void HoldPendingObject(const ktItemWeakRef& item);
    void ReleasePendingObject(const ktItemWeakRef& item);
    void ReleasePendingObjects();
    // Items made by engine creation notices while collecting is on, in notice order (one
    // list for the whole program: the actions that collect run one at a time on the GUI
    // thread). Switching collecting on empties the list.
    static void SetCollectingCreatedItems(bool collecting);
    static bool IsCollectingCreatedItems();
    static const ktItemWeakList& GetCreatedItems();

    // --- Transforms (edit/doc_transforms.cpp) -----------------------------------------
    // Transform types of AddTransform.
    static constexpr int kRotationTransform = 0;
    static constexpr int kDilationTransform = 1;
    static constexpr int kTranslationTransform = 2;
    static constexpr int kReflectionTransform = 3;
    // Enters a ready-made item alone (no parents, end of the draw order) and marks the
    // document modified; empty without an item set.
    ktItemWeakRef InsertItem(const ktItemPtr& item);
    // The item of an image point the engine made: a point and a label of its own, styled
    // like the source point's label; empty without an item set.
    ktItemWeakRef AddTransformedPoint(const HBGObject& image, const ktItemWeakRef& source);
    // A transform read from a file: ties its images to their sources and, when at least
    // one pair was tied, enters the item. Returns whether it was entered.
    bool AddTransformItem(const ktItemPtr& transform, const HBGObject& transformObject,
                          const ktTransformEntryList& sources, const ktTransformEntryList& images);
    // Marks the sources' engine objects and makes their images under an existing transform.
    void ApplyTransform(const ktItemWeakRef& transform, const ktItemWeakList& sources);
    // Makes the images of every marked engine object; each becomes an item recorded in
    // the transform item's pairs.
    void RunTransform(const HBGObject& transformObject, const ktItemWeakRef& transform);
    // One step "Add Rotation", "Add Dilation", "Add Translation" or "Add Reflection": maps
    // the items about the defining item (centre point, vector or axis line). A rotation or
    // dilation is always new; an existing translation or reflection by the same object is
    // shown and applied again instead. The new transform item, or empty (also when an
    // existing one was reused).
    ktItemWeakRef AddTransform(const ktItemWeakList& items, const ktItemWeakRef& definingItem, const ktValuePtr& value,
                               int type);
    // The value is marked as an angle.
    ktItemWeakRef AddRotation(const ktItemWeakList& items, const ktItemWeakRef& centre, const ktValuePtr& angle);
    ktItemWeakRef AddDilation(const ktItemWeakList& items, const ktItemWeakRef& centre, const ktValuePtr& factor);
    ktItemWeakRef AddTranslation(const ktItemWeakList& items, const ktItemWeakRef& vector);
    ktItemWeakRef AddReflection(const ktItemWeakList& items, const ktItemWeakRef& axis);
    // The translation whose vector (the reflection whose axis) has this engine object.
    ktItemWeakRef FindEquivalentTranslation(const HBGObject& vector);
    ktItemWeakRef FindEquivalentReflection(const HBGObject& axis);

    // --- Update holds, solving and refresh ------------------------------------------
    void SuspendUpdates();
    void ResumeUpdates();
    void SolveAndRefresh(bool force);
    // The figure's values as the next solve is to find them again should it fail: every
    // live engine object keeps its current value aside. A drag takes them before the
    // engine moves the dragged objects, so that a drag the figure cannot follow leaves it
    // as it was; otherwise the solve takes them itself.
    void KeepValuesBeforeSolve();
    // Every object kept by KeepValuesBeforeSolve takes its kept value back, and the kept
    // values are forgotten: the figure is again the one they were kept from.
    void PutBackValuesBeforeSolve();
    // The kept values are forgotten (the figure was solved since): the next solve keeps
    // the values it starts from.
    void ForgetValuesBeforeSolve();
    // After a solve: curve caches out of date, loci and real equations taken again from
    // the engine (doc_curve_updates.cpp).
    void RefreshCurveItems();
    // After the first solve of a figure just read: every label placed at the position the
    // text gave is placed there again, against the solved figure.
    void PlaceLabelsAgainAtReadPositions();
    // The item was placed at a position a text gave for the first time: the pass after the
    // solve finds it among the items so placed, without asking every item of the drawing
    // order whether it is one.
    void NoteItemAtReadPosition(const ktItemPtr& item);
    // Every curve item's cached polyline is out of date (what the view shows changed);
    // the next drawing samples the curves again.
    void InvalidateCurveCaches();
    // One broadcast each over all items: every locus takes its equations from the engine
    // again; every equation measure (function-equation measures too) its equation in the
    // figure's numbers.
    void UpdateLocusParametric();
    void UpdateRealEquations();
    // The envelopes' drawings are made again by their listeners: only the hidden ones (the
    // draw view's hide-and-show mode starts and ends), or all of them (an in-place edit of
    // a function item begins).
    void InvalidateEnvelopes();
    void InvalidateAllEnvelopes();
    class UpdateLocusParametricVisitor;
    class UpdateRealEquationsVisitor;
    class OnVariableValueChangedVisitor;
    bool Recompute(bool force);
    bool CheckEngine();
    void MarkSymbolicResultsPending();
    bool AreSymbolicResultsPending() const { return symbolicResultsPending_; }
    bool UpdateSymbolicResults(bool force);
    // Builds the exact values the moves of a held drag or the solve of a figure just read
    // left out (the engine places such figures with numbers only); nothing when none are
    // missing.
    void CompleteExactValues();
    // Whether the moves of a held drag leave the exact values to the drag's end (on by
    // default; off, every move builds them, as the tests and benchmarks compare).
    void SetDragExactValuesDeferred(bool on) { dragExactValuesDeferred_ = on; }
    bool HasStaleSymbolicResults();
    bool UpdateSymbolicResult(const std::weak_ptr<ktItem>& item, bool force);
    void RefreshViews();
    // After a variable's value changed (the engine has re-evaluated the figure already):
    // unless updates are held, the real equations, the angle measures' orientation check
    // (a turned line makes the symbolic results pending), the loci, then the symbolic
    // results when the engine's results changed or they are pending. No solve and no
    // view update.
    void OnVariableValueChanged();
    bool GetSymbolicHold() const { return symbolicHold_; }
    void SetSymbolicHold(bool hold) { symbolicHold_ = hold; }
    int GetUpdateHolds() const { return updateHolds_; }
    bool IsLoading() const { return loadDepth_ > 0; }
    // Counts of solves and view updates, for tests and diagnostics.
    int GetSolveCount() const { return solveCount_; }
    int GetViewUpdateCount() const { return viewUpdateCount_; }

    // --- Undoable steps -------------------------------------------------------------
    void BeginCommand(const wxString& name);
    // Ends a step. A step left by an exception (unwinding) stores nothing and restores
    // nothing: the outermost one marks the document as interrupted instead, and the
    // caller that caught the exception reverts it (RevertAfterFailure).
    void EndCommand(bool discard, bool unwinding = false);
    void RestoreCurrentCommand();
    // Whether an exception left a step of the document half done, and the step's name.
    bool HasInterruptedStep() const { return interruptedStep_; }
    const wxString& GetInterruptedStepName() const { return interruptedStepName_; }
    // After an exception was caught: when it left a step half done, or left a step open
    // (one a tool keeps open across events), the document goes back to the last stored
    // state. True when it was restored; false when nothing needed it or nothing could be
    // restored (no history).
    bool RevertAfterFailure();
    // An exception thrown while a hold or a step ended (a solve, a snapshot) cannot leave
    // the destructor that ran it: the document keeps it, the step it happened in counts
    // as interrupted, and the event loop takes it afterwards (null when there is none).
    void KeepFailure(std::exception_ptr failure);
    std::exception_ptr TakeKeptFailure();
    bool StoreCommand(std::unique_ptr<ktDocXmlCommand> command);
    void ClearUndoHistory();
    ktDocXmlCommandProcessor* GetCommandProcessor() { return processor_.get(); }
    bool Undo();
    bool Redo();
    int GetCommandDepth() const { return commandDepth_; }
    void SetRevertOnEnd() { revertOnEnd_ = true; }
    // Rebuilds the document from a command's snapshot; false (and the document as it
    // was) when the snapshot is missing or damaged.
    bool RestoreSnapshot(ktDocXmlCommand& command);
    // Writes the document's snapshot into the command; false when the writer failed.
    bool WriteSnapshot(ktDocXmlCommand& command) const;

    // --- Constraint scopes and their reports ----------------------------------------
    // The number of open constraint scopes.
    int GetConstraintScopeCount() const { return constraintScopes_; }
    // Left by the outermost constraint scope when it ends; released by the next solve.
    const std::shared_ptr<ConstraintReport>& GetPendingReport() const { return pendingReport_; }
    // The pending report of the last solve that failed: it keeps that constraint's step
    // open until the conflict has been resolved and the report is released.
    const std::shared_ptr<ConstraintReport>& GetFailureReport() const { return failureReport_; }
    // Hands the failure report over and forgets it (the step closes when the caller
    // lets go of it).
    std::shared_ptr<ConstraintReport> TakeFailureReport();

    // --- Variable values the figure could not take ----------------------------------
    // A variable change the figure cannot follow is refused: every variable keeps its
    // last solved value and the figure stays as it was. The window tells the user once.
    struct RefusedVariableValue {
        std::wstring name;
        std::wstring refused;  // the value asked for, as the variable shows its values
        std::wstring kept;     // the value it keeps
    };
    bool HasRefusedVariableValues() const { return !refusedVariableValues_.empty(); }
    // Hands the refused values over and forgets them.
    std::vector<RefusedVariableValue> TakeRefusedVariableValues();
    // The sentence that tells the user which values were refused and what the variables
    // keep; empty for none.
    static wxString RefusedVariableValuesText(const std::vector<RefusedVariableValue>& values);

    // --- Constraint values the figure could not take --------------------------------
    // A typed constraint value the figure cannot be solved with is refused: the constraint
    // keeps its old value and every object its place, and no step is stored. The window
    // tells the user once.
    bool HasRefusedConstraintValue() const { return constraintValueToTell_; }
    // The sentence that tells the user of the refusal; the refusal is told then.
    wxString TakeRefusedConstraintValueText();

    // --- Selection and highlighting --------------------------------------------------
    // The document's cache of what is selected; rebuilt from the items' flags when it
    // has been marked out of date.
    SelectionList* GetSelectionList() { return selection_.get(); }
    void MarkSelectionOutOfDate();
    // Selects every item but the axis lines.
    void SelectAll();
    // Deselects and unhighlights every item, tells the item managers, refreshes.
    void DeselectAll();
    // Frame a removal of the selection: every item manager, in list order, hears of the
    // items about to go (with the removal's step, whose discard flag a manager that
    // changes something clears), and afterwards that the removal is over.
    void NotifyItemsRemoving(const ktItemWeakList& items, const std::shared_ptr<ktDocCommandScope>& step);
    void NotifyItemsRemoved();
    // Sets the selected flag of each listed item that is alive (after deselecting
    // everything when asked). The list is not marked out of date: callers refresh.
    void SelectItems(const ktItemWeakList& items, bool selected, bool deselectOthers);
    // The select mode keeps the axis lines out of what it drags: with restore false the
    // axes manager remembers which axis lines are selected and deselects them; with
    // restore true it selects the remembered ones again. Nothing without an axes manager.
    void SyncAxesSelection(bool restore);
    void ClearHighlight();
    void HighlightItems(const ktItemWeakList& items, int highlightKind);
    // Two items selected, exactly one of them a point: the point and the other one.
    bool GetPointAndOtherSelection(ktItemWeakRef& point, ktItemWeakRef& other);

    // Selection queries; each brings the selection list up to date first.
    ktItemWeakList GetSelectedItems();
    int GetSelectionCount();
    bool GetSingleSelection(ktItemWeakRef& item);
    // Also true for one selected line segment or vector: then its two end points.
    bool GetTwoSelections(ktItemWeakRef& first, ktItemWeakRef& second);
    // Also true for two selected items one of which is a segment: its end points take
    // its place.
    bool GetThreeSelections(ktItemWeakRef& first, ktItemWeakRef& second, ktItemWeakRef& third);
    ktSelectionType GetSelectionType();
    bool GetSelectionResultOptions(ktResultOptions& options);
    bool SetSelectionResultOptions(const ktResultOptions& options);
    // Brings the symbolic results of the selected items up to date.
    bool UpdateSelectedSymbolicResults(bool force);

    // --- Hiding, showing, pinning and dragging (edit/doc_item_state.cpp) -------------
    // One step "Hide Item" or "Show Item"; true when the item changed. A request that
    // changes nothing leaves no undo entry.
    bool SetItemHidden(const ktItemWeakRef& item, bool hidden);
    // One step "Pin item" or "Unpin item"; true when the item changed.
    bool ToggleItemPinned(const ktItemWeakRef& item);
    // One step "Drag Selection": moves an infinite line onto the new line, turning
    // about the anchor; true when the engine moved it.
    bool DragLine(const ktItemWeakRef& line, const s_line& newLine, const s_point& anchor);
    // The items hidden by their own Visible setting (not by their kind's default).
    int CountHiddenItems();

    // --- Dragging the selection (edit/doc_drag.cpp) -----------------------------------
    // One step "Drag Selection": the engine moves the selected free geometry by
    // to - from (world) and the figure is re-solved; then each selected item follows with
    // its own drag (world points) and box drag (view points). The axis lines never move.
    void DragSelection(const s_point& from, const s_point& to, const s_point& viewFrom,
                       const s_point& viewTo);
    // One step "Drag Selected Items" that closes a drag (edit/doc_drag_end.cpp): the
    // selected items hear that it ended, each angle item applies or drops the quadrant its
    // arc drag chose, and the symbolic results follow when that changed them.
    void DragSelectedItems();
    class OnDragEndVisitor;
    // The selected item when exactly one is selected; empty otherwise.
    ktItemWeakRef GetSingleSelectedItem();

    // --- Placing a new point (edit/doc_snap_position.cpp) -----------------------------
    // Where a point placed at the position goes, given what the draw view's snap
    // classification found under the pointer (the pick kind is its result code): onto
    // the first object for 1, 3 and 5 (its nearest point), to the intersection of the two
    // objects for 4 when one lies inside the region (the one nearest the position), and
    // the position itself otherwise. Either object may be empty.
    s_point SnapPosition(const s_point& position, const s_region& region, int pickKind,
                         const HBGObject& first, const HBGObject& second) const;

    // --- Services for the function dialog, the views and the reader
    // (edit/doc_action_services.cpp) ---------------------------------------------------
    // The function dialog's change of a function item: its domain from the two number
    // texts (SetCurveParameters with an empty variable text), then, when a function
    // equation binds the function, that equation's value: the vector (first, second) for
    // a parametric curve, the second formula for every other form. True when the domain or
    // the equation changed.
    bool UpdateFunctionDefinition(const ktItemWeakRef& function, const SymScalar& first, const SymScalar& second,
                                  const wxString& startText, const wxString& endText, bool updateViews);
    // The engine takes its variables' values again and re-evaluates what depends on them
    // (its variable-change notice follows). Nothing without an engine.
    void RecomputeEngineValues();
    // The draw view's preview of an incidence between a point and a line or curve: an
    // incidence item over an edge that is not part of the engine's graph, shown along the
    // given line on loci, envelopes and parametric curves. Empty for any other pair, a gone
    // item or one without an engine object.
    std::shared_ptr<ktTempIncidence> MakeTempIncidence(const ktItemWeakRef& first, const ktItemWeakRef& second,
                                                       const s_line& line);

    // --- Equivalence search (edit/equivalence_search.cpp) ----------------------------
    // Runs the search visitor over all items in item-set order, shows the item found
    // when it is hidden (a "Show Item" step nested in the open step) and returns it.
    template <class SearchVisitor>
    ktItemWeakRef FindAndShowEquivalent(SearchVisitor& search) {
        VisitItems(search, false);
        return ShowEquivalent(search.GetResult());
    }
    // Shows the item an equivalence search found when it is hidden (as above) and
    // returns it.
    ktItemWeakRef ShowEquivalent(const ktItemWeakRef& found) {
        SetItemHidden(found, false);
        return found;
    }
    // The searches the add actions run, answered through the item set's relation index:
    // the same result as the search's walk over all items, without visiting every item.
    // The segment or vector item between the two point objects, in either direction.
    ktItemWeakRef FindEquivalentLineSegment(const HBGObject& a, const HBGObject& b);
    // The distance annotation, constraint or measure between the two objects, either way.
    ktItemWeakRef FindEquivalentDistance(const HBGObject& a, const HBGObject& b);
    // The perimeter measure whose first parent's engine object is the shape's object.
    ktItemWeakRef FindEquivalentPerimeter(const HBGObject& shape);
    // The area measure of the shape's object, likewise.
    ktItemWeakRef FindEquivalentArea(const HBGObject& shape);
    // The radius annotation, constraint or measure of the circle object.
    ktItemWeakRef FindEquivalentCircleRadius(const HBGObject& circle);
    // The angle annotation, constraint or measure between lines a and b (either order)
    // whose quadrant, read in the order a, b, is the given one.
    ktItemWeakRef FindEquivalentAngle(const dvAngleQuadrant& quadrant, const HBGObject& a, const HBGObject& b);
    // Another angle item (or this one) already shows the quadrant between the item's two
    // parent lines, read in the item's order: an arc drag onto it is refused.
    bool HasEquivalentAngle(const ktItemWeakRef& angle, const dvAngleQuadrant& quadrant);
    // The label attached to the point item.
    ktItemWeakRef FindLabelForPoint(const ktItemWeakRef& point);
    // The function-equation constraint that binds the function item.
    bool FindConstraintForFunction(const ktItemWeakRef& function, ktItemWeakRef& constraint);

    // --- Adding points, segments and lines (edit/doc_add_points.cpp) ------------------
    // A new point at the position, or the hidden point within the tolerance shown again;
    // every new point comes with its name label. Empty when nothing was made.
    ktItemWeakRef AddPoint(const s_point& position, HBReal tolerance);
    // A new point read from a file: named as written unless another object holds that
    // name already (then from its series, as any new point). With label, also the name
    // label made with it (empty when no point was made), so that the reader need not
    // search for it.
    ktItemWeakRef AddReadPoint(const s_point& position, const std::wstring& name, ktItemWeakRef* label = nullptr);
    // The item (and label) of an engine point that exists already.
    ktItemWeakRef AddPoint(const HBGObject& point);
    // The segment between two point items, or the existing one between them (either way).
    ktItemWeakRef AddLineSegment(const ktItemWeakRef& first, const ktItemWeakRef& second);
    // The item of an engine segment that exists already, drawn below its parents.
    ktItemWeakRef AddLineSegment(const HBGObject& segment, const std::vector<ktItemPtr>& parents);
    // A vector from the first point item to the second, or the segment or vector that
    // joins the two already (in either direction; shown again when hidden). Empty unless
    // both items hold engine points.
    ktItemWeakRef AddVector(const ktItemWeakRef& first, const ktItemWeakRef& second);
    // The circle about the centre point item through the other point item, or the existing
    // one about that centre through that point (shown again when hidden). Empty unless the
    // two items are points with engine objects.
    ktItemWeakRef AddCircle(const ktItemWeakRef& centre, const ktItemWeakRef& point);
    // The ellipse (kind 0) or hyperbola (kind 1) with the first two point items as foci
    // through the third, or the existing one (shown again when hidden). Empty for another
    // kind or items that are not three points (or two points and a segment).
    ktItemWeakRef AddEllipseOrHyperbola(const ktItemWeakRef& first, const ktItemWeakRef& second,
                                        const ktItemWeakRef& third, int kind);
    // The two kinds by name, for the draw view's modes and generators.
    ktItemWeakRef AddEllipse(const ktItemWeakRef& first, const ktItemWeakRef& second, const ktItemWeakRef& third) {
        return AddEllipseOrHyperbola(first, second, third, 0);
    }
    ktItemWeakRef AddHyperbola(const ktItemWeakRef& first, const ktItemWeakRef& second, const ktItemWeakRef& third) {
        return AddEllipseOrHyperbola(first, second, third, 1);
    }
    // The parabola of the focus and the vertex point items, or the existing one.
    ktItemWeakRef AddParabola(const ktItemWeakRef& focus, const ktItemWeakRef& vertex);
    // The conic of the kind by the three objects (a parabola: focus, vertex, the third
    // ignored); empty when there is none.
    ktItemWeakRef FindEquivalentConic(const HBGObject& first, const HBGObject& second, const HBGObject& third,
                                      int kind);
    // An infinite line a x + b y + c = 0 from the numeric line's coefficients.
    ktItemWeakRef AddLineInfinite(const s_line& line, const std::vector<ktItemPtr>& parents);
    // The polygon through the vertex objects in order (entries that are no points are left
    // out); empty when the engine refuses it (fewer than three sides).
    ktItemWeakRef AddPolygon(const std::list<HBGObject>& vertices, const std::vector<ktItemPtr>& parents);
    // One side of a curvilinear polygon: from one point item to another, straight (kind 0),
    // along a curve approximation (1) or along a regular n-gon (2), the curve item.
    struct PolygonEdge {
        ktItemWeakRef from;
        ktItemWeakRef to;
        ktItemWeakRef curve;
        int32_t kind = 0;
    };
    // The curvilinear polygon of the sides in order. A side whose points or curve do not
    // fit is left out; the polygon item is made even when no side could be made.
    ktItemWeakRef AddPolygon(const std::vector<PolygonEdge>& edges, const std::vector<ktItemPtr>& parents);
    // The curvilinear polygon the engine gathers from the selected boundary objects (the
    // caller selects them first), entered with the given parents that are still alive;
    // empty (and no undo entry) when they do not close a loop (edit/doc_add_polygons.cpp).
    ktItemWeakRef AddPolygon(const std::vector<ktItemWeakRef>& parents);

    // --- Regular n-gons (edit/doc_add_ngons.cpp) ----------------------------------------
    // "Add N-gon": the regular n-gon about the centre point item through the vertex point
    // item with the number of sides (an expression may stand for it). Without vertex
    // items the engine makes the other vertices and the sides; with them, entry k of the
    // list becomes vertex k (the first is normally the vertex item itself). The existing
    // n-gon of that centre and vertex is shown and returned instead. Empty unless both
    // items are points with engine objects.
    ktItemWeakRef AddNGon(const ktItemWeakRef& centre, const ktItemWeakRef& vertex, const SymScalar& sides,
                          const std::vector<ktItemWeakRef>& vertices);
    // The n-gon drawn from its centre and one vertex, the engine making the rest.
    ktItemWeakRef AddNGonItem(const ktItemWeakRef& centre, const ktItemWeakRef& vertex, const SymScalar& sides) {
        return AddNGon(centre, vertex, sides, {});
    }
    // The engine n-gon's counters as a document stored them.
    struct NgonCounters {
        int32_t maxIndex = 0;
        int32_t maxVertex = 0;
        bool lastSegmentExists = false;
    };
    // The reader's form: with vertex items and stored counters the engine n-gon is rebuilt
    // as stored (no vertices or sides are made) before the vertices are bound.
    ktItemWeakRef AddNGon(const ktItemWeakRef& centre, const ktItemWeakRef& vertex, const SymScalar& sides,
                          const std::vector<ktItemWeakRef>& vertices, const NgonCounters* stored);
    // "Set N-gon Value": a new number of sides (a scalar); the engine adds or removes
    // vertices and sides at once. An unchanged or refused value leaves no undo entry.
    void SetNGonValue(const ktItemWeakRef& ngon, const SymExpression& value, bool updateViews);
    // The n-gon lets go of its selected vertex points: the engine removes every edge that
    // ties such a point to the n-gon. Nothing for an item that is no n-gon.
    void DetachSelectedPoints(const ktItemWeakRef& collection);
    // Deletes the selected items through the delete action, after an n-gon has let go of
    // its selected vertex points.
    void DeleteCollectionSelection(const ktItemWeakRef& collection);
    // The n-gon's point and segment items, taken again from its engine object.
    void RefreshNgonParts(const ktItemWeakRef& ngon);

    // --- Curve approximations (edit/doc_add_curve_approximations.cpp) ----------------------
    // "Add Curve Approximation": count pieces along the curve from the parameter value
    // start to end. An end without a point gets a new point on the curve there; the engine
    // makes the samples between (brought to the front) and the pieces. Always a new item;
    // empty without a curve that has an engine object.
    ktItemWeakRef AddCurveApproximation(const ktItemWeakRef& curve, HBReal startValue, HBReal endValue,
                                        const SymScalar& count, const ktItemWeakRef& startPoint,
                                        const ktItemWeakRef& endPoint);
    // The engine chain's counters as a document stored them.
    struct CurveApproximationCounters {
        bool closed = false;
        int32_t maxIndex = 0;
        int32_t maxVertex = 0;
        bool indeterminateSegment = false;
    };
    // The reader's form: the chain rebuilt as stored (no samples are made), then entry k of
    // the list bound as sample k, the last entry of an open chain as its end sample (-1).
    // Entries without a point leave their number unbound.
    ktItemWeakRef AddCurveApproximation(const ktItemWeakRef& curve, const SymScalar& count,
                                        const std::vector<ktItemWeakRef>& points,
                                        const CurveApproximationCounters& stored);
    // "Set Curve Approximation Value": a new number of pieces (a scalar); the engine adds or
    // removes samples and pieces at once. An unchanged or refused value leaves no entry.
    void SetCurveApproximationValue(const ktItemWeakRef& approximation, const SymExpression& value,
                                    bool updateViews);
    // The chain's sample and piece items, taken again from its engine object.
    void RefreshCurveApproximationParts(const ktItemWeakRef& approximation);
    // A point placed by a drawing tool on what lay under the pointer (either object may
    // be empty): AddPoint at the position, then incidences with the items of the objects.
    // Two line-like objects or circles meet in a point: parallel lines keep one incidence,
    // and a new point that duplicates an existing one is removed again at once (the
    // result is then expired). Nothing is stored of its own: the tool's step records it
    // (edit/doc_add_point_on_objects.cpp).
    ktItemWeakRef AddPointOnObjects(const s_point& position, HBReal tolerance, const HBGObject& first,
                                    const HBGObject& second);
    // The axis line of the kind (0 horizontal, 1 vertical), held in place by its equation;
    // the existing one when there is one. No undo step, and the modified flag stays as it
    // was: axes belong to the view of a figure, not to the figure.
    ktItemWeakRef AddLineAxis(const s_line& line, int axisKind);
    ktItemWeakRef AddHorizontalAxis();
    ktItemWeakRef AddVerticalAxis();
    void AddAxes();

    // --- Adding curves drawn along other curves (edit/doc_add_curves.cpp) ---------------
    // A new arc of the curve item between two of its points. An empty end gets a new point
    // on the curve at its parameter value (stored into the caller's reference); both ends
    // are made to lie on the curve. Empty unless the curve item has an engine object.
    ktItemWeakRef AddArc(const ktItemWeakRef& curve, HBReal startValue, HBReal endValue, ktItemWeakRef& point1,
                         ktItemWeakRef& point2);
    // Takes back the points and incidences an add made before the engine refused it: the
    // engine deletes each object with what rests on it, and the items follow.
    void RemoveItemsMadeForRefusedAdd(const ktItemWeakList& items);
    // The locus a point traces, or the envelope of a line, while the variable runs from
    // start to end (the ends need not be ordered); for a circle, both branches of its
    // envelope (the second is returned). An equivalent existing locus is shown and
    // returned instead. Empty for an item that can trace nothing.
    ktItemWeakRef AddLocus(const ktItemWeakRef& traced, const SymScalar& parameter, HBReal start, HBReal end);
    // One branch of a circle's envelope: side 0 positive, 1 negative; -1 is the form above.
    ktItemWeakRef AddLocus(const ktItemWeakRef& traced, const SymScalar& parameter, HBReal start, HBReal end,
                           int side);
    // Whether a locus add also makes its range the variable's slider range.
    enum class LocusRange { kKeep, kSetVariableRange };
    // The first form; with kSetVariableRange a new locus of a point or line also gives
    // the document's variable of the parameter the slider range from the smaller to the
    // larger end (start wins a tie) and hands it to the engine. The circle form and an
    // equivalent locus found leave the variable as it is.
    ktItemWeakRef AddLocus(const ktItemWeakRef& traced, const SymScalar& parameter, HBReal start, HBReal end,
                           LocusRange range);
    // One branch (0 or 1) of a circle's envelope (edit/doc_add_loci.cpp). An equivalent
    // existing branch is shown and returned; with the update flag it also takes the new
    // variable and range. Empty for branch -1 or an item that is no circle.
    ktItemWeakRef AddLocusBranch(const ktItemWeakRef& traced, const SymScalar& parameter, int branch, HBReal start,
                                 HBReal end, bool update);
    // An equivalent locus found by an add takes the add's variable and range (one "Set
    // Curve Parameters" step) and is returned.
    ktItemWeakRef UpdateEquivalentLocus(const ktItemWeakRef& locus, const SymScalar& parameter, HBReal start,
                                        HBReal end);
    // The equation of a line, circle or conic item in the form (0 parametric, 1 implicit),
    // measured as the measure adds below take their arguments; the line-equation style
    // is the one the measure was last evaluated in (1 slope-intercept, 0 homogeneous).
    // Empty for any other item.
    ktItemWeakRef AddEquationMeasure(const ktItemWeakRef& curve, int form, int valueMode,
                                     const ktValuePtr* initialValue, const ktResultOptions* options, int lineStyle,
                                     bool stale);
    // The trace of the items while the variable runs from start to end in the number of
    // steps; an envelope over the same variable and the same items is shown and returned
    // instead.
    ktItemWeakRef AddTrace(const ktItemWeakList& items, const SymScalar& parameter, HBReal start, HBReal end,
                           HBReal steps);

    // --- Adding function curves (edit/doc_add_functions.cpp) ----------------------------
    // What "Add Function" makes a curve from: a graph y = first(variable), a polar curve
    // r = first(variable), or a parametric curve (first, second) of the variable, over the
    // domain [start, end] (equal ends: a graph is not restricted).
    struct FunctionDefinition {
        static constexpr int kGraph = 0;
        static constexpr int kPolar = 1;
        static constexpr int kParametric = 2;
        int kind = kGraph;
        SymScalar variable;
        SymScalar first;
        SymScalar second;
        HBReal start{0.0};
        HBReal end{0.0};
    };
    // "Add Function": the curve's engine object and item (a polar curve reads its angle in
    // the document's angle mode). Empty for an unknown kind or when the engine refuses.
    ktItemWeakRef AddFunction(const FunctionDefinition& definition);

    // A text box over the box rectangle with an empty text (edit/doc_add_text.cpp): entered
    // alone into the item set, the document marked modified. No step of its own: the text
    // mode opens "Add Text", the file reader runs inside "Load File". There is no
    // equivalence search: every call makes a new box. Empty without an item set.
    ktItemWeakRef AddText(const ktBoxRect& box);

    // --- Curve parameters (edit/doc_curve_parameters.cpp) --------------------------------
    // Each returns whether it changed the curve; the views flag asks for a view update.
    // "Set Curve T": a locus traces over the variable the text names (a bare name); other
    // curves, and a text naming the variable it has, change nothing.
    bool SetCurveT(const ktItemWeakRef& item, const wxString& variableText, bool updateViews);
    // "Set Curve Start" / "Set Curve End": one end of a curve's range from a number text (an
    // empty text is 0 for a function graph and changes nothing for other curves). Only the
    // item changes: the engine takes the range through SetCurveParameters.
    bool SetCurveStart(const ktItemWeakRef& item, const wxString& numberText, bool updateViews);
    bool SetCurveEnd(const ktItemWeakRef& item, const wxString& numberText, bool updateViews);
    // "Set Curve Parameters": the three above as one step; when any changed, the engine
    // curve and its transformed images take the range, the variable's slider spans it
    // (and goes to the engine), and the curve caches are refreshed.
    bool SetCurveParameters(const ktItemWeakRef& item, const wxString& variableText, const wxString& startText,
                            const wxString& endText, bool updateViews);

    // --- Adding measures (edit/doc_add_measures.cpp) -----------------------------------
    // Every measure add takes, behind the measured items: the value mode (0 symbolic,
    // 1 numeric), a value known already (null: none; given, it is the complete result at
    // once), the result options (null: the current defaults) and the stale mark (set: the
    // value is evaluated again at the next update even with a known value). The result is
    // the equivalent item found (shown again when hidden) or the new measure; empty when
    // the items do not fit.
    // The distance of two points, a point and a line, or two lines.
    ktItemWeakRef AddDistanceMeasure(const ktItemWeakRef& first, const ktItemWeakRef& second, int valueMode,
                                     const ktValuePtr* initialValue, const ktResultOptions* options,
                                     bool stale);
    // The angle between two line items that the quadrant names; the item keeps the lines
    // in the order given.
    ktItemWeakRef AddAngleMeasure(const dvAngleQuadrant& quadrant, const ktItemWeakRef& first,
                                  const ktItemWeakRef& second, int valueMode, const ktValuePtr* initialValue,
                                  const ktResultOptions* options, bool stale);
    // The radius of a circle item.
    ktItemWeakRef AddCircleRadiusMeasure(const ktItemWeakRef& circle, int valueMode, const ktValuePtr* initialValue,
                                         const ktResultOptions* options, bool stale);
    // The area of a polygon, a circle or a regular n-gon item.
    ktItemWeakRef AddAreaMeasure(const ktItemWeakRef& shape, int valueMode, const ktValuePtr* initialValue,
                                 const ktResultOptions* options, bool stale);
    // The perimeter of a polygon, a circle or a regular n-gon item.
    ktItemWeakRef AddPerimeterMeasure(const ktItemWeakRef& shape, int valueMode, const ktValuePtr* initialValue,
                                      const ktResultOptions* options, bool stale);

    // --- Adding constraints (edit/doc_add_constraints.cpp) -----------------------------
    // Each makes an engine constraint in one constraint scope (a step and a hold; the
    // solve that ends the hold may fail and keep the step open with a failure report).
    // The result is the equivalent item found (shown again when hidden; a measure or an
    // annotation of the same quantity counts) or the new constraint; empty when the items
    // or the value do not fit or the engine refused.
    // The distance of two points, a point and a line, or two lines; a scalar value.
    ktItemWeakRef AddDistanceConstraint(const ktItemWeakRef& first, const ktItemWeakRef& second,
                                        const ktValuePtr& value);
    // The radius of a circle item; a scalar value.
    ktItemWeakRef AddCircleRadiusConstraint(const ktItemWeakRef& circle, const ktValuePtr& value);
    // The angle of the quadrant between two line items; the value is marked as an angle
    // and must be a scalar.
    ktItemWeakRef AddAngleConstraint(const dvAngleQuadrant& quadrant, const ktItemWeakRef& first,
                                     const ktItemWeakRef& second, const ktValuePtr& value);
    // A point on a line or curve, in the order the caller gives.
    ktItemWeakRef AddIncidence(const ktItemWeakRef& first, const ktItemWeakRef& second);
    // The bisector line of the quadrant's angle between two lines.
    ktItemWeakRef AddAngleBisectorConstraint(const ktItemWeakRef& first, const ktItemWeakRef& second,
                                             const ktItemWeakRef& bisector, const dvAngleQuadrant& quadrant);
    // The angle bisector constraint of the lines a and b (either order) for the quadrant or
    // its opposite, bisected by c (any bisector when c is empty).
    ktItemWeakRef FindEquivalentAngleBisectorConstraint(const HBGObject& a, const HBGObject& b,
                                                        const dvAngleQuadrant& quadrant, const HBGObject& c);
    // A right angle between two lines ("Add Perpendicular Constraint").
    ktItemWeakRef AddPerpendicularConstraint(const ktItemWeakRef& first, const ktItemWeakRef& second);
    // Line held as the perpendicular bisector of two points.
    ktItemWeakRef AddPerpendicularBisectorConstraint(const ktItemWeakRef& first, const ktItemWeakRef& second,
                                                     const ktItemWeakRef& line);
    // In degree mode a value that is a plain variable ranges over 0 to 360 (the engine
    // still receives radians); nothing in radian mode.
    void PrepareAngleValue(const SymScalar& value);

    // --- Adding annotations (edit/doc_add_annotations.cpp) ---------------------------
    // Each marks items without constraining them, in one constraint scope; the result is
    // the equivalent item found (any form of the same quantity) or the new annotation;
    // empty when the items do not fit.
    ktItemWeakRef AddDistanceAnnotation(const ktItemWeakRef& first, const ktItemWeakRef& second,
                                        const MUIRef& notation);
    ktItemWeakRef AddAngleAnnotation(const dvAngleQuadrant& quadrant, const ktItemWeakRef& first,
                                     const ktItemWeakRef& second, const MUIRef& notation);
    // An angle annotation drawn as a congruence mark: without arrowheads.
    ktItemWeakRef AddAngleCongruenceAnnotation(const dvAngleQuadrant& quadrant, const ktItemWeakRef& first,
                                               const ktItemWeakRef& second, const MUIRef& notation);
    ktItemWeakRef AddCircleRadiusAnnotation(const ktItemWeakRef& circle, const MUIRef& notation);
    // The right-angle mark of two lines.
    ktItemWeakRef AddPerpendicularAnnotation(const ktItemWeakRef& first, const ktItemWeakRef& second);

    // --- Coordinates, directions and vector coefficients (edit/doc_add_coordinate_items.cpp)
    // The measures take the trailing arguments of the measure adds above; the constraints
    // and annotations run in one constraint scope as the ones above. Each returns the
    // equivalent item found (shown again when hidden) or the new one; empty when the items
    // or the value do not fit or the engine refused.
    // The coordinates of a point item.
    ktItemWeakRef AddCoordinateMeasure(const ktItemWeakRef& point, int valueMode, const ktValuePtr* initialValue,
                                       const ktResultOptions* options, bool stale);
    // The direction angle (direction true) or the slope of a straight item.
    ktItemWeakRef AddDirectionMeasure(const ktItemWeakRef& line, bool direction, int valueMode,
                                      const ktValuePtr* initialValue, const ktResultOptions* options, bool stale);
    // The components of a vector item.
    ktItemWeakRef AddCoefficientMeasure(const ktItemWeakRef& vector, int valueMode, const ktValuePtr* initialValue,
                                        const ktResultOptions* options, bool stale);
    // A point held at a value with two components (a point or vector).
    ktItemWeakRef AddCoordinateConstraint(const ktItemWeakRef& point, const ktValuePtr& value);
    // A vector item's components held at a value with two components.
    ktItemWeakRef AddCoefficientConstraint(const ktItemWeakRef& vector, const ktValuePtr& value);
    // "Add Point Proportionality": the point item (a ktPoint) held at the proportion of the
    // value's scalar along the path item (a segment between its ends, or any path a point
    // can move on). Empty when the value has no scalar, the point is no ktPoint or the
    // engine refuses; an existing constraint of the same point and path is returned.
    ktItemWeakRef AddPointProportionality(const ktItemWeakRef& path, const ktItemWeakRef& point,
                                          const ktValuePtr& value);
    // A line's direction angle (flag 1) or slope (flag 0) held at a scalar value; the value
    // is marked as an angle exactly for a direction.
    ktItemWeakRef AddDirectionConstraint(const ktItemWeakRef& line, int directionFlag, const ktValuePtr& value);
    ktItemWeakRef AddCoordinateAnnotation(const ktItemWeakRef& point, const MUIRef& notation);
    // A vector, a segment or an infinite line.
    ktItemWeakRef AddCoefficientAnnotation(const ktItemWeakRef& item, const MUIRef& notation);
    ktItemWeakRef AddDirectionAnnotation(const ktItemWeakRef& line, bool direction, const MUIRef& notation);
    // The coordinate, direction and coefficient items of the object, answered through the
    // item set's index of items by their parents' objects.
    ktItemWeakRef FindEquivalentCoordinate(const HBGObject& point);
    ktItemWeakRef FindEquivalentDirection(const HBGObject& line);
    ktItemWeakRef FindEquivalentCoefficient(const HBGObject& vector);
    // --- Arc lengths, equations and midpoints (edit/doc_add_arc_lengths.cpp,
    // edit/doc_add_equations.cpp) ------------------------------------------------------
    // The length of an arc item, as the measure adds above take their arguments; an
    // arc-length annotation or measure of the same arc is returned instead. Empty unless
    // the item is an arc with an engine object.
    ktItemWeakRef AddArcDistanceMeasure(const ktItemWeakRef& arc, int valueMode, const ktValuePtr* initialValue,
                                        const ktResultOptions* options, bool stale);
    // The labelled length of an arc item, recorded as "Add Arc Distance Measure". It takes
    // no hold of its own: the figure is solved when the caller's hold ends or at the next
    // solve.
    ktItemWeakRef AddArcDistanceAnnotation(const ktItemWeakRef& arc, const MUIRef& notation);
    // The implicit equation (type 1; any other type makes nothing) of a line, circle or
    // conic item, fixed by the engine's equation of that curve; the value's first form
    // must be one scalar. An equation constraint or measure of the same curve and type is
    // returned instead.
    ktItemWeakRef AddEquationConstraint(const ktItemWeakRef& curve, int type, const ktValuePtr& value);
    // The defining equation of a function item: type 0 y = f(x) and 1 r = f(t) take a
    // scalar, 2 the vector (x(t), y(t)). The engine receives the value as given; the item
    // keeps it with the curve's variable capitalised (x to X, t to T), and so does the
    // caller's handle, which is replaced by the substituted value.
    ktItemWeakRef AddFunctionEquationConstraint(const ktItemWeakRef& function, ktValuePtr& value, int type);
    // The third point held at the middle of the first two ("Add Midpoint Constraint"); the
    // midpoint constraint of the same ends (either order) and midpoint is returned instead.
    ktItemWeakRef AddMidpointConstraint(const ktItemWeakRef& first, const ktItemWeakRef& second,
                                        const ktItemWeakRef& midpoint);

    // --- Intersections and constructions (edit/doc_intersections.cpp,
    // edit/doc_constructions.cpp, edit/doc_add_midpoints.cpp) --------------------------
    // "Add Intersection": the crossings of two circles, a circle and a line, a central
    // conic and a line, or two lines (in either order) that the figure lacks, each a new
    // point incident to both items; the last point added is returned. Any other pair,
    // curves that do not meet (parallel lines among them) and a pair whose crossings all
    // exist add nothing, leave no undo entry and tell the user why.
    ktItemWeakRef AddIntersection(const ktItemWeakRef& first, const ktItemWeakRef& second);
    // The routines behind it, for the item classes of the pair; item1 and item2 are the
    // items as the user gave them (each new point is made incident to both).
    ktItemWeakRef IntersectCircles(const ktCircle& first, const ktCircle& second, const ktItemWeakRef& item1,
                                   const ktItemWeakRef& item2);
    ktItemWeakRef IntersectCircleLine(const ktCircle& circle, const ktLine& line, const ktItemWeakRef& item1,
                                      const ktItemWeakRef& item2);
    ktItemWeakRef IntersectConicLine(const ktConic& conic, const ktLine& line, const ktItemWeakRef& item1,
                                     const ktItemWeakRef& item2);
    ktItemWeakRef IntersectLines(const ktLine& first, const ktLine& second, const ktItemWeakRef& item1,
                                 const ktItemWeakRef& item2);
    // Adds what is missing of the two candidate crossings of item1 and item2: both when
    // no point lies on both items yet; with one such point, the candidate farther from it
    // (the first on a tie); nothing with two or more. Candidates that coincide are one
    // crossing. The last point added, or empty.
    ktItemWeakRef AddIntersectionPoints(const s_point& firstCandidate, const s_point& secondCandidate,
                                        const ktItemWeakRef& item1, const ktItemWeakRef& item2);
    // Whether the two objects can have another common point: fewer points lie on both
    // than the pair can share (1 for two line-like objects, 2 when a circle is involved or
    // for a central conic with a line-like object, 0 for every other pair).
    bool CanAddIntersection(const HBGObject& first, const HBGObject& second);
    // "Add Perpendicular Line": the line through the point item perpendicular to the line
    // item, with the point incident to it; the perpendicular constraint is returned. Empty
    // (and no line left behind) for items of other kinds or a refused constraint.
    ktItemWeakRef AddPerpendicularLine(const ktItemWeakRef& line, const ktItemWeakRef& point);
    // "Add Angle Bisector": the bisector line of the quadrant's angle between two line
    // items; the angle-bisector constraint is returned. Parallel lines have no angle to
    // bisect: nothing is made and the user is told.
    ktItemWeakRef AddAngleBisector(const ktItemWeakRef& first, const ktItemWeakRef& second,
                                   const dvAngleQuadrant& quadrant);
    // "Add Midpoint": a new point held at the middle of two points; the midpoint
    // constraint is returned. One point given twice has no midpoint of its own: refused
    // with a message.
    ktItemWeakRef AddMidpoint(const ktItemWeakRef& first, const ktItemWeakRef& second);
    // "Add Perpendicular Bisector": a new line held as the perpendicular bisector of two
    // points; the constraint is returned. Coincident points are refused with a message.
    ktItemWeakRef AddPerpendicularBisector(const ktItemWeakRef& first, const ktItemWeakRef& second);
    // "Add Parallel Line": the line through the point item parallel to the line item, the
    // point incident to it and the two lines tied parallel; the new line is returned.
    ktItemWeakRef AddParallelLine(const ktItemWeakRef& line, const ktItemWeakRef& point);
    // The point item inside the region nearest its middle; empty when none lies inside.
    ktItemWeakRef FindPointInRegion(const s_region& region);
    // "Add Trace" with the range flag: with kSetVariableRange a new envelope also gives
    // the document's variable of the parameter the slider range from the smaller to the
    // larger end (start wins a tie), in the same step; an equivalent envelope found is
    // returned and leaves the variable as it is.
    ktItemWeakRef AddTrace(const ktItemWeakList& items, const SymScalar& parameter, HBReal start, HBReal end,
                           HBReal steps, LocusRange range);
    // The trace of the current selection; empty when nothing is selected.
    ktItemWeakRef AddTraceOfSelection(const SymScalar& parameter, HBReal start, HBReal end, HBReal steps,
                                      LocusRange range);
    // --- Tangencies, tangents and proportional points (edit/doc_add_tangency.cpp) -------
    // "Add Tangency": a line and a curve, or two circles, held touching. With a curve the
    // engine's tangent relation needs a point of tangency: the given point item, or a new
    // point where the curve was picked (its anchor). The tangency of the same two objects
    // (either order) is shown and returned instead. The item keeps the given point only.
    ktItemWeakRef AddTangency(const ktItemWeakRef& first, const ktItemWeakRef& second, const ktItemWeakRef& point);
    // "Add Tangent to Curve": a new infinite line through the point (a new point on the
    // curve where it was picked when the item is no point), held tangent to the circle,
    // conic or curve; one step. Returns the line; empty, with no step, when
    // GetTangentRefusal has a reason.
    ktItemWeakRef AddTangentToCurve(const ktItemWeakRef& curve, const ktItemWeakRef& point);
    // Why no tangent to the curve item can pass through the point item (a point inside a
    // circle or conic, an item that is no curve); empty when the tangent can be made.
    wxString GetTangentRefusal(const ktItemWeakRef& curve, const ktItemWeakRef& point) const;

    // --- Constraint sets (edit/doc_constraint_sets.cpp) --------------------------------
    // "Add Parallel Constraint": the parallel manager ties the two lines (into a set that
    // holds one of them, by merging two sets, or as a new set); the result is the set, or
    // empty when the lines are tied already or do not fit. The flag asks the manager to
    // renumber the sets first.
    ktItemWeakRef AddParallelConstraint(const ktItemWeakRef& first, const ktItemWeakRef& second, bool renumberFirst);
    // Three lines: the first tied to the second, then the second to the third, in one
    // step; the result is the first tie's set when it was made, else the second's.
    ktItemWeakRef AddParallelConstraint(const ktItemWeakRef& first, const ktItemWeakRef& second,
                                        const ktItemWeakRef& third, bool renumberFirst);
    // The parallel marks of one line; an existing mark or parallel set of the line is
    // returned instead.
    ktItemWeakRef AddParallelAnnotation(const ktItemWeakRef& line);
    // The parallel annotation or set of the line object; empty when there is none.
    ktItemWeakRef FindEquivalentParallel(const HBGObject& line);
    // The document's manager of parallel sets; null when it has none.
    class ktParallelConstraintManager* GetParallelManager() const;
    // "Add Congruence Constraint": the same for segments held equally long.
    ktItemWeakRef AddCongruenceConstraint(const ktItemWeakRef& first, const ktItemWeakRef& second, bool renumberFirst);
    // Three segments, as the three-line parallel form.
    ktItemWeakRef AddCongruenceConstraint(const ktItemWeakRef& first, const ktItemWeakRef& second,
                                          const ktItemWeakRef& third, bool renumberFirst);
    // The tic marks of one segment; an existing mark or congruence set of it is returned.
    ktItemWeakRef AddCongruenceAnnotation(const ktItemWeakRef& segment);
    ktItemWeakRef FindEquivalentCongruence(const HBGObject& segment);
    class ktCongruenceConstraintManager* GetCongruenceManager() const;
    // "Remove Items": the selection goes, with what rests on it; the managers keep axes,
    // permanent items and whole sets out of it and rebuild the sets a removed line leaves.
    void DeleteSelectedItems();

    // --- Setting values (edit/doc_set_values.cpp) --------------------------------------
    // "Set Angle Constraint Value": a new value (empty: keep the value) and quadrant for an
    // angle constraint, by replacing its engine angle. Refused when another angle item
    // between the same lines has the quadrant already. True when the constraint changed.
    bool SetAngleConstraintValue(const ktItemWeakRef& item, const SymExpression& value,
                                 const dvAngleQuadrant& quadrant, bool updateViews);
    // "Set Distance Constraint Value", "Set Circle Radius Constraint Value", "Set Point
    // Proportional Value": a scalar value for the constraint, by replacing its engine object
    // on the same defining objects. A value whose 15-digit text equals the current one, a
    // value of another kind or an item without its engine object changes nothing and
    // leaves no undo entry; a replacement the engine refuses, or a value the figure cannot
    // be solved with (ReplaceConstraintObject), puts the old object back, so the figure
    // and the history stay as they were. True when the constraint changed.
    bool SetDistanceConstraintValue(const ktItemWeakRef& item, const SymExpression& value, bool updateViews);
    bool SetCircleRadiusConstraintValue(const ktItemWeakRef& item, const SymExpression& value, bool updateViews);
    bool SetPointProportionalValue(const ktItemWeakRef& item, const SymExpression& value, bool updateViews);
    // "Set Direction Constraint Value": a scalar for a direction constraint; one made as a
    // slope stays a slope, any other takes the value as an angle in radians.
    bool SetDirectionConstraintValue(const ktItemWeakRef& item, const SymExpression& value, bool updateViews);
    // "Set Coordinate Constraint Value" and "Set Coefficient Value": a point or vector value
    // for a coordinate or vector-coefficient constraint; changed when either component's
    // text differs. Any other value changes nothing.
    bool SetCoordinateConstraintValue(const ktItemWeakRef& item, const SymExpression& value, bool updateViews);
    bool SetCoefficientValue(const ktItemWeakRef& item, const SymExpression& value, bool updateViews);
    // "Set Equation Constraint Value": a new implicit equation of the constrained line,
    // circle or conic, which the engine must accept as an equation of that kind of curve.
    bool SetEquationConstraintValue(const ktItemWeakRef& item, const SymExpression& value, bool updateViews);
    // "Set Function Equation Constraint Value" (edit/doc_set_function_equation.cpp): a new
    // formula for the curve a function-equation constraint defines; form is the curve's
    // function kind (ktFunction: 2 parametric, which takes a vector or point of the two
    // coordinate formulas; the others a scalar). The formula's variables become the
    // engine's, its curve variable the equation's own. A formula of the same 15-digit
    // text, a value of the wrong kind or an engine refusal changes nothing and leaves no
    // undo entry. True when the constraint changed.
    bool SetFunctionEquationConstraintValue(const ktItemWeakRef& item, const SymExpression& value, int form,
                                            bool updateViews);
    // "Set Transform Value": a new angle (radians) or factor for a rotation or dilation,
    // stored in the engine's transform, which then solves. One undo step that marks the
    // document modified, when the 15-digit text changed; nothing otherwise.
    bool SetTransformValue(const ktItemWeakRef& item, const SymExpression& value, bool updateViews);
    // Only the quadrant of an angle constraint (its value stays).
    bool SetAngleConstraintQuadrant(const ktItemWeakRef& item, const dvAngleQuadrant& quadrant, bool updateViews);

    // --- Typed values and texts (edit/doc_set_item_value.cpp) -------------------------
    // Routes a typed value to the setter of the item's kind. Refused (false) for an empty
    // value, a gone item, a constraint value that names a measurement or an expression, a
    // constraint value the figure cannot be drawn with (HasRefusedConstraintValue), and an
    // item kind that takes no value. The flag asks for a view update afterwards.
    bool SetItemValue(const ktItemWeakRef& item, const ktValuePtr& value, bool updateViews);
    // Whether the value refers to the output name of a measurement (expressions refuse such
    // values; edit/doc_set_item_value.cpp).
    bool NamesMeasurement(const ktValuePtr& value);
    // A label's text renames the labelled object; any other item's text is read as a value
    // in the document's angle mode and handed to SetItemValue.
    bool SetItemText(const ktItemWeakRef& item, const wxString& text, bool updateViews);
    // "Set Annotation": the notation an annotation or expression item shows. False for a
    // gone item, an item that shows no notation, empty notation, or notation of the same
    // text.
    bool SetItemAnnotation(const ktItemWeakRef& item, const MUIRef& notation, bool updateViews);
    // "Set Output Name": the name a measurement's result is shown under. False for a gone
    // item, an item without an output name, or the name it has already.
    bool SetItemOutputName(const ktItemWeakRef& item, const wxString& name, bool updateViews);
    class SetItemValueVisitor;
    class SetItemTextVisitor;
    class SetItemAnnotationVisitor;
    // What the draw view says when a generator made nothing: "No error", "Object not
    // found", "Over constrained", "Wrong object type"; empty for any other code.
    static wxString OutcomeText(int code);

    // --- The selection and hidden items (edit/doc_selection_actions.cpp) ---------------
    // "Show Hidden Items": every item hidden by its own setting follows its kind's default
    // again (axis lines are left alone); true when any item changed.
    bool ShowHiddenItems();
    // Hides or shows the axis lines without an undo entry and without touching the
    // modified flag: the axes belong to the view of a figure.
    void HideAxes(bool hidden);
    // "Hide Selected Items" / "Show Selected Items", then nothing stays selected; true when
    // any item changed.
    bool SetSelectedItemsHidden(bool hidden);
    // A copy of the selection; false when it is empty.
    bool CopySelectedItems(ktItemWeakList& items);
    // The engine objects behind the selection (outputs emptied first): one selected item;
    // two (as GetTwoSelections); a point and another item (the point's first); three (as
    // GetThreeSelections). False unless the items and their objects exist.
    bool GetSelectedEngineObject(HBGObject& object);
    bool GetTwoSelectedEngineObjects(HBGObject& first, HBGObject& second);
    bool GetPointAndOtherEngineObjects(HBGObject& point, HBGObject& other);
    bool GetThreeSelectedEngineObjects(HBGObject& first, HBGObject& second, HBGObject& third);
    // The size measure of the single selected item's result value; found tells whether
    // there was such an item.
    int GetSelectedResultSize(bool& found);
    // The size measures of the selected items' results, in selection order.
    std::vector<int> GetSelectedResultSizes();
    // Steps the result-size level so that every selected result no longer fits (down) or
    // fits (up): the Properties dialog sets several results at once. True when there was
    // such a result.
    bool StepResultSizeLevel(bool down);

    // --- Converting measures between symbolic and real (edit/doc_convert_measurement.cpp)
    // "Convert to Symbolic" / "Convert to Real": the measure is replaced by one of the same
    // kind on the same items in the other value mode, keeping its output name, options,
    // display properties and label placement; only the measure leaves the document (the
    // rest of the selection stays). Expressions are evaluated again in the same step.
    // True when a conversion ran.
    bool ConvertMeasurement(const ktItemWeakRef& measure);
    class ConvertMeasurementVisitor;

    // --- Converting constraints, measures and annotations (edit/doc_convert_forms.cpp) --
    // Each removes the old item (and what rests on it) and adds the equivalent item of the
    // other form in one step; false (nothing changed, no step) when the item is gone or
    // does not fit. The new item takes over the old one's display properties (annotations:
    // its label placement).
    bool CanConvertConstraintToAnnotation(const ktItemWeakRef& item);
    bool ConvertConstraintToAnnotation(const ktItemWeakRef& item);
    // The new measurement is numeric and asks for the name of the constraint's value.
    bool ConvertConstraintToMeasurement(const ktItemWeakRef& item);
    // A symbolic measure with a result becomes a constraint valued by fresh variables.
    bool ConvertMeasurementToConstraint(const ktItemWeakRef& item);
    // "Relax item": the item goes; a value constraint leaves a numeric measurement of the
    // same quantity.
    void RelaxItem(const ktItemWeakRef& item);
    // Relaxes every listed item in one "Relax item" step (emptied afterwards).
    void RelaxItems(ktItemWeakList items);
    class AddEquivalentAnnotationVisitor;
    class AddEquivalentMeasurementVisitor;
    class AddEquivalentConstraintVisitor;

    // --- Equation templates (edit/doc_equation_template.cpp) ---------------------------
    // The general equation of the curve kind (1 circle, 2 line, 3 conic) in X and Y with
    // coefficients the engine names as a group: X² + Y² + d·X + e·Y + f = 0;
    // Y = m·X + b or A·X + B·Y + C = 0 (by the default line-equation style of the
    // calculation output); a·X² + 2c·X·Y + b·Y² + 2d·X + 2e·Y + f = 0 starting as the unit
    // circle. The integer 0 for any other kind.
    SymScalar MakeEquationTemplate(int curveKind);

    // --- Files -----------------------------------------------------------------------
    bool OnOpenDocument(const wxString& path);
    // Refuses a file marked read-only (WasRefusedAsReadOnly) unless replaceReadOnly: the
    // window asks the user first. A replaced file keeps its permissions.
    bool OnSaveDocument(const wxString& path, bool replaceReadOnly = false);
    bool WasRefusedAsReadOnly() const { return refusedReadOnly_; }
    static bool IsReadOnlyFile(const wxString& path);
    // Plain XML for names whose extension is "xml" in any case; compressed otherwise.
    static bool IsCompressedFileName(const wxString& name);
    const wxString& GetFilename() const { return fileName_; }
    void SetFilename(const wxString& name, bool notifyViews);
    // What a document without a file is called ("unnamed", "unnamed 2", ...): the
    // document manager tells new documents apart by it.
    const wxString& GetTitle() const { return title_; }
    void SetTitle(const wxString& title) { title_ = title; }
    // The name a user knows the document by: its file's name, else its title, else
    // "unnamed".
    wxString GetUserReadableName() const;
    bool IsModified() const { return modified_; }
    // A change marks the document modified, and so counts as a new generation.
    void Modify(bool modified) {
        modified_ = modified;
        if (modified) RaiseGeneration();
    }
    // The figure's generation: raised by everything that can move, add, remove, show,
    // hide or restyle an item, so that what the views derive from the whole figure (its
    // extent) can be kept while it stays the same. Every such change ends in the views'
    // update (UpdateAllViews, or a view's own refresh after its mode changed the figure),
    // in a stored undo step or in marking the document modified; all of them raise it.
    // (A zoom marks the document modified too: the extent is measured once more.)
    std::uint64_t GetGeneration() const { return generation_; }
    void RaiseGeneration() { ++generation_; }
    bool IsSavedYet() const { return savedYet_; }
    // A document read from a file that is not the user's (an import): Save asks where to
    // keep it.
    void MarkNeverSaved() { savedYet_ = false; }
    bool IsOpeningFile() const { return openingFile_; }
    // The paper the document is printed on and shown on (a copy); replaced whole.
    ktPageSetupData GetPageSetupData() const { return pageSetup_; }
    void SetPageSetupData(const ktPageSetupData& data) { pageSetup_ = data; }
    // The settings of the applet and HTML page exports (copies; replaced whole).
    ktAppletSettings GetAppletSettings() const { return appletSettings_; }
    // The interactive export of the figure under the document's applet settings: variant
    // 0 the Java applet source, 1 the Mathematica dynamic module; empty without an engine
    // (model/applet_generator_visitor.cpp).
    wxString GetAppletCode(int variant);
    void SetAppletSettings(const ktAppletSettings& settings) { appletSettings_ = settings; }
    ktHtmlSettings GetHtmlSettings() const { return htmlSettings_; }
    void SetHtmlSettings(const ktHtmlSettings& settings) { htmlSettings_ = settings; }

    // --- Collaborators ---------------------------------------------------------------
    void SetDocIO(std::shared_ptr<ktDocIO> io) { io_ = std::move(io); }
    ktDocIO* GetDocIO() const { return io_.get(); }
    void SetFrameServices(std::shared_ptr<ktDocFrameServices> services);
    ktDocFrameServices& GetFrameServices() const { return *frame_; }
    void UpdateAllViews();
    // The views whose state the document text carries, in the order they were added
    // (the document's view order). A view removes itself before it goes.
    void AddViewState(ktDocViewState* view);
    void RemoveViewState(ktDocViewState* view);
    const std::vector<ktDocViewState*>& GetViewStates() const { return viewStates_; }
    // A file is read before any view shows the document: its text waits here for the
    // view made for the document, which takes it to restore the view the file was saved
    // with (or, when the file holds none, to frame the figure). Empty when no file text
    // waits (a new document, or a view took it already).
    void KeepTextForViewState(const unsigned char* bytes, std::size_t count);
    std::vector<unsigned char> TakeTextForViewState();
    // Expires when the document is destroyed: a view that may outlive its document
    // checks it before it unregisters.
    std::weak_ptr<const void> GetLifetime() const { return lifetime_; }

    // --- Small services and document data -------------------------------------------
    void SetPointerPosition(const s_point& position) { pointerPosition_ = position; }
    const s_point& GetPointerPosition() const { return pointerPosition_; }
    // Hands the records to the engine: first the user functions (when there are any
    // records), each engine function of a record's name taking the record's definition;
    // then, in one update, every engine variable that has a record of its name takes the
    // record's value and lock, and the document follows the change
    // (OnVariableValueChanged). Nothing without an engine.
    void SynchronizeVariables();
    // The engine's variables in engine order, each with its node and locked flag (an
    // empty array without an engine).
    void GetEngineVariableValues(VariableValueArray& values) override;
    // The engine takes the values and locks and solves; the document follows the change.
    // Values the figure cannot take are refused (the variables and the figure stay as last
    // solved, and the refusal is kept for the window): false then. Nothing without an
    // engine.
    bool ApplyVariable(const VariableValueArray& values) override;
    // After a file's variables were read: every engine variable with a record takes the
    // record's number and lock in one update; the document follows and is modified.
    void ApplyAllVariables();
    // After the engine's variables changed: the records follow them. A name the engine
    // took up (typed as a value) gets its record at once, and a record whose name the
    // engine no longer has (its last use undone or deleted) goes, once no step holds the
    // figure half built and no file is being read.
    void FollowEngineVariables();
    // The document's variables; the container knows its document.
    ktVariableContainer& GetVariables() { return variables_; }
    const ktVariableContainer& GetVariables() const { return variables_; }
    // The document's user functions; the container knows its document.
    ktFunctionContainer& GetFunctions() { return functions_; }
    const ktFunctionContainer& GetFunctions() const { return functions_; }
    // The engine's user functions with their names (empty without an engine).
    void GetEngineFunctions(FunctionValueArray& functions) override;
    // The engine takes the functions (a new name is installed, a known one redefined) and
    // solves; the document follows the change. Nothing without an engine.
    void ApplyFunction(const FunctionValueArray& functions) override;
    // The expression's variables and functions become the engine's instances of their
    // names (new names are added to the engine).
    void ConsolidateUserNames(SymScalar& expression) override;
    // Modify(true), for the containers.
    void MarkModified() override { Modify(true); }
    const wxString& GetHeaderText() const { return headerText_; }
    const wxString& GetFooterText() const { return footerText_; }
    void SetHeaderText(const wxString& text) { headerText_ = text; }
    void SetFooterText(const wxString& text) { footerText_ = text; }
    // How large a result may grow before it leaves the canvas (0 to 6). Every new
    // document starts from the program-wide level, read once per run from the
    // configuration; setting a new level makes it the program-wide level too and saves it.
    int GetResultSizeLevel() const { return resultSizeLevel_; }
    void SetResultSizeLevel(int level);
    // Forgets the level read from the configuration (tests that read it again).
    static void ResetResultSizeLevelForTesting();
    // Kept for the figure repository, which gives them their meaning: the gallery category
    // the figure was saved in, and the online id of a figure imported from the remote
    // gallery. Like the collection-import flag they are held only, never saved.
    static constexpr int kGalleryCategoryNumber = 0;
    static constexpr int kRemoteFigureNumber = 1;
    int GetRepositoryNumber(int which) const { return which == 0 ? repositoryNumbers_[0] : repositoryNumbers_[1]; }
    void SetRepositoryNumber(int which, int number) { repositoryNumbers_[which == 0 ? 0 : 1] = number; }
    const wxString& GetRepositoryText() const { return repositoryText_; }
    void SetRepositoryText(const wxString& text) { repositoryText_ = text; }
    // Set on the document that an import from the online collection opened.
    bool IsCollectionImport() const { return collectionImport_; }
    void SetCollectionImport(bool imported) { collectionImport_ = imported; }
    int GetDocumentId() const { return documentId_; }
    void SetDocumentId(int id) { documentId_ = id; }
    // The variable and the user function chosen in the variables panel (empty: none);
    // the panel keeps them here so that the views can tell which the user works on.
    const wxString& GetSelectedVariableName() const { return selectedVariableName_; }
    void SetSelectedVariableName(const wxString& name) { selectedVariableName_ = name; }
    const wxString& GetSelectedFunctionName() const { return selectedFunctionName_; }
    void SetSelectedFunctionName(const wxString& name) { selectedFunctionName_ = name; }

    // --- Symbolic results (doc_results.cpp) ------------------------------------------
    // The keeper of output names over the engine's name table, shared with every result
    // generator the document makes.
    using ResultManager = ktResultManager;
    // Queues each finished evaluation on the document as a ktResultChangedEvent.
    using BackgroundEvaluateHandler = ktResultEventPoster;
    const std::shared_ptr<ResultManager>& GetResultManager() const { return resultManager_; }
    const std::shared_ptr<BackgroundEvaluateHandler>& GetResultHandler() const { return resultHandler_; }
    // What a new measurement's symbolic-result base is built from.
    ktItemSymbolicResult::Record MakeResultRecord(const ktResultOptions& options) const;
    // Complete results by evaluation index; kept across undo and reloads.
    ktResultCache& GetResultCache() { return resultCache_; }
    // The cached complete result of the evaluation; an empty result (state 0, index -1)
    // for -1 or an index never cached.
    ktResult GetCachedResult(int index) const { return resultCache_.Find(index); }
    // A finished evaluation arrived: a complete value is cached; the views update
    // whatever the state.
    void OnResultChanged(ktResultChangedEvent& event);
    // Stops every evaluation of the document's items: all are told first, then each is
    // joined, so that N evaluations never wait N timeouts one after another.
    void StopAllEvaluations();
    // Gives a result-bearing item a new output name (and every expression using the old
    // one follows), or renames another item's engine object. False when nothing changed.
    bool RenameResult(const ktItemWeakRef& item, const wxString& name);
    // --- Plots and tables (model/doc_plots_tables.cpp) ------------------------------------
    // After results changed: every plot box and table box takes the current result of
    // each output it shows (measurements first, then expressions); plots then drop the
    // outputs that no longer use their variable, and plot boxes left without any output
    // are deleted (as one removal step; the user's selection is the same afterwards).
    void RefreshPlotsAndTables();
    // After the engine's variables changed: boxes whose variable is still one of the
    // engine's are rebound to its current variables (tables refill); the others are deleted
    // in the same way. Nothing happens while a file or an undo step is being read: the
    // variables are read after the items, so a box's variable may not exist yet.
    void UpdatePlotsAndTables();
    // A result's output name changed: every plot and table shows it under the new name.
    void UpdatePlotAndTableResultName(const std::wstring& oldName, const std::wstring& newName);
    // Whether the expression uses, as a variable, the output name of a measurement or an
    // expression of the document (constraints must not depend on what is measured).
    bool UsesResultNames(const SymExpression& expression);
    // Collects the document's measurements and expressions: the result-bearing items whose
    // values have output names (doc_result_collectors.h).
    class GetMeasurementsAndExpressionsVisitor;
    // Per annotation kind, the items that carry one.
    class GetAnnotationParentsVisitor;
    // The current result of every named measure (first map) and expression (second map),
    // keyed by output name; both maps are emptied first. Of two results with one name,
    // the one later in the item set's order is kept. The Scalar forms leave out
    // coordinate, vector-coefficient and equation measures; the Real form takes each
    // result as the number measured from the figure, leaving the items' own modes as they
    // were; the Complete form takes only results whose evaluation has finished.
    void GetMeasurementsAndExpressions(ktResultMap& measures, ktResultMap& expressions);
    void GetScalarMeasurementsAndExpressions(ktResultMap& measures, ktResultMap& expressions);
    void GetRealScalarMeasurementsAndExpressions(ktResultMap& measures, ktResultMap& expressions);
    void GetCompleteMeasurementsAndExpressions(ktResultMap& measures, ktResultMap& expressions);
    // The current result of the measurement, or of the expression, whose output name reads
    // exactly as the text (model/doc_output_lookup.cpp); false, leaving the record as it
    // was, when there is none.
    bool FindMeasurementByName(const std::wstring& name, ktResult& result);
    bool FindExpressionByName(const std::wstring& name, ktResult& result);
    // The document variables that occur in the result's current value, with copies of their
    // records; empty when that value is not a scalar.
    ktVariableContainer::VariableMap GetUsedVariableNames(const ktResult& result) const;
    // The document variables the expression text uses, with copies of their records; the
    // map is emptied first and stays empty when the text is not one expression.
    void GetVariablesOfExpression(const wxString& text, ktVariableContainer::VariableMap& variables) const;
    // Empties the list of items made by engine creation notices.
    static void ClearCollectedObjects();
    // Moves the item in the drawing order, `count` times: mode 0 to the front, 1 one place
    // forward, 2 to the back, 3 one place back.
    void MoveInDrawOrder(const ktItemWeakRef& item, int mode, int count);

    // --- What the selection allows (edit/doc_selection_capabilities.cpp) ---------------
    // Recomputes the operations mask from the selection, the equivalence searches and
    // the engine's pre-checks; reads the document and the engine, changes neither.
    void UpdateSelectionCapabilities();
    // The mask, recomputed first when it is out of date (after every view refresh).
    ktOperationsMask GetSelectionCapabilities();
    // The items whose equivalence search keeps the bit clear for the selection: the
    // measure, constraint or annotation of the same quantity (all four angles between two
    // lines), the congruence or parallel marks on the selected items, or the crossing
    // points two curves cannot have more of. Empty when nothing of the kind exists,
    // whatever else keeps the bit clear.
    ktItemWeakList FindCapabilityEquivalents(int bit);

    // --- Arranging and scaling (edit/doc_arrange.cpp) -----------------------------------
    // One step "Arrange": `count` times, the selection moves in the drawing order (mode 0
    // to the front, 1 one place forward, 2 to the back, 3 one place back). The step is
    // stored even when nothing moved.
    void Arrange(int mode, int count);
    // Scales every selected item's engine object about the origin by the factor, and the
    // placement of every selected attached item (labels) with it. No step of its own: it
    // runs inside the caller's ("Import Figure").
    void ScaleSelectedItems(double factor);
    // Rewrites the expressions that use the old name to use the new one; true when any
    // expression changed or was brought up to date.
    bool RenameInExpressions(const wxString& oldName, const wxString& newName);

    // --- Expressions (model/doc_expressions.cpp, edit/doc_add_expressions.cpp) ---------
    // A live formula box at the position, parsed from the typeset label, with the value
    // mode (0 evaluated, 1 the definition shown), a value known already (complete at once),
    // the result options (null: the current defaults) and the angle mode the label was
    // typed in. One step "Add Expression".
    ktItemWeakRef AddExpression(const s_point& position, const MUIRef& label, int valueMode,
                                const ktValuePtr* initialValue, const ktResultOptions* options, int angleMode);
    // A plain formula box that computes nothing. One step "Add Annotation Expression".
    ktItemWeakRef AddAnnotationExpression(const s_point& position, const MUIRef& label);
    // Picture boxes. They open no step: the caller opens "Add Picture", "Paste Image" or the
    // load's step. AddPicture makes a picture without an image (the file reader gives it
    // one); the other two keep the picture only when the picture cache takes the image
    // (empty result, document unchanged otherwise) and fit the box to its aspect ratio.
    ktItemWeakRef AddPicture(const ktBoxRect& rect);
    ktItemWeakRef AddPictureFromImage(const ktBoxRect& rect, const ktCachedImage& image);
    ktItemWeakRef AddPictureFromFile(const ktBoxRect& rect, const wxString& path);
    // A plot box or a table box over the rectangle, holding the given data (shared with
    // whoever made it; null gives fresh data): entered alone into the item set, the
    // document marked modified. No step of their own: the plot and table modes open "Add
    // Plot" and "Add Table", the file reader runs inside "Load File". Every call makes a new
    // box. Empty without an item set.
    ktItemWeakRef AddPlotBox(const ktBoxRect& rect, const std::shared_ptr<ktPlotData>& data);
    ktItemWeakRef AddTableBox(const ktBoxRect& rect, const std::shared_ptr<ktTableData>& data);
    // After a solve: the expressions that use numbers of the figure evaluate again.
    void InvalidateNumericExpressions();
    // Every expression evaluates again.
    void InvalidateExpressions();
    // Marks the expressions on cycles of references circular.
    void MarkCircularExpressions();
    // After an expression was edited: circular ones marked, then every expression updated
    // after the expressions it uses; true when any result changed.
    bool UpdateExpressionsInOrder(bool force);
    // The document as expressions see it (results by name, variables, the item walk).
    std::unique_ptr<ktExpressionContext> MakeExpressionContext();

    // The algebra input language over the whole text: a number, any expression, or a
    // bare name. False when the text does not parse to one expression of that kind.
    static bool ParseNumber(const wxString& text, HBReal& value);
    static bool ParseExpression(const wxString& text, SymScalar& value, int mode);
    static bool ParseVariableName(const wxString& text, SymScalar& name);

private:
    friend class LoadLock;
    friend class ReadFigureScope;
    friend class ConstraintScope;

    ktPageSetupData pageSetup_;
    ktAppletSettings appletSettings_;
    ktHtmlSettings htmlSettings_;
    ktOperationsMask operationsMask_;

    // After a refused change: the values asked for that the variables did not take, kept
    // for the window.
    void KeepRefusedValues(const VariableValueArray& asked);

    // The value setters' replacement of a constraint's engine object (edit/doc_set_values.cpp):
    // under a hold, the old object goes, the new one is made and handed to the item, and the
    // figure is solved with it at once. A replacement the engine or the item refuses, or
    // that leaves the figure unsolved or the new constraint broken, gives way to an object
    // made with the old value and every object takes back its place. True when the item
    // kept the new object.
    bool ReplaceConstraintObject(const ktItemPtr& item, const HBGObject& old, const std::function<HBGObject()>& makeNew,
                                 const std::function<HBGObject()>& makeOld);
    // The name of a step the add opens: translated only for the outermost step, the one
    // whose name is kept (a read opens thousands of nested ones).
    wxString AddStepName(const char* action) const;
    // The point item of an engine point and its name label, entered in the item set within
    // the caller's step and hold (edit/doc_add_points.cpp).
    ktItemWeakRef EnterPointItem(const HBGObject& point, ktItemWeakRef* label);
    // The segment item of an engine segment, drawn below its parents, likewise.
    ktItemWeakRef EnterSegmentItem(const HBGObject& segment, const std::vector<ktItemPtr>& parents);
    // SetCurveStart (start set) or SetCurveEnd.
    bool SetCurveDomainEnd(const ktItemWeakRef& item, const wxString& numberText, bool updateViews, bool start);
    // The frame of the scalar value setters (edit/doc_set_values.cpp): the action's step,
    // the kind check, the text comparison and the replacement by make(old object, value).
    bool SetScalarConstraintValue(const wxString& action, const ktItemWeakRef& item, const SymExpression& value,
                                  bool updateViews, const std::vector<int>& kinds,
                                  const std::function<HBGObject(const HBGObject&, const SymScalar&)>& make);
    // The same for the two-component values of coordinate and coefficient constraints.
    bool SetPairConstraintValue(const wxString& action, const ktItemWeakRef& item, const SymExpression& value,
                                bool updateViews, int kind,
                                const std::function<HBGObject(const HBGObject&, const SymScalar&, const SymScalar&)>& make);

    // In one walk over the items after a variable changed: every equation measure takes its
    // equation in the figure's numbers again (UpdateRealEquations), every angle measure
    // checks its lines' orientation, every locus takes its equations from the engine again
    // (UpdateLocusParametric). True when an angle measure reported a change.
    bool UpdateItemsAfterVariableChange();
    // One expression item of RenameInExpressions; true when it changed or was updated.
    bool RenameInExpressionItem(ktItem& expression, const HBName& from, const HBName& to);

    std::unique_ptr<ItemSet> itemSet_;
    std::unique_ptr<constraint_engine> engine_;
    // Name room asked for before the engine was made (ReserveEngineNames).
    std::size_t engineNameRoom_ = 0;
    int loadDepth_ = 0;
    int commandDepth_ = 0;
    bool dragExactValuesDeferred_ = true;
    bool initialStateStored_ = false;
    wxString actionName_;
    bool revertOnEnd_ = false;
    bool interruptedStep_ = false;
    wxString interruptedStepName_;
    // A failure kept inside a step that is still open: the step ends as interrupted.
    bool failedInStep_ = false;
    std::exception_ptr keptFailure_;
    int updateHolds_ = 0;
    bool symbolicResultsPending_ = false;
    // A document or snapshot was just read: its measures hold the results stored with it,
    // and the first solve after the read must not take its new plan for a change.
    bool resultsRead_ = false;
    // Turns the keeping of values read on or off, for the engine and the engines to come.
    void SetKeepReadValues(bool keep);
    // A file or an undo step was read: the engine's solves keep every value read that
    // meets its constraints (ReadFigureScope), up to the next step, and after it when that
    // step stored nothing. The engine is made anew by the read, so the document holds the
    // setting and gives it to each engine it makes.
    bool keepReadValues_ = false;
    // The keeping as it was when the step now open began: a step that ends storing nothing
    // leaves the figure it began with, which stands as it stood.
    bool keepReadValuesBeforeStep_ = false;
    // The figure was read within the step now open (the open's own step, a revert): the
    // figure the step leaves is the one read, which then still stands.
    bool readInStep_ = false;
    bool symbolicHold_ = false;
    bool openingFile_ = false;
    // The state an open read, as the file format kept it (ktDocIO::TakeLoadedState): the
    // open's step stores it instead of writing and compressing the same state again.
    std::vector<unsigned char> loadedState_;
    std::uint32_t loadedStateCount_ = 0;
    ktVariableContainer variables_;
    ktFunctionContainer functions_;
    std::unique_ptr<ktDocXmlCommandProcessor> processor_;
    std::list<std::unique_ptr<ktItemManager>> managers_;
    std::shared_ptr<ktDocIO> io_;
    std::shared_ptr<ktDocFrameServices> frame_;
    std::vector<ktDocViewState*> viewStates_;
    std::vector<unsigned char> textForViewState_;
    std::shared_ptr<const void> lifetime_ = std::make_shared<int>(0);
    s_point pointerPosition_;
    wxString fileName_;
    wxString title_;
    bool modified_ = false;
    bool savedYet_ = false;
    bool refusedReadOnly_ = false;
    int documentId_ = 0;
    int repositoryNumbers_[2] = {0, 0};
    bool collectionImport_ = false;
    wxString repositoryText_;
    wxString selectedVariableName_;
    wxString selectedFunctionName_;
    int resultSizeLevel_ = 4;
    wxString headerText_;
    wxString footerText_;
    int solveCount_ = 0;
    std::vector<HBGObject> valuesBeforeSolve_;
    // Every item NoteItemAtReadPosition was told of that may still be alive (gone ones are
    // dropped at the next pass): each attached item with a read position is among them.
    std::vector<ktItemWeakRef> itemsAtReadPositions_;
    bool valuesKept_ = false;
    int viewUpdateCount_ = 0;
    std::uint64_t generation_ = 0;
    int constraintScopes_ = 0;
    std::shared_ptr<ConstraintReport> pendingReport_;
    std::shared_ptr<ConstraintReport> failureReport_;
    std::vector<RefusedVariableValue> refusedVariableValues_;
    // Constraint values refused so far (a typed value's caller tells a refusal by it), and
    // whether the window has still to tell the last one.
    int constraintValueRefusals_ = 0;
    bool constraintValueToTell_ = false;
    std::shared_ptr<SelectionList> selection_;
    // Engine notices and removal.
    std::weak_ptr<ktDocItemRemover> itemRemover_;
    // Ordered by object identity; the handle keeps the object alive while it is held.
    std::map<const gobject*, HBGObject> pendingObjects_;
    // Set while the engine is torn down: objects unlinked then are no deletions.
    bool tearingDownEngine_ = false;
    void InstallEngineHandlers(constraint_engine& engine);
    // Symbolic results.
    std::shared_ptr<ResultManager> resultManager_;
    std::shared_ptr<BackgroundEvaluateHandler> resultHandler_;
    ktResultCache resultCache_;
};

// Resolves engine objects to the document's items (the items' own lookup service).
class ktDoc::ItemLookup : public ktItem::ItemLookup {
public:
    explicit ItemLookup(const ktDoc* document) : document_(document) {}
    std::weak_ptr<ktItem> FindItem(const HBGObject& object) const override;

private:
    const ktDoc* document_;
};

// Holds solving and view updates back while it lives; the last hold released solves
// the figure once and updates the views. Released by an exception, it only lets go:
// solving a half-done change is wasted (the document is reverted) and may throw again.
class ktDoc::UpdateLock {
public:
    explicit UpdateLock(ktDoc* document);
    ~UpdateLock();
    UpdateLock(const UpdateLock&) = delete;
    UpdateLock& operator=(const UpdateLock&) = delete;

private:
    ktDoc* document_;
    int uncaught_;
};

// Blocks solving and result updates altogether while a file or snapshot is read.
class ktDoc::LoadLock {
public:
    explicit LoadLock(ktDoc* document);
    ~LoadLock();
    LoadLock(const LoadLock&) = delete;
    LoadLock& operator=(const LoadLock&) = delete;

private:
    ktDoc* document_;
};

// The reading of a figure, from a file or an undo step. From the read on, every solve keeps
// the values read where they meet their constraints, so that the figure shown is the one
// written (engine/constraint/held_value_keeper.h); and it goes on doing so after the scope,
// up to the next step, and past it when that step stores nothing. Any solve before the
// next stored step (a redraw's, one after a step that changed nothing) would otherwise
// place again from the rounded numbers read what the first solve kept, and the figure
// would no longer be the stored one that undo and redo give back.
class ktDoc::ReadFigureScope {
public:
    explicit ReadFigureScope(ktDoc& document);
    ~ReadFigureScope();
    ReadFigureScope(const ReadFigureScope&) = delete;
    ReadFigureScope& operator=(const ReadFigureScope&) = delete;

private:
    ktDoc& document_;
};

// The scope of one undoable step. It starts discarded: the action clears the flag as
// soon as it has changed the document, and only then does the step leave an entry.
// (ktDoc::CommandScope; a class of its own so that the item managers' hooks can name it.)
class ktDocCommandScope {
public:
    ktDocCommandScope(ktDoc* document, const wxString& action);
    ~ktDocCommandScope();
    ktDocCommandScope(const ktDocCommandScope&) = delete;
    ktDocCommandScope& operator=(const ktDocCommandScope&) = delete;

    void SetDiscard(bool discard) { discard_ = discard; }
    bool GetDiscard() const { return discard_; }
    // The outermost step restores the last stored state instead of storing a new one.
    void MarkRevert();

private:
    ktDoc* document_;
    bool discard_ = true;
    // The exceptions in flight when the step began: more at its end means an exception
    // is leaving it.
    int uncaught_;
};

// What a constraint or annotation action leaves for the solve that follows it: the item
// it made and its step. Sharing the step keeps it open while the report lives, so that a
// conflict found by the solve is resolved inside the same undoable step.
struct ktDoc::ConstraintReport {
    ktItemWeakRef item;
    std::shared_ptr<CommandScope> step;
    // Made while a figure was read (a file, an undo step): its constraint is the figure's
    // own, not a user's new one to relax, so a failed solve does not keep the report.
    bool whileReading = false;
};

// The scope of a constraint or annotation action: a hold, a count of open constraint
// scopes and a shared step. The outermost scope leaves a pending report when it ends.
class ktDoc::ConstraintScope {
public:
    // Takes the hold, counts itself, then opens the step named by the (translated) action.
    ConstraintScope(ktDoc* document, const wxString& action);
    // Uncounts itself; the outermost scope leaves its report; then the hold is released
    // (which may solve), then the scope lets go of the step and the item.
    ~ConstraintScope();
    ConstraintScope(const ConstraintScope&) = delete;
    ConstraintScope& operator=(const ConstraintScope&) = delete;

    // Records the item the action made or changed: the step now has something to store,
    // and the symbolic results need recomputing.
    void SetItem(const ktItemWeakRef& item);
    const ktItemWeakRef& GetItem() const { return item_; }
    CommandScope& GetCommandScope() { return *step_; }

private:
    ktDoc* document_;
    int uncaught_;
    ktItemWeakRef item_;
    std::shared_ptr<CommandScope> step_;
    std::unique_ptr<UpdateLock> hold_;
};

}  // namespace qb
