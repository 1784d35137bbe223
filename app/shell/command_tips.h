#pragma once

// ktCommandTips: the tips of the main tool bar's tools and the tool panels' buttons. A
// disabled control shows why it is disabled as its tip; enabled again, it gets its own tip
// back. A control's own tip is the one its layout gave it, remembered the first time the
// control is seen, unless the frame sets another (the Undo and Redo tools show the step
// they would take back or bring back). The panels' buttons show their tips through the
// program's pointer tips (wrapped to fit the screen, gone with their reason), which take
// over from the toolkit's tip the layout gave.

#include <map>
#include <utility>

#include <wx/string.h>

class wxAuiToolBar;
class wxObject;
class wxWindow;

namespace qb {

class ktPointerTips;

class ktCommandTips {
public:
    // The pointer tips the panels' controls show their tips through; none: the toolkit's.
    void SetPointerTips(ktPointerTips* tips) { pointerTips_ = tips; }
    // The tip a panel's control shows now.
    wxString GetTip(const wxWindow& control) const;

    // The tool of that id on the bar, enabled or not, with the reason it would be disabled.
    void Show(wxAuiToolBar& bar, int toolId, bool enabled, const wxString& reason);
    // A button (or other control) of a tool panel.
    void Show(wxWindow& control, bool enabled, const wxString& reason);
    // Replaces the tool's own tip; shown at once unless the tool is disabled with a reason.
    void SetOwnTip(wxAuiToolBar& bar, int toolId, const wxString& tip);

private:
    using Key = std::pair<const wxObject*, int>;
    // The tip the control should show now; remembers the present one as its own first.
    wxString Choose(const Key& key, const wxString& present, bool enabled, const wxString& reason);

    std::map<Key, wxString> ownTips_;
    ktPointerTips* pointerTips_ = nullptr;
};

}  // namespace qb
