#include "ui/drawview/view.h"

namespace qb {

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

void ktView::Activate(bool activate) {
    active_ = activate;
    OnActivateView(activate);
}

bool ktView::ReadViewState(const char* /*text*/, std::size_t /*length*/) { return true; }

bool ktView::ReadViewStateFile(const wxString& /*fileName*/) { return true; }

bool ktView::WriteViewState(wxXmlOutputStream& /*stream*/, bool /*withDisplay*/) { return true; }

}  // namespace qb
