// ktDoc: what the document does when the engine reaches back to it. The engine knows
// nothing of documents; it calls the handler objects the document installs when it makes
// the engine: deletions (the document itself), objects it creates on its own, variable
// changes and transforms of the whole figure. Every notice arrives on the GUI thread,
// inside an engine call the document made.

#include "doc/model/doc.h"

#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/items/variables.h"
#include "doc/model/doc_item_remover.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/engine_handlers.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/numeric/transform.h"

namespace qb {

// Deletions go to the document; objects the engine made on its own become items.
class ktDoc::ObjectCreationHandler : public HBObjectCreationHandler {
public:
    explicit ObjectCreationHandler(ktDoc* document) : document_(document) {}
    void Notified(const HBGObject& object) override { document_->Notified(object); }
    void Created(const HBGObject& /*parent*/, const HBGObject& child) override { document_->OnObjectCreated(child); }

private:
    ktDoc* document_;
};

// The engine has re-evaluated the figure for new variable values: the records follow the
// engine's variables first (a name typed as a value is a variable of the document at once,
// one no longer used goes), then plots and tables, then the results.
class ktDoc::VariableChangeHandler : public HBVariableChangeHandler {
public:
    explicit VariableChangeHandler(ktDoc* document) : document_(document) {}
    void Changed(int32_t /*what*/) override {
        document_->FollowEngineVariables();
        document_->UpdatePlotsAndTables();
        document_->OnVariableValueChanged();
    }

private:
    ktDoc* document_;
};

// The engine moved the whole figure: the view follows.
class ktDoc::TransformEventHandler : public transform_event_handler {
public:
    explicit TransformEventHandler(ktDoc* document) : document_(document) {}
    void Transformed(const transform& applied) override {
        const s_point origin = transform::ApplyToPoint(applied, s_point(HBReal(0.0), HBReal(0.0)));
        const ktTransformEventRecord record{applied.Scale(), s_vector(origin.x, origin.y), applied};
        document_->GetFrameServices().QueueTransformChanged(*document_, record);
    }

private:
    ktDoc* document_;
};

void ktDoc::InstallEngineHandlers(constraint_engine& engine) {
    engine.SetObjectCreationHandler(std::make_unique<ObjectCreationHandler>(this));
    engine.SetVariableChangeHandler(std::make_unique<VariableChangeHandler>(this));
    engine.SetTransformEventHandler(std::make_unique<TransformEventHandler>(this));
}

void ktDoc::Notified(const HBGObject& object) {
    if (tearingDownEngine_) return;
    // A notice outside any removal (the engine deleting on its own) gets a remover of its
    // own, so that it too becomes one "Remove Items" step.
    const std::shared_ptr<ktDocItemRemover> remover = GetItemRemover();
    remover->OnObjectDeleted(object);
}

// --- Objects the engine creates --------------------------------------------------------

namespace {
struct CreatedItemsList {
    bool collecting = false;
    ktItemWeakList items;
};

CreatedItemsList& ProgramCreatedItems() {
    static CreatedItemsList list;
    return list;
}
}  // namespace

void ktDoc::SetCollectingCreatedItems(bool collecting) {
    CreatedItemsList& list = ProgramCreatedItems();
    if (collecting && !list.collecting) list.items.clear();
    list.collecting = collecting;
}

bool ktDoc::IsCollectingCreatedItems() { return ProgramCreatedItems().collecting; }

const ktItemWeakList& ktDoc::GetCreatedItems() { return ProgramCreatedItems().items; }

void ktDoc::ClearCollectedObjects() { ProgramCreatedItems().items.clear(); }

void ktDoc::OnObjectCreated(const HBGObject& object) {
    if (!object) return;
    ktItemWeakRef made;
    switch (object->type_code()) {
    case gtype::kPoint: made = AddPoint(object); break;
    case gtype::kSegment: made = AddLineSegment(object, {}); break;
    default: return;
    }
    CreatedItemsList& list = ProgramCreatedItems();
    if (!made.expired() && list.collecting) list.items.push_back(made);
}

// --- Constraints and pending objects ---------------------------------------------------

namespace {
// The engine status values a held object carries: 1 held back, 2 new (taken up again by
// the next solve); 4 is cleared either way.
constexpr uint16_t kPendingStatusHeld = 1;
constexpr uint16_t kPendingStatusNew = 2;
constexpr uint16_t kPendingStatusMask = 1 | 2 | 4;

void SetPendingStatus(gobject& object, uint16_t status) {
    object.set_status_word(static_cast<uint16_t>((object.status_word() & ~kPendingStatusMask) | status));
}
}  // namespace

bool ktDoc::IsActiveConstraint(const ktItemWeakRef& item) const {
    const ktItemPtr locked = item.lock();
    if (!locked || locked->GetConstraintKind() == 0) return false;
    const HBGObject object = locked->GetEngineObject();
    return object && (object->status_word() & kPendingStatusNew) == 0;
}

bool ktDoc::IsPendingObject(const ktItemWeakRef& item) const {
    const HBGObject object = GetEngineObject(item);
    return object && pendingObjects_.count(object.get()) != 0;
}

void ktDoc::HoldPendingObject(const ktItemWeakRef& item) {
    const HBGObject object = GetEngineObject(item);
    if (!engine_ || !object) return;
    SetPendingStatus(*object, kPendingStatusHeld);
    pendingObjects_.emplace(object.get(), object);
}

void ktDoc::ReleasePendingObject(const ktItemWeakRef& item) {
    const HBGObject object = GetEngineObject(item);
    if (!engine_ || !object) return;
    const auto entry = pendingObjects_.find(object.get());
    if (entry == pendingObjects_.end()) return;
    SetPendingStatus(*object, kPendingStatusNew);
    pendingObjects_.erase(entry);
}

void ktDoc::ReleasePendingObjects() {
    if (!engine_) return;
    for (auto& entry : pendingObjects_) SetPendingStatus(*entry.second, kPendingStatusNew);
    pendingObjects_.clear();
}

}  // namespace qb
