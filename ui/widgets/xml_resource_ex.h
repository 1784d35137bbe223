#pragma once

// The program's one window-layout (XRC) resource object, and the base of its own
// resource handlers. Handlers can be recorded under a name and switched on and off,
// so that one is asked only while the layouts that need it are loaded; a switched-
// off handler declines every object, and the toolkit passes it on to the next
// handler (in the end to its own standard one).

#include <map>

#include <wx/xrc/xmlres.h>

class wxToolBar;

namespace qb {

class wxTabbedToolBar;

class wxXmlResourceHandlerEx : public wxXmlResourceHandler {
public:
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

private:
    bool enabled_ = true;
};

class wxXmlResourceEx : public wxXmlResource {
public:
    // Texts of the layouts are translated through the current catalogues; the
    // toolkit's standard handlers are installed.
    wxXmlResourceEx();
    ~wxXmlResourceEx() override;

    // The current resource object; the first call makes one and installs it.
    static wxXmlResourceEx* Get();
    // Makes `resource` the current object and the toolkit's global one; answers the
    // previous current object, which the caller owns.
    static wxXmlResourceEx* Set(wxXmlResourceEx* resource);

    // Puts the handler in front of every handler added before (the resource object
    // owns it) and records it under `name`, replacing an earlier entry of the name.
    void AddNamedHandler(wxXmlResourceHandlerEx* handler, const wxString& name);
    wxXmlResourceHandlerEx* FindNamedHandler(const wxString& name) const;
    // False when no handler has the name.
    bool EnableNamedHandler(const wxString& name);
    // Switches every recorded handler off; answers how many are recorded.
    int DisableNamedHandlers();

    // The notebook resource `name` (nested ones included) as a child of `parent`;
    // null when there is none.
    wxWindow* LoadNotebook(wxWindow* parent, const wxString& name);
    // The bar of tool pages `name` (nested ones included) as a child of `parent`; null when
    // there is none.
    wxTabbedToolBar* LoadTabbedToolBar(wxWindow* parent, const wxString& name);

private:
    // The handlers belong to the toolkit's handler list; this only refers to them.
    std::map<wxString, wxXmlResourceHandlerEx*> namedHandlers_;
};

// The toolkit's own tool bar of the layout `name` as a child of `parent` (the program's
// dockable-bar handler, which only the main frame's bars use, is switched off for it);
// null, quietly, when the layout has none: a window works without its bar.
wxToolBar* LoadToolkitToolBar(wxWindow* parent, const wxString& name);

}  // namespace qb
