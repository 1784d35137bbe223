#include "app/shell/command_tips.h"

#include <wx/aui/auibar.h>
#include <wx/tooltip.h>
#include <wx/window.h>

#include "ui/widgets/pointer_tips.h"

namespace qb {

wxString ktCommandTips::Choose(const Key& key, const wxString& present, bool enabled, const wxString& reason) {
    const auto own = ownTips_.try_emplace(key, present).first;
    return !enabled && !reason.empty() ? reason : own->second;
}

void ktCommandTips::Show(wxAuiToolBar& bar, int toolId, bool enabled, const wxString& reason) {
    if (!bar.FindTool(toolId)) return;
    const wxString present = bar.GetToolShortHelp(toolId);
    const wxString wanted = Choose({&bar, toolId}, present, enabled, reason);
    if (wanted != present) bar.SetToolShortHelp(toolId, wanted);
}

void ktCommandTips::Show(wxWindow& control, bool enabled, const wxString& reason) {
    if (pointerTips_ == nullptr) {
        const wxString present = control.GetToolTipText();
        const wxString wanted = Choose({&control, control.GetId()}, present, enabled, reason);
        // Setting the same tip again would make the toolkit rebuild it on every update.
        if (wanted != present) control.SetToolTip(wanted);
        return;
    }
    const Key key{&control, control.GetId()};
    if (ownTips_.count(key) == 0 && control.GetToolTip() != nullptr) {
        // The layout's tip becomes the control's own; the toolkit shows it no more.
        ownTips_.emplace(key, control.GetToolTipText());
        control.UnsetToolTip();
    }
    pointerTips_->SetTip(control, Choose(key, wxString(), enabled, reason));
}

wxString ktCommandTips::GetTip(const wxWindow& control) const {
    const wxString pointerTip = pointerTips_ != nullptr ? pointerTips_->GetTip(control) : wxString();
    return !pointerTip.empty() ? pointerTip : control.GetToolTipText();
}

void ktCommandTips::SetOwnTip(wxAuiToolBar& bar, int toolId, const wxString& tip) {
    if (!bar.FindTool(toolId)) return;
    const Key key{&bar, toolId};
    const auto found = ownTips_.find(key);
    const wxString present = bar.GetToolShortHelp(toolId);
    // A tool that shows its reason keeps it until it is enabled again.
    const bool showsOwn = found == ownTips_.end() || present == found->second;
    ownTips_[key] = tip;
    if (showsOwn && present != tip) bar.SetToolShortHelp(toolId, tip);
}

}  // namespace qb
