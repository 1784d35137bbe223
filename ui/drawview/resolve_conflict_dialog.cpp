#include "ui/drawview/resolve_conflict_dialog.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include "doc/items/item.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/view_frame.h"
#include "ui/widgets/xml_resource_ex.h"

namespace qb {

const wxString ktResolveConstraintConflictDrawerDialog::kLayoutName = wxS("RESOLVE_CONSTRAINT_CONFLICT_DLG_DRAW");
const wxString ktResolveConstraintConflictDrawerDialog::kTextName = wxS("RCC_STATIC");
const wxString ktResolveConstraintConflictDrawerDialog::kValueTextName = wxS("RCC_VALUE_STATIC");
const wxString ktResolveConstraintConflictDrawerDialog::kDiscardName = wxS("RCC_DISCARD_ADDED_RADIO");
const wxString ktResolveConstraintConflictDrawerDialog::kAnnotateName = wxS("RCC_ANNOTATE_ADDED_RADIO");

namespace {

// The explanation wraps at this width (device-independent pixels) instead of making the
// dialog as wide as its sentence.
constexpr int kTextWrapWidth = 420;

// Sets the symbolic hold for the time of the modal run: a person may take a while to
// answer, and the idle events meanwhile must not start evaluations of a figure that is
// about to change. The hold the document had before comes back.
class SymbolicHoldScope {
public:
    explicit SymbolicHoldScope(ktDoc& document) : document_(document), previous_(document.GetSymbolicHold()) {
        document_.SetSymbolicHold(true);
    }
    ~SymbolicHoldScope() { document_.SetSymbolicHold(previous_); }
    SymbolicHoldScope(const SymbolicHoldScope&) = delete;
    SymbolicHoldScope& operator=(const SymbolicHoldScope&) = delete;

private:
    ktDoc& document_;
    bool previous_;
};

}  // namespace

ktResolveConstraintConflictDrawerDialog::ktResolveConstraintConflictDrawerDialog(
    wxWindow* parent, ktViewFrame* frame, ktDoc* document, std::shared_ptr<ktDoc::ConstraintReport> report)
    : parent_(parent), document_(document), report_(std::move(report)), frame_(frame) {
    if (report_) item_ = report_->item;
}

wxString ktResolveConstraintConflictDrawerDialog::FillPlaceholder(const wxString& label, const wxString& kindName) {
    wxString filled = label;
    filled.Replace(wxS("%s"), kindName, false);
    return filled;
}

bool ktResolveConstraintConflictDrawerDialog::Create() {
    if (document_ == nullptr) return false;
    wxXmlResource* layouts = wxXmlResourceEx::Get();
    // Asking first keeps a missing layout from logging an error the user cannot act on:
    // the caller falls back to discarding.
    if (layouts == nullptr || layouts->GetResourceNode(kLayoutName) == nullptr) return false;
    if (GetHandle() == nullptr && !layouts->LoadDialog(this, parent_, kLayoutName)) return false;
    const ktItemPtr item = item_.lock();
    if (!item) return false;
    const wxString kindName(item->GetKindName());
    text_ = dynamic_cast<wxStaticText*>(FindWindow(wxXmlResource::GetXRCID(kTextName)));
    discard_ = dynamic_cast<wxRadioButton*>(FindWindow(wxXmlResource::GetXRCID(kDiscardName)));
    annotate_ = dynamic_cast<wxRadioButton*>(FindWindow(wxXmlResource::GetXRCID(kAnnotateName)));
    if (text_ == nullptr || discard_ == nullptr || annotate_ == nullptr) return false;
    annotate_->SetLabel(FillPlaceholder(annotate_->GetLabel(), kindName));
    discard_->SetLabel(FillPlaceholder(discard_->GetLabel(), kindName));
    // A layout without the refused-value text still explains the conflict.
    const auto* valueText = dynamic_cast<wxStaticText*>(FindWindow(wxXmlResource::GetXRCID(kValueTextName)));
    const wxString explanation = valueRefused_ && valueText != nullptr ? valueText->GetLabel() : text_->GetLabel();
    text_->SetLabel(FillPlaceholder(explanation, kindName));
    text_->Wrap(FromDIP(kTextWrapWidth));
    annotate_->Enable(document_->CanConvertConstraintToAnnotation(item_));
    discard_->SetValue(true);
    if (wxSizer* sizer = GetSizer()) sizer->SetSizeHints(this);
    return true;
}

bool ktResolveConstraintConflictDrawerDialog::Run() {
    if (document_ == nullptr || !report_) return false;
    if (!Create()) {
        Discard();
        return false;
    }
    int answer = wxID_CANCEL;
    {
        const SymbolicHoldScope hold(*document_);
        answer = ktDialogRunner::Get().RunConflictDialog(*this);
    }
    if (answer == wxID_OK && IsAnnotateChosen() && Annotate()) return true;
    Discard();
    return false;
}

bool ktResolveConstraintConflictDrawerDialog::Annotate() {
    // Inside the still open step: its one undo entry records the figure with the
    // annotation in the constraint's place.
    if (!document_->ConvertConstraintToAnnotation(item_)) return false;
    CloseStep();
    NotifyVariablesChanged();
    return true;
}

void ktResolveConstraintConflictDrawerDialog::Discard() {
    document_->ReleasePendingObjects();
    if (report_ && report_->step) report_->step->MarkRevert();
    // The step goes back to the last stored state and writes no undo entry.
    CloseStep();
    NotifyVariablesChanged();
}

void ktResolveConstraintConflictDrawerDialog::CloseStep() { report_.reset(); }

void ktResolveConstraintConflictDrawerDialog::NotifyVariablesChanged() {
    if (frame_ != nullptr) frame_->NotifyToolPanel(kVariablesToolPanelName, ktToolPanelNotice{});
}

wxString ktResolveConstraintConflictDrawerDialog::GetText() const { return text_ ? text_->GetLabel() : wxString(); }

wxString ktResolveConstraintConflictDrawerDialog::GetDiscardLabel() const {
    return discard_ ? discard_->GetLabel() : wxString();
}

wxString ktResolveConstraintConflictDrawerDialog::GetAnnotateLabel() const {
    return annotate_ ? annotate_->GetLabel() : wxString();
}

bool ktResolveConstraintConflictDrawerDialog::IsAnnotateOffered() const {
    return annotate_ != nullptr && annotate_->IsEnabled();
}

bool ktResolveConstraintConflictDrawerDialog::IsAnnotateChosen() const {
    return IsAnnotateOffered() && annotate_->GetValue();
}

void ktResolveConstraintConflictDrawerDialog::Choose(bool annotate) {
    if (annotate && IsAnnotateOffered()) annotate_->SetValue(true);
    else if (discard_ != nullptr) discard_->SetValue(true);
}

}  // namespace qb
