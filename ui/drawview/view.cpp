/*
 * Ties a view to one document at a time, registering it for view state and leaving again on a
 * switch or destruction; the remaining hooks are defaults.
 */
#include "ui/drawview/view.h"

#include "doc/model/doc.h"

namespace qb {

ktView::~ktView() { UnregisterFromDocument(); }

void ktView::SetDocument(ktDoc* document) {
    if (document == document_) return;
    UnregisterFromDocument();
    document_ = document;
    if (document_ != nullptr) {
        documentLifetime_ = document_->GetLifetime();
        document_->AddViewState(this);
    }
}

void ktView::UnregisterFromDocument() {
    // The raw pointer can outlast the document; the weak lifetime tells whether it may still be
    // used.
    if (document_ != nullptr && !documentLifetime_.expired()) document_->RemoveViewState(this);
    // An empty weak pointer counts as expired, so a repeated call does nothing.
    documentLifetime_.reset();
}

bool ktView::OnCreate(ktDoc* document, long /*flags*/) {
    SetDocument(document);
    return true;
}

void ktView::OnActivateView(bool /*activate*/) {}

void ktView::OnUpdate(ktView* /*sender*/) {}

void ktView::OnChangeFilename() {}

bool ktView::OnClose(bool /*deleteWindow*/) {
    Activate(false);
    return true;
}

bool ktView::EndValueEditing() { return true; }

wxString ktView::GetDisabledReason(int /*commandId*/) const { return wxString(); }

void ktView::Activate(bool activate) {
    // Set first, so an OnActivateView override already sees the new state.
    active_ = activate;
    OnActivateView(activate);
}

bool ktView::ReadViewState(const unsigned char* /*text*/, std::size_t /*length*/) { return true; }

bool ktView::ReadViewStateFile(const wxString& /*fileName*/) { return true; }

bool ktView::WriteViewState(wxXmlOutputStream& /*stream*/, bool /*withDisplay*/) { return true; }

}  // namespace qb
