#include "ui/modes/transform_modes.h"

#include <wx/gdicmn.h>
#include <wx/intl.h>

#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/items/transforms.h"
#include "doc/items/vector.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/generators/transform_generators.h"
#include "ui/modes/document_change_probe.h"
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

// The transform type of a transform item; -1 for any other item.
int TransformTypeOf(const ktItemWeakRef& item) {
    const ktItemPtr locked = item.lock();
    if (dynamic_cast<const ktRotation*>(locked.get())) return ktDoc::kRotationTransform;
    if (dynamic_cast<const ktDilation*>(locked.get())) return ktDoc::kDilationTransform;
    if (dynamic_cast<const ktTranslation*>(locked.get())) return ktDoc::kTranslationTransform;
    if (dynamic_cast<const ktReflection*>(locked.get())) return ktDoc::kReflectionTransform;
    return -1;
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
    if (view_ == nullptr) return;
    if (IsCentralTransformType(type_)) pointMode_ = std::make_shared<ktDrawView::DrawPointMode>(view_);
    else if (type_ == ktDoc::kTranslationTransform) vectorMode_ = std::make_shared<ktDrawView::DrawVectorMode>(view_);
    else lineMode_ = std::make_shared<ktDrawView::DrawLineInfiniteMode>(view_);
}

ktTransformToolMode::~ktTransformToolMode() {
    // A tool that changed nothing leaves no undo entry.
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

wxCursor ktTransformToolMode::GetCursor() {
    if (pointMode_) return *wxCROSS_CURSOR;
    if (vectorMode_) return vectorMode_->GetCursor();
    return drawing_ ? *wxCROSS_CURSOR : *wxSTANDARD_CURSOR;
}

void ktTransformToolMode::DrawFeedback(dvDC& dc, ViewTransform* transform) {
    if (pointMode_) pointMode_->DrawFeedback(dc, transform);
    if (!drawing_) return;
    if (lineMode_) lineMode_->DrawFeedback(dc, transform);
    if (vectorMode_) vectorMode_->DrawFeedback(dc, transform);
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
    if (IsCentralTransformType(type_)) ChooseCentre(event);
    else if (drawing_) DrawDefiningItem(event);
    else ChooseOrStartDrawing(event);
}

void ktTransformToolMode::ChooseCentre(wxMouseEvent& event) {
    // The centre is chosen when the button is released; the point tool shows where a new
    // centre would go until then.
    if (event.GetEventType() != wxEVT_LEFT_UP) {
        pointMode_->OnMouseEvent(event);
        return;
    }
    if (!PickDefiningItem(event).expired()) return;
    // Nothing to use under the pointer: a centre is placed there.
    ktItemWeakRef centre;
    {
        ktDocumentChangeProbe probe(view_->GetDoc());
        centre = pointMode_->GetOrCreatePoint(event.GetPosition());
        changed_ = changed_ || probe.Changed();
    }
    if (!centre.expired()) Apply(centre);
}

void ktTransformToolMode::HighlightUnderPointer(const wxMouseEvent& event) {
    const std::shared_ptr<ktItemTarget> target = view_->PickItemTarget(event.GetPosition(), kTransformPickPixels, 0);
    ktItemWeakRef item = target ? target->GetItem() : ktItemWeakRef();
    if (!IsDefiningItem(item) && !ktItemLock<ktTransform>(item)) item.reset();
    if (item.lock() == highlighted_.lock()) return;
    ktDoc* doc = view_->GetDoc();
    if (item.expired()) {
        doc->DeselectAll();
    } else {
        doc->SelectItems({item}, true, true);
        doc->MarkSelectionOutOfDate();
    }
    highlighted_ = item;
    view_->OnUpdate(nullptr);
}

void ktTransformToolMode::ChooseOrStartDrawing(wxMouseEvent& event) {
    if (event.GetEventType() == wxEVT_MOTION) HighlightUnderPointer(event);
    if (event.GetEventType() != wxEVT_LEFT_DOWN) return;
    if (!PickDefiningItem(event).expired()) return;
    // Nothing to use under the pointer: the mirror or the vector starts here. The vector
    // tool starts at its preview point, which a motion puts under the pointer first.
    drawing_ = true;
    view_->UpdateCursor();
    if (vectorMode_) {
        wxMouseEvent motion(event);
        motion.SetEventType(wxEVT_MOTION);
        motion.m_leftDown = false;
        ForwardToDrawingTool(motion);
    }
    DrawDefiningItem(event);
}

void ktTransformToolMode::DrawDefiningItem(wxMouseEvent& event) {
    ForwardToDrawingTool(event);
    const ktItemWeakRef drawn = lineMode_ ? lineMode_->GetLastLine() : vectorMode_->GetLastVector();
    if (!drawn.expired()) Apply(drawn);
}

void ktTransformToolMode::ForwardToDrawingTool(wxMouseEvent& event) {
    // The drawing tool's own steps are nested in the tool's: what it adds is recorded,
    // and taken back by Escape, with the transform.
    ktDocumentChangeProbe probe(view_->GetDoc());
    if (lineMode_) lineMode_->OnMouseEvent(event);
    else if (vectorMode_) vectorMode_->OnMouseEvent(event);
    changed_ = changed_ || probe.Changed();
}

void ktTransformToolMode::Apply(const ktItemWeakRef& definingItem) {
    ktDrawView* view = view_;
    // Popping the mode may release it: everything it still needs is kept here.
    const ktDrawView::ModePtr self = view->GetMode();
    ktTransformGenerator generator(type_, items_, definingItem);
    // The mode goes first, so that the view returns to the tool before it; the value of a
    // new rotation or dilation is then edited over that tool.
    view->ResetMode();
    view->PopMode();
    view->RunGenerator(generator);
    changed_ = true;
    view->ResetMode();
}

void ktTransformToolMode::ApplyExisting(const ktItemWeakRef& transform) {
    ktDrawView* view = view_;
    const ktDrawView::ModePtr self = view->GetMode();
    ktDoc* doc = view->GetDoc();
    // Only the tool's items may carry the mark the engine maps: the clicked transform
    // was selected by the click.
    view->ResetMode();
    view->PopMode();
    // The step is named after the transform applied, which need not be the tool's: the
    // tool's own step is closed first (it has changed nothing, as a transform is picked
    // before anything is drawn, and then records nothing), and the application gets a
    // step of its own.
    if (step_) step_->SetDiscard(!changed_);
    step_.reset();
    changed_ = false;
    {
        ktDoc::CommandScope step(doc, ktTransformGenerator::StepName(TransformTypeOf(transform)));
        {
            ktDoc::UpdateLock hold(doc);
            doc->ApplyTransform(transform, items_);
            doc->Modify(true);
        }
        step.SetDiscard(false);
    }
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
    // A centre, mirror or vector under way may already have put points into the figure:
    // the step restores the state from before the tool, so nothing is left and nothing
    // recorded.
    if (step_ && changed_) step_->MarkRevert();
    changed_ = false;
    ktDrawView* view = view_;
    if (view == nullptr) return;
    const ktDrawView::ModePtr self = view->GetMode();
    view->PopMode();
    if (ktDoc* doc = view->GetDoc()) doc->DeselectAll();
    view->OnUpdate(nullptr);
}

}  // namespace qb
