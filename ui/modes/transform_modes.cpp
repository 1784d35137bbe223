#include "ui/modes/transform_modes.h"

#include <wx/intl.h>

#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/items/transforms.h"
#include "doc/items/vector.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/generators/transform_generators.h"
#include "ui/views/item_target.h"

namespace qb {

namespace {

// How close (device pixels) a click must come to the defining item.
constexpr int kTransformPickPixels = 2;

struct TransformToolCommand {
    const char* command;
    int type;
};

constexpr TransformToolCommand kTransformToolCommands[] = {
    {"CONSTRUCT_ROTATION", ktDoc::kRotationTransform},
    {"CONSTRUCT_DILATION", ktDoc::kDilationTransform},
    {"CONSTRUCT_REFLECTION", ktDoc::kReflectionTransform},
    {"CONSTRUCT_TRANSLATION", ktDoc::kTranslationTransform},
};

bool IsCentralTransformType(int type) {
    return type == ktDoc::kRotationTransform || type == ktDoc::kDilationTransform;
}

}  // namespace

bool ktTransformToolMode::IsToolCommand(int commandId) {
    for (const TransformToolCommand& tool : kTransformToolCommands)
        if (CommandId(tool.command) == commandId) return true;
    return false;
}

bool ktTransformToolMode::StartForCommand(ktDrawView& view, int commandId) {
    for (const TransformToolCommand& tool : kTransformToolCommands) {
        if (CommandId(tool.command) != commandId) continue;
        // Made before the tool is pushed: pushing clears the selection the mode copies.
        view.PushTool(std::make_shared<ktTransformToolMode>(&view, tool.type));
        return true;
    }
    return false;
}

ktTransformToolMode::ktTransformToolMode(ktDrawView* view, int type) : view_(view), type_(type) {
    ktDoc* doc = view_ ? view_->GetDoc() : nullptr;
    if (doc != nullptr) {
        doc->CopySelectedItems(items_);
        step_ = std::make_shared<ktDoc::CommandScope>(doc, ktTransformGenerator::StepName(type_));
    }
    if (IsCentralTransformType(type_) && view_ != nullptr) pointMode_ = std::make_shared<ktDrawView::DrawPointMode>(view_);
}

ktTransformToolMode::~ktTransformToolMode() {
    // A tool left without a result leaves no undo entry.
    if (step_ && changed_) step_->SetDiscard(false);
    step_.reset();
}

wxString ktTransformToolMode::GetStatusText() {
    switch (type_) {
        case ktDoc::kRotationTransform:
            return wxGetTranslation(wxS("Choose the center of rotation"));
        case ktDoc::kDilationTransform:
            return wxGetTranslation(wxS("Choose the center of dilation"));
        case ktDoc::kTranslationTransform:
            return wxGetTranslation(wxS("Choose the vector of translation"));
        default:
            return wxGetTranslation(wxS("Choose the axis of reflection"));
    }
}

int ktTransformToolMode::GetModeId() {
    switch (type_) {
        case ktDoc::kRotationTransform:
            return kRotationModeId;
        case ktDoc::kDilationTransform:
            return kDilationModeId;
        case ktDoc::kTranslationTransform:
            return kTranslationModeId;
        default:
            return kReflectionModeId;
    }
}

void ktTransformToolMode::DrawFeedback(dvDC& dc, ViewTransform* transform) {
    if (pointMode_) pointMode_->DrawFeedback(dc, transform);
}

bool ktTransformToolMode::IsDefiningItem(const ktItemWeakRef& item) const {
    const ktItemPtr locked = item.lock();
    if (!locked) return false;
    switch (type_) {
        case ktDoc::kRotationTransform:
        case ktDoc::kDilationTransform:
            return dynamic_cast<const ktPoint*>(locked.get()) != nullptr;
        case ktDoc::kTranslationTransform:
            return dynamic_cast<const ktVector*>(locked.get()) != nullptr;
        default:
            return dynamic_cast<const ktLine*>(locked.get()) != nullptr;
    }
}

ktItemWeakRef ktTransformToolMode::PickDefiningItem(const wxMouseEvent& event) {
    if (view_ == nullptr || view_->GetDoc() == nullptr) return {};
    const std::shared_ptr<ktItemTarget> target = view_->PickItemTarget(event.GetPosition(), kTransformPickPixels, 0);
    if (!target) return {};
    const ktItemWeakRef item = target->GetItem();
    if (IsDefiningItem(item)) {
        target->SelectItem(true);
        Apply(item);
        return item;
    }
    if (ktItemLock<ktTransform>(item)) {
        target->SelectItem(true);
        ApplyExisting(item);
        return item;
    }
    return {};
}

void ktTransformToolMode::OnMouseEvent(wxMouseEvent& event) {
    if (view_ == nullptr || view_->GetDoc() == nullptr || view_->GetTransform() == nullptr) return;
    const wxEventType type = event.GetEventType();
    if (IsCentralTransformType(type_)) {
        // The centre is chosen when the button is released; the point tool shows where a
        // new centre would go until then.
        if (type != wxEVT_LEFT_UP) {
            pointMode_->OnMouseEvent(event);
            return;
        }
        if (!PickDefiningItem(event).expired()) return;
        // Nothing to use under the pointer: a centre is placed there.
        const ktItemWeakRef centre = pointMode_->GetOrCreatePoint(event.GetPosition());
        if (!centre.expired()) Apply(centre);
        return;
    }
    // A mirror or a vector is taken from the figure; drawing one on the spot is left to
    // the line and vector tools.
    if (type == wxEVT_LEFT_DOWN) PickDefiningItem(event);
}

void ktTransformToolMode::Apply(const ktItemWeakRef& definingItem) {
    ktDrawView* view = view_;
    // Popping the mode may release it: everything it still needs is kept here.
    const ktDrawView::ModePtr self = view->GetMode();
    ktTransformGenerator generator(type_, items_, definingItem);
    view->ResetMode();
    view->RunGenerator(generator);
    changed_ = true;
    view->PopMode();
    view->ResetMode();
}

void ktTransformToolMode::ApplyExisting(const ktItemWeakRef& transform) {
    ktDrawView* view = view_;
    const ktDrawView::ModePtr self = view->GetMode();
    ktDoc* doc = view->GetDoc();
    // Only the tool's items may carry the mark the engine maps: the clicked transform
    // was selected by the click.
    view->ResetMode();
    {
        ktDoc::UpdateLock hold(doc);
        doc->ApplyTransform(transform, items_);
        doc->Modify(true);
    }
    changed_ = true;
    view->PopMode();
    view->ResetMode();
}

void ktTransformToolMode::OnUndo(wxCommandEvent& /*event*/) {
    // The step restores the state from before the tool instead of recording one; the
    // document's own undo does not run (the event is not skipped).
    if (step_) step_->MarkRevert();
    changed_ = false;
    ktDrawView* view = view_;
    const ktDrawView::ModePtr self = view ? view->GetMode() : nullptr;
    if (view == nullptr) return;
    view->PopMode();
    view->OnUpdate(nullptr);
}

void ktTransformToolMode::Cancel() {
    ktDrawView* view = view_;
    if (view == nullptr) return;
    const ktDrawView::ModePtr self = view->GetMode();
    view->PopMode();
    if (ktDoc* doc = view->GetDoc()) doc->DeselectAll();
    view->OnUpdate(nullptr);
}

}  // namespace qb
