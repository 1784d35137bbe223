/*
 * Keeps weak references to a document's selected items, along with what follows from them: the
 * selection's type and, for a single item, its result options. The queries that depend on the
 * current selection call Update first, which rebuilds everything only when the list is marked out
 * of date. The point queries also accept a segment in place of its two ends. The visitors at the
 * end collect selected items or set selection and highlight flags.
 */
#include "doc/model/selection_list.h"

#include "engine/graph/gsegment.h"

namespace qb {

ktDoc::SelectionList::SelectionList(ktDoc* document) : document_(document) {}

void ktDoc::SelectionList::Update() {
    if (!outOfDate_) return;
    // The order matters: the collector appends to items_, so the list must be emptied first, and
    // both the classifier and the single result read the finished list. Without a document the
    // list stays empty.
    items_.clear();
    if (document_ != nullptr) {
        UpdateVisitor collector(*this);
        document_->VisitItems(collector, false);
    }
    ktFindSelectionTypeVisitor classifier;
    Visit(classifier);
    type_ = classifier.GetSelectionType();
    UpdateSingleResult();
    // Cleared last, once the list, the type and the single result all agree.
    outOfDate_ = false;
}

void ktDoc::SelectionList::UpdateSingleResult() {
    // Reset first, so that each early return below leaves the result unknown. The options
    // themselves may still hold an earlier item's values and count only while this flag is true.
    singleResultKnown_ = false;
    if (items_.size() != 1) return;
    const ktItemPtr item = items_.front().lock();
    if (!item) return;
    if (item->GetOutputName(singleResultOptions_)) {
        // The mode mirrors the item: a real-valued measure shows numbers, not symbols.
        singleResultOptions_.SymbolicMode = item->GetValueMode() == 0;
        singleResultKnown_ = true;
    }
}

// Walks the list as it stands and does not call Update. Update itself calls this while the list is
// still marked out of date, so a call back would never end.
void ktDoc::SelectionList::Visit(ktItemVisitor& visitor) {
    // Over a copy: a visitor may select or deselect and so change what a rebuild lists.
    const ktItemWeakList items = items_;
    for (const ktItemWeakRef& reference : items) {
        // The locked pointer keeps the item alive during its visit; references to items that are
        // gone are skipped.
        if (const ktItemPtr item = reference.lock()) item->Accept(visitor, reference);
    }
}

ktItemWeakList ktDoc::SelectionList::GetItems() {
    Update();
    return items_;
}

int ktDoc::SelectionList::GetCount() {
    Update();
    return static_cast<int>(items_.size());
}

ktSelectionType ktDoc::SelectionList::GetSelectionType() {
    Update();
    return type_;
}

// The reference is weak and may outlive its item, so callers have to lock it and check. On false
// the output is left untouched.
bool ktDoc::SelectionList::GetSingle(ktItemWeakRef& item) {
    Update();
    if (items_.size() != 1) return false;
    item = items_.front();
    return true;
}

bool ktDoc::SelectionList::GetSegmentEndPoints(const ktItemWeakRef& segment, ktItemWeakRef& first,
                                               ktItemWeakRef& second, bool withVectors) const {
    const ktItemPtr item = segment.lock();
    if (!item || document_ == nullptr) return false;
    // The item of a segment object is the segment item: the lookup is unique per object.
    const HBGObject object = item->GetEngineObject();
    const auto* engineSegment =
        dynamic_cast<const gsegment*>(withVectors ? object.AsSegmentOrVector() : object.AsSegment());
    // Covers both an object that is no segment and one of another class, since dynamic_cast turns
    // a null pointer into null. The outputs are not written in that case.
    if (engineSegment == nullptr) return false;
    first = document_->FindItemForObject(HBGObject(engineSegment->first_endpoint()), false);
    second = document_->FindItemForObject(HBGObject(engineSegment->second_endpoint()), false);
    return true;
}

bool ktDoc::SelectionList::GetTwo(ktItemWeakRef& first, ktItemWeakRef& second) {
    Update();
    // The two items come in the order in which the document visits them, not the order in which
    // they were selected.
    if (items_.size() == 2) {
        first = items_.front();
        second = items_.back();
        return true;
    }
    // One segment or vector: the distance and the other two-point questions are asked of
    // its ends.
    if (items_.size() == 1) return GetSegmentEndPoints(items_.front(), first, second, true);
    return false;
}

bool ktDoc::SelectionList::GetThree(ktItemWeakRef& first, ktItemWeakRef& second, ktItemWeakRef& third) {
    Update();
    if (items_.size() == 3) {
        auto it = items_.begin();
        first = *it++;
        second = *it++;
        third = *it;
        return true;
    }
    if (items_.size() != 2) return false;
    // Two items can also make three points when exactly one is a segment. Vectors are not asked
    // for here, unlike in GetTwo.
    const ktItemWeakRef& a = items_.front();
    const ktItemWeakRef& b = items_.back();
    ktItemWeakRef aStart, aEnd, bStart, bEnd;
    const bool aIsSegment = GetSegmentEndPoints(a, aStart, aEnd, false);
    const bool bIsSegment = GetSegmentEndPoints(b, bStart, bEnd, false);
    // Two segments would give four ends and two other items only two points, so neither pair fits.
    if (aIsSegment == bIsSegment) return false;
    // The list order is kept, with the segment replaced by its ends: segment AB before C gives A,
    // B, C, while C before AB gives C, A, B.
    if (aIsSegment) {
        first = aStart;
        second = aEnd;
        third = b;
    } else {
        first = a;
        second = bStart;
        third = bEnd;
    }
    return true;
}

bool ktDoc::SelectionList::GetResultOptions(ktResultOptions& options) {
    Update();
    if (!singleResultKnown_) return false;
    options = singleResultOptions_;
    return true;
}

bool ktDoc::SelectionList::SetResultOptions(const ktResultOptions& options) {
    Update();
    if (items_.size() != 1) return false;
    const ktItemPtr item = items_.front().lock();
    // The item decides whether it takes the options. If it refuses, the stored copy stays as it
    // was.
    if (!item || !item->SetOutputName(options)) return false;
    // The stored copy is updated directly, so GetResultOptions returns the new options without a
    // rebuild.
    singleResultOptions_ = options;
    singleResultKnown_ = true;
    return true;
}

void ktDoc::SelectionList::UpdateVisitor::Visit(ktItem& item, const ktItemWeakRef& self) {
    // Stores the weak reference and not the item, so being listed does not keep a deleted item
    // alive.
    if (item.IsSelected()) list_.items_.push_back(self);
}

// --- Flag visitors ---------------------------------------------------------------------

void ktDoc::SelectItemsVisitor::Visit(ktItem& item, const ktItemWeakRef&) { item.SetSelected(true); }

// Selecting everything must not drag the axes along.
void ktDoc::SelectItemsVisitor::VisitLineAxis(ktLineAxis&, const ktItemWeakRef&) {}

// Sets the highlight kind to -1 whether it selects or deselects, which SelectItemsVisitor does not
// do.
void ChangeSelectionVisitor::Visit(ktItem& item, const ktItemWeakRef&) {
    item.SetSelected(selected_);
    item.SetHighlightKind(-1);
}

void ktDoc::HighlightVisitor::Visit(ktItem& item, const ktItemWeakRef&) {
    item.SetHighlightKind(highlightKind_);
}

}  // namespace qb
