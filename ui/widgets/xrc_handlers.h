#pragma once

// The program's own window-layout handlers: they turn layout objects into the
// program's widget classes.
//   ktToolPanelButtonXmlHandler  "wxBitmapButton" of the tool panels: two-state
//                                buttons, radio buttons or plain kit buttons by id;
//   wxAuiToolbarXmlHandler       "wxToolBar" (with "tool" and "separator" children)
//                                as a dockable AUI tool bar;
//   wxBitmapButtonExXmlHandler   "wxBitmapButton" as a two-state bitmap button;
//   wxDialogExXmlHandler         "wxDialog" as the program's dialog base.
// The style names each accepts are in the constructors. The tool-bar style value
// goes to the AUI tool bar unchanged, so its bits mean the AUI tool bar's styles
// (64, the default, is a horizontal layout of icons and texts).

#include <set>

#include "ui/widgets/xml_resource_ex.h"

class wxAuiToolBar;

namespace qb {

// What the two bitmap-button handlers share: a two-state bitmap button made from
// (or filling the supplied instance with) the current layout object.
class BitmapButtonExResourceHandler : public wxXmlResourceHandlerEx {
protected:
    wxObject* CreateBitmapButtonEx();
    // The style names of bitmap buttons.
    void AddBitmapButtonStyles();
};

class ktToolPanelButtonXmlHandler : public BitmapButtonExResourceHandler {
public:
    ktToolPanelButtonXmlHandler();

    bool CanHandle(wxXmlNode* node) override;
    wxObject* DoCreateResource() override;

    // Window ids whose buttons become two-state bitmap buttons, and radio buttons.
    const std::set<int>& BitmapButtonIds() const { return bitmapButtonIds_; }
    const std::set<int>& RadioIds() const { return radioIds_; }

private:
    wxObject* CreateKitButton(bool radio);
    // The picture of `param`, greyed when asked; invalid when the parameter is empty
    // or names no picture.
    wxBitmap LoadButtonBitmap(const wxString& param, bool grey);

    std::set<int> bitmapButtonIds_;
    std::set<int> radioIds_;

    wxDECLARE_DYNAMIC_CLASS(ktToolPanelButtonXmlHandler);
};

class wxAuiToolbarXmlHandler : public wxXmlResourceHandlerEx {
public:
    wxAuiToolbarXmlHandler();

    bool CanHandle(wxXmlNode* node) override;
    wxObject* DoCreateResource() override;

private:
    wxObject* CreateTool();
    wxObject* CreateSeparator();
    wxObject* CreateToolBar();

    wxAuiToolBar* currentToolBar_ = nullptr;
    bool inside_ = false;

    wxDECLARE_DYNAMIC_CLASS(wxAuiToolbarXmlHandler);
};

class wxBitmapButtonExXmlHandler : public BitmapButtonExResourceHandler {
public:
    wxBitmapButtonExXmlHandler();

    bool CanHandle(wxXmlNode* node) override;
    wxObject* DoCreateResource() override;

    wxDECLARE_DYNAMIC_CLASS(wxBitmapButtonExXmlHandler);
};

class wxDialogExXmlHandler : public wxXmlResourceHandlerEx {
public:
    wxDialogExXmlHandler();

    bool CanHandle(wxXmlNode* node) override;
    wxObject* DoCreateResource() override;

    wxDECLARE_DYNAMIC_CLASS(wxDialogExXmlHandler);
};

}  // namespace qb
