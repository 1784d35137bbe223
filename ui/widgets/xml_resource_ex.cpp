#include "ui/widgets/xml_resource_ex.h"

#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/toolbar.h>

#include "ui/widgets/tabbed_tool_bar.h"

namespace qb {

namespace {

wxXmlResourceEx* g_currentXmlResource = nullptr;

}  // namespace

// No reloading: the layouts come from the program's own archive or folder, which do not
// change while it runs, and the check for a newer file opens every loaded layout again
// (inside the archive: the archive itself) at each window, menu or picture made from them.
wxXmlResourceEx::wxXmlResourceEx() : wxXmlResource(wxXRC_USE_LOCALE | wxXRC_NO_RELOADING, wxString()) {
    InitAllHandlers();
    // Bars of tool pages are made by their class name like the toolkit's own windows.
    AddHandler(new wxTabbedToolBarXmlHandler());
}

wxXmlResourceEx::~wxXmlResourceEx() {
    // The table goes before the base deletes the handlers it points to.
    namedHandlers_.clear();
    if (g_currentXmlResource == this) g_currentXmlResource = nullptr;
    // Still the toolkit's global (deleted by its owner rather than by the toolkit's
    // shut-down): the toolkit must not keep the pointer.
    wxXmlResource* global = wxXmlResource::Set(nullptr);
    if (global != this) wxXmlResource::Set(global);
}

wxXmlResourceEx* wxXmlResourceEx::Get() {
    if (g_currentXmlResource == nullptr) Set(new wxXmlResourceEx());
    return g_currentXmlResource;
}

wxXmlResourceEx* wxXmlResourceEx::Set(wxXmlResourceEx* resource) {
    wxXmlResourceEx* previous = g_currentXmlResource;
    g_currentXmlResource = resource;
    wxXmlResource* toolkitPrevious = wxXmlResource::Set(resource);
    // A plain resource object the toolkit made on its own is nobody else's to delete.
    if (toolkitPrevious != nullptr && toolkitPrevious != previous && toolkitPrevious != resource) {
        delete toolkitPrevious;
    }
    return previous;
}

void wxXmlResourceEx::AddNamedHandler(wxXmlResourceHandlerEx* handler, const wxString& name) {
    InsertHandler(handler);
    namedHandlers_[name] = handler;
}

wxXmlResourceHandlerEx* wxXmlResourceEx::FindNamedHandler(const wxString& name) const {
    const auto found = namedHandlers_.find(name);
    return found == namedHandlers_.end() ? nullptr : found->second;
}

bool wxXmlResourceEx::EnableNamedHandler(const wxString& name) {
    wxXmlResourceHandlerEx* handler = FindNamedHandler(name);
    if (handler == nullptr) return false;
    handler->SetEnabled(true);
    return true;
}

int wxXmlResourceEx::DisableNamedHandlers() {
    for (auto& [name, handler] : namedHandlers_) handler->SetEnabled(false);
    return static_cast<int>(namedHandlers_.size());
}

wxWindow* wxXmlResourceEx::LoadNotebook(wxWindow* parent, const wxString& name) {
    return dynamic_cast<wxWindow*>(LoadObjectRecursively(parent, name, wxS("wxNotebook")));
}

wxTabbedToolBar* wxXmlResourceEx::LoadTabbedToolBar(wxWindow* parent, const wxString& name) {
    return dynamic_cast<wxTabbedToolBar*>(LoadObjectRecursively(parent, name, wxS("wxTabbedToolBar")));
}

wxToolBar* LoadToolkitToolBar(wxWindow* parent, const wxString& name) {
    wxXmlResourceEx* resources = wxXmlResourceEx::Get();
    const wxLogNull quiet;
    resources->DisableNamedHandlers();
    wxObject* loaded = resources->LoadObject(parent, name, wxS("wxToolBar"));
    auto* bar = dynamic_cast<wxToolBar*>(loaded);
    if (bar == nullptr) {
        if (auto* window = dynamic_cast<wxWindow*>(loaded)) window->Destroy();
        else delete loaded;
    }
    return bar;
}

}  // namespace qb
