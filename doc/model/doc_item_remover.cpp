#include "doc/model/doc_item_remover.h"

#include "doc/items/label.h"
#include "doc/items/values/perimeter_measure.h"
#include "doc/items/point.h"
#include "engine/constraint/constraint_engine.h"

#include <wx/intl.h>

namespace qb {

ktDocItemRemover::ktDocItemRemover(ktDoc* document)
    : step_(std::make_shared<ktDoc::CommandScope>(document, wxGetTranslation(wxS("Remove Items")))),
      hold_(std::make_shared<ktDoc::UpdateLock>(document)),
      document_(document) {}

ktDocItemRemover::~ktDocItemRemover() {
    if (document_ != nullptr && removed_) {
        document_->Modify(true);
        document_->RefreshViews();
        step_->SetDiscard(false);
    }
    // The hold goes first, so that the state the step stores is the solved one.
    hold_.reset();
    step_.reset();
}

void ktDocItemRemover::RemoveItem(const ktItemWeakRef& item, bool engineNotifies) {
    if (document_ == nullptr || !document_->HasEngine()) return;
    const ktItemPtr locked = item.lock();
    if (!locked) return;
    const HBGObject object = locked->GetEngineObject();
    if (object) {
        // The engine reports every object it deletes back to the document (Notified),
        // which ends in OnObjectDeleted below.
        document_->GetEngine()->DeleteObject(object, document_, false);
        if (!engineNotifies) RemoveFromItemSet(item);
    } else {
        RemoveFromItemSet(item);
    }
    removed_ = true;
}

void ktDocItemRemover::OnObjectDeleted(const HBGObject& object) {
    if (document_ == nullptr) return;
    const ktItemPtr item = document_->FindItemForObject(object, false).lock();
    if (!item) return;
    const ktItemWeakRef label =
        dynamic_cast<const ktPoint*>(item.get()) != nullptr ? document_->FindLabelForPoint(item) : ktItemWeakRef();
    document_->MarkSymbolicResultsPending();
    for (const auto& manager : document_->GetItemManagers()) manager->OnItemRemoved(*document_, item);
    RemoveFromItemSet(item);
    if (!label.expired()) RemoveFromItemSet(label);
    removed_ = true;
}

void ktDocItemRemover::RemoveFromItemSet(const ktItemWeakRef& item) {
    const ktItemPtr locked = item.lock();
    if (!locked || document_ == nullptr || document_->GetItemSet() == nullptr) return;
    RemoveShapeMeasuresOf(*locked);
    document_->GetItemSet()->Remove(locked);
}

void ktDocItemRemover::RemoveShapeMeasuresOf(const ktItem& shape) {
    ktDocItemSet& items = *document_->GetItemSet();
    // A shape measure makes no engine object, so the engine's notices never name it, and
    // a selection or the undo step may keep the removed shape alive, so the measure would
    // not even lose its parent: it would stay, measuring nothing, and be saved.
    std::vector<const ktItem*> children;
    items.Relations().AddChildrenOf(&shape, children);
    for (const ktItem* child : children) {
        const ktItemPtr owned = items.FindOwner(child);
        if (owned && dynamic_cast<const ktAreaPerimeterMeasure*>(owned.get()) != nullptr) {
            items.Remove(owned);
            removed_ = true;
        }
    }
}

void ktDocItemRemover::RemoveSelection() {
    if (document_ == nullptr || !document_->HasEngine()) return;
    document_->GetEngine()->DeleteMarkedObjects(document_, false);
    for (const ktItemWeakRef& reference : document_->GetSelectedItems()) {
        const ktItemPtr item = reference.lock();
        if (!item) continue;
        if (dynamic_cast<const ktLabel*>(item.get()) != nullptr) {
            // A point's label goes only with its point: deleting it hides it.
            document_->SetItemHidden(item, true);
            removed_ = true;
        } else {
            RemoveItem(item, true);
        }
    }
}

// --- The document's side ---------------------------------------------------------------

std::shared_ptr<ktDocItemRemover> ktDoc::GetItemRemover() {
    std::shared_ptr<ktDocItemRemover> remover = itemRemover_.lock();
    if (!remover) {
        remover = std::make_shared<ktDocItemRemover>(this);
        itemRemover_ = remover;
    }
    return remover;
}

}  // namespace qb
