// ktDoc: selection and highlighting. Both are per-item flags; the document keeps a
// cached list of the selected items (rebuilt on the next query after it was marked out
// of date) and answers the selection queries every action and generator asks.

#include "doc/model/selection_list.h"

#include "doc/model/item_managers.h"
#include "doc/model/update_symbolic_results_visitor.h"

namespace qb {

void ktDoc::MarkSelectionOutOfDate() {
    // A document without a selection list still has its operations mask marked below.
    if (selection_) selection_->MarkOutOfDate();
    // What the selection allows follows the selection (and every refresh comes here).
    operationsMask_.outOfDate = true;
}

void ktDoc::SelectAll() {
    SelectItemsVisitor selector;
    VisitItems(selector, false);
    // The visitor changes the items' own flags, which the cached list does not follow by itself;
    // without this mark the next query could answer from the old list.
    MarkSelectionOutOfDate();
}

void ktDoc::DeselectAll() {
    ChangeSelectionVisitor deselector(false);
    VisitItems(deselector, false);
    // The managers are told after the flags are cleared, so they find the items already
    // deselected, and before the refresh, so the views show what the managers changed.
    for (const auto& manager : managers_) manager->OnSelectionCleared(*this);
    RefreshViews();
}

void ktDoc::SyncAxesSelection(bool restore) {
    for (const auto& manager : managers_) {
        auto* axes = dynamic_cast<ktAxesManager*>(manager.get());
        if (axes == nullptr) continue;
        if (restore)
            axes->RestoreAxes(*this);
        else
            axes->SetAsideAxes(*this);
        // Only the first axes manager found is used; without one the call does nothing.
        return;
    }
}

void ktDoc::SelectItems(const ktItemWeakList& items, bool selected, bool deselectOthers) {
    // Must come before the loop, since it clears the listed items too. With A and B selected,
    // selecting B and C this way ends with B and C.
    if (deselectOthers) DeselectAll();
    for (const ktItemWeakRef& reference : items) {
        if (const ktItemPtr item = reference.lock()) item->SetSelected(selected);
    }
}

void ktDoc::ClearHighlight() {
    HighlightVisitor clearer(-1);
    VisitItems(clearer, false);
    UpdateAllViews();
}

// Adds to the highlighting already there: items outside the list keep theirs unless ClearHighlight
// is called first. The views are updated once, after the whole list.
void ktDoc::HighlightItems(const ktItemWeakList& items, int highlightKind) {
    for (const ktItemWeakRef& reference : items) {
        if (const ktItemPtr item = reference.lock()) item->SetHighlightKind(highlightKind);
    }
    UpdateAllViews();
}

namespace {

// A point item is the item of a point object.
bool IsSelectedPointItem(const ktItemWeakRef& reference) {
    const ktItemPtr item = reference.lock();
    return item && item->GetEngineObject().AsPoint() != nullptr;
}

}  // namespace

bool ktDoc::GetPointAndOtherSelection(ktItemWeakRef& point, ktItemWeakRef& other) {
    ktItemWeakRef first, second;
    if (!GetTwoSelections(first, second)) return false;
    const bool firstIsPoint = IsSelectedPointItem(first);
    const bool secondIsPoint = IsSelectedPointItem(second);
    // Equal flags mean two points or no point at all, and neither gives a clear assignment. Both
    // output references are still untouched at this return.
    if (firstIsPoint == secondIsPoint) return false;
    // The order of selection does not matter: with a line first and a point second, point receives
    // the second and other the first.
    point = firstIsPoint ? first : second;
    other = firstIsPoint ? second : first;
    return true;
}

// --- Queries ---------------------------------------------------------------------------

ktItemWeakList ktDoc::GetSelectedItems() { return selection_ ? selection_->GetItems() : ktItemWeakList(); }

int ktDoc::GetSelectionCount() { return selection_ ? selection_->GetCount() : 0; }

bool ktDoc::GetSingleSelection(ktItemWeakRef& item) { return selection_ && selection_->GetSingle(item); }

bool ktDoc::GetTwoSelections(ktItemWeakRef& first, ktItemWeakRef& second) {
    return selection_ && selection_->GetTwo(first, second);
}

bool ktDoc::GetThreeSelections(ktItemWeakRef& first, ktItemWeakRef& second, ktItemWeakRef& third) {
    return selection_ && selection_->GetThree(first, second, third);
}

ktSelectionType ktDoc::GetSelectionType() {
    return selection_ ? selection_->GetSelectionType() : ktSelectionType();
}

bool ktDoc::GetSelectionResultOptions(ktResultOptions& options) {
    return selection_ && selection_->GetResultOptions(options);
}

bool ktDoc::SetSelectionResultOptions(const ktResultOptions& options) {
    if (!selection_) return false;
    ktResultOptions current;
    if (!selection_->GetResultOptions(current)) return false;
    // The symbolic mode follows the item and the name is the item's own: neither is
    // an option the user changes here.
    if (options == current) return true;
    // Compared before the new options are set, while current still describes the old ones. Only
    // these two options call for evaluating again; any other difference is settled by the view
    // update.
    const bool evaluationDiffers = options.UseAssumptions != current.UseAssumptions ||
                                   options.SubIntermediate != current.SubIntermediate;
    const bool taken = selection_->SetResultOptions(options);
    // Forces the results of the whole document, not just the selected ones, as expressions
    // elsewhere may read them.
    if (evaluationDiffers) UpdateSymbolicResults(true);
    UpdateAllViews();
    return taken;
}

bool ktDoc::UpdateSelectedSymbolicResults(bool force) {
    if (!selection_ || loadDepth_ > 0 || symbolicHold_) return false;
    // The list is brought up to date first, because the two visits below walk it directly.
    selection_->Update();
    const int mode = force ? 1 : 0;
    // The measures get a pass of their own before the expressions, which may read their results.
    // UpdateSymbolicResults manages with one walk because that walk goes by category; here the
    // order does not rest on how the selection is arranged.
    UpdateSymbolicResultsVisitor measures(this, mode, UpdateSymbolicResultsVisitor::kMeasures);
    selection_->Visit(measures);
    UpdateSymbolicResultsVisitor expressions(this, mode, UpdateSymbolicResultsVisitor::kExpressions);
    selection_->Visit(expressions);
    selection_->MarkOutOfDate();
    return measures.Changed() || expressions.Changed();
}

void ktDoc::NotifyItemsRemoving(const ktItemWeakList& items,
                                const std::shared_ptr<ktDocCommandScope>& step) {
    // Each manager receives the items together with the command step. AfterRemoval is given
    // neither, so whatever a manager needs to know of the items it has to take here.
    for (const auto& manager : managers_) manager->BeforeRemoval(*this, items, step);
}

void ktDoc::NotifyItemsRemoved() {
    for (const auto& manager : managers_) manager->AfterRemoval(*this);
}

}  // namespace qb
