/*
 * Builds widgets from the nodes of an XRC layout. The resource system offers a node to a handler's
 * CanHandle, and DoCreateResource then reads the node's parameters, creates the window and applies
 * the common window settings with SetupWindow. The two bitmap-button handlers share one routine
 * for two-state buttons, and the tool-panel handler chooses the widget by window id. The tool-bar
 * handler is re-entered for its own children, so it keeps the current bar and a flag between those
 * nested calls. Dialogs are created first and then sized, filled and centred.
 */
#include "ui/widgets/xrc_handlers.h"

#include <wx/artprov.h>
#include <wx/aui/auibar.h>
#include <wx/image.h>
#include <wx/xml/xml.h>

#include "ui/widgets/bitmap_button_ex.h"
#include "ui/widgets/dialog_ex.h"
#include "ui/widgets/image_ops.h"
#include "ui/widgets/kit_buttons.h"

namespace qb {

wxIMPLEMENT_DYNAMIC_CLASS(ktToolPanelButtonXmlHandler, wxXmlResourceHandler);
wxIMPLEMENT_DYNAMIC_CLASS(wxAuiToolbarXmlHandler, wxXmlResourceHandler);
wxIMPLEMENT_DYNAMIC_CLASS(wxBitmapButtonExXmlHandler, wxXmlResourceHandler);
wxIMPLEMENT_DYNAMIC_CLASS(wxDialogExXmlHandler, wxXmlResourceHandler);

namespace {

// The tool-panel buttons that switch between two pictures.
const wxChar* const kTwoStateButtonNames[] = {
    wxS("wxID_BUTTON_CLOSE"), wxS("wxID_BUTTON_DETACH"), wxS("wxID_BUTTON_EXPAND"),
    wxS("wxID_PVD_LOCKED"),   wxS("wxID_PVD_BEGINNING"), wxS("wxID_PVD_END"),
    wxS("wxID_PVD_PAUSE"),    wxS("wxID_PVD_PLAY"),      wxS("wxID_PVD_STOP"),
};

// The drawing modes: one of them is chosen at a time.
const wxChar* const kModeButtonNames[] = {
    wxS("DRAW_CIRCLE_MODE"),        wxS("DRAW_EXPRESSION_MODE"),
    wxS("DRAW_EXPRESSION_ANNOTATION_MODE"), wxS("DRAW_FUNCTION"),
    wxS("DRAW_LINE_INFINITE_MODE"), wxS("DRAW_LINE_SEGMENT_MODE"),
    wxS("DRAW_LINE_VECTOR_MODE"),   wxS("DRAW_PICTURE_MODE"),
    wxS("DRAW_POINT_MODE"),         wxS("DRAW_POLYGON_MODE"),
    wxS("DRAW_TEXT_MODE"),          wxS("EDIT_SELECT_MODE"),
    wxS("DRAW_ELLIPSE_MODE"),       wxS("DRAW_PARABOLA_MODE"),
    wxS("DRAW_HYPERBOLA_MODE"),     wxS("DRAW_ENVELOPE_MODE"),
    wxS("DRAW_CURVE_APPROXIMATION"), wxS("DRAW_ARC"),
    wxS("DRAW_NGON_MODE"),          wxS("DRAW_PLOT_MODE"),
    wxS("DRAW_TABLE_MODE"),
};

// Filters out text, XML comments and parameter elements such as "style" or "bitmapsize", which are
// siblings of the tools under the same tool-bar node.
bool IsToolBarChildElement(const wxXmlNode* node) {
    return node->GetType() == wxXML_ELEMENT_NODE &&
           (node->GetName() == wxS("object") || node->GetName() == wxS("object_ref"));
}

}  // namespace

// ---------------------------------------------------------------- bitmap buttons

void BitmapButtonExResourceHandler::AddBitmapButtonStyles() {
    // GetStyle turns the words of a style parameter into bits by looking them up among the names
    // registered here, so a style name has to be registered before a layout can use it.
    XRC_ADD_STYLE(wxBU_AUTODRAW);
    XRC_ADD_STYLE(wxBU_LEFT);
    XRC_ADD_STYLE(wxBU_RIGHT);
    XRC_ADD_STYLE(wxBU_TOP);
    XRC_ADD_STYLE(wxBU_BOTTOM);
    AddWindowStyles();
}

wxObject* BitmapButtonExResourceHandler::CreateBitmapButtonEx() {
    // Takes the supplied instance when there is one and otherwise makes a new, still windowless
    // button, which is why Create is a separate step.
    XRC_MAKE_INSTANCE(button, wxBitmapButtonEx)
    const wxBitmap normal = GetBitmap(wxS("bitmap"), wxART_OTHER);
    button->Create(m_parentAsWindow, GetID(), normal, GetPosition(), GetSize(),
                   GetStyle(wxS("style"), wxBU_AUTODRAW), wxDefaultValidator, GetName());
    if (GetBool(wxS("default"), false)) button->SetDefault();
    SetupWindow(button);

    // The parameter's text is tested before any picture is loaded, so a button without "selected",
    // "focus" or "disabled" pictures has no setter called for them.
    const bool hasSelected = !GetParamValue(wxS("selected")).empty();
    const wxBitmap selected = hasSelected ? GetBitmap(wxS("selected"), wxART_OTHER) : wxBitmap();
    if (hasSelected) button->SetBitmapPressed(selected);
    if (!GetParamValue(wxS("focus")).empty()) {
        button->SetBitmapFocus(GetBitmap(wxS("focus"), wxART_OTHER));
    }
    if (!GetParamValue(wxS("disabled")).empty()) {
        button->SetBitmapDisabled(GetBitmap(wxS("disabled"), wxART_OTHER));
    }
    // The off picture is the normal one: "default" is the default-button flag, not
    // a picture, and a default button keeps its off picture.
    if (normal.IsOk()) button->SetOffBitmap(normal);
    // The "selected" picture serves twice: as the look while the button is pressed and as the
    // picture of the on state.
    if (hasSelected) button->SetOnBitmap(selected);
    return button;
}

wxBitmapButtonExXmlHandler::wxBitmapButtonExXmlHandler() { AddBitmapButtonStyles(); }

bool wxBitmapButtonExXmlHandler::CanHandle(wxXmlNode* node) {
    return IsEnabled() && IsOfClass(node, wxS("wxBitmapButton"));
}

wxObject* wxBitmapButtonExXmlHandler::DoCreateResource() { return CreateBitmapButtonEx(); }

// ---------------------------------------------------------------- tool-panel buttons

ktToolPanelButtonXmlHandler::ktToolPanelButtonXmlHandler() {
    AddBitmapButtonStyles();
    // The sets hold numeric ids, not names. GetXRCID gives the same number for the same name
    // throughout a run, so these entries can be compared with GetID() of a node later.
    for (const wxChar* name : kTwoStateButtonNames) {
        bitmapButtonIds_.insert(wxXmlResource::GetXRCID(name));
    }
    for (const wxChar* name : kModeButtonNames) radioIds_.insert(wxXmlResource::GetXRCID(name));
}

// Accepts the same class as wxBitmapButtonExXmlHandler. A resource object uses the first of its
// handlers that accepts a node, so when both are enabled in one resource their order decides which
// widget appears.
bool ktToolPanelButtonXmlHandler::CanHandle(wxXmlNode* node) {
    return IsEnabled() && IsOfClass(node, wxS("wxBitmapButton"));
}

// The two-state set is tested first and would win for an id in both sets. An id in neither set
// gives a plain awxButton.
wxObject* ktToolPanelButtonXmlHandler::DoCreateResource() {
    const int id = GetID();
    if (bitmapButtonIds_.count(id) != 0) return CreateBitmapButtonEx();
    return CreateKitButton(radioIds_.count(id) != 0);
}

wxBitmap ktToolPanelButtonXmlHandler::LoadButtonBitmap(const wxString& param, bool grey) {
    if (GetParamValue(param).empty()) return wxBitmap();
    const wxBitmap bitmap = GetBitmap(param, wxART_OTHER);
    if (!bitmap.IsOk()) return wxBitmap();
    // Greying works on pixel data in a wxImage, so the bitmap is converted and a new one is built
    // from the result; the loaded bitmap itself is not altered.
    wxImage image = bitmap.ConvertToImage();
    if (grey) GreyImage(image);
    return wxBitmap(image);
}

// Makes a new button each time and passes on no style value, so the style names registered in the
// constructor matter only for the two-state buttons.
wxObject* ktToolPanelButtonXmlHandler::CreateKitButton(bool radio) {
    const wxBitmap normal = LoadButtonBitmap(wxS("bitmap"), false);
    const wxBitmap hover = LoadButtonBitmap(wxS("focus"), false);
    const wxBitmap pressed = LoadButtonBitmap(wxS("selected"), false);
    wxBitmap disabled = LoadButtonBitmap(wxS("disabled"), false);
    // Without a usable "disabled" picture, the normal one is loaded again and greyed. If the
    // normal picture is missing too, the disabled one stays invalid.
    if (!disabled.IsOk()) disabled = LoadButtonBitmap(wxS("bitmap"), true);

    wxSize size = GetSize();
    // An explicit "size" wins. Otherwise the button is 4 pixels larger than its normal picture
    // each way: a 24 x 20 picture gives a 28 x 24 button.
    if (GetParamValue(wxS("size")).empty() && normal.IsOk()) {
        size = wxSize(normal.GetWidth() + 4, normal.GetHeight() + 4);
    }
    const wxPoint pos = GetPosition();
    awxButton* button =
        radio ? new awxRadioButton(m_parentAsWindow, GetID(), pos, size, normal, hover, pressed,
                                   disabled)
              : new awxButton(m_parentAsWindow, GetID(), pos, size, normal, hover, pressed,
                              disabled);
    SetupWindow(button);
    return button;
}

// ---------------------------------------------------------------- AUI tool bars

wxAuiToolbarXmlHandler::wxAuiToolbarXmlHandler() {
    // The classic tool-bar names with their classic values; the AUI tool bar reads
    // the bits as its own styles.
    AddStyle(wxS("wxTB_FLAT"), 32);
    AddStyle(wxS("wxTB_DOCKABLE"), 64);
    AddStyle(wxS("wxTB_VERTICAL"), 8);
    AddStyle(wxS("wxTB_HORIZONTAL"), 4);
    AddStyle(wxS("wxTB_3DBUTTONS"), 16);
    AddStyle(wxS("wxTB_TEXT"), 256);
    AddStyle(wxS("wxTB_NOICONS"), 128);
    AddStyle(wxS("wxTB_NODIVIDER"), 512);
    AddStyle(wxS("wxTB_NOALIGN"), 1024);
    AddStyle(wxS("wxTB_HORZ_LAYOUT"), 2048);
    // 2304 is 2048 + 256, the bits of wxTB_HORZ_LAYOUT and wxTB_TEXT together.
    AddStyle(wxS("wxTB_HORZ_TEXT"), 2304);
    // Same bit as wxTB_HORIZONTAL, just as wxTB_LEFT below shares 8 with wxTB_VERTICAL; either
    // name of a pair gives the same style value.
    AddStyle(wxS("wxTB_TOP"), 4);
    AddStyle(wxS("wxTB_LEFT"), 8);
    AddStyle(wxS("wxTB_RIGHT"), 16384);
    AddStyle(wxS("wxTB_BOTTOM"), 8192);
    AddWindowStyles();
}

// The accepted classes depend on inside_. While a bar is being filled, only tools and separators
// are claimed, and other children go to the handlers of their own classes; outside a bar, "tool"
// and "separator" are refused.
bool wxAuiToolbarXmlHandler::CanHandle(wxXmlNode* node) {
    if (!IsEnabled()) return false;
    if (inside_) return IsOfClass(node, wxS("tool")) || IsOfClass(node, wxS("separator"));
    return IsOfClass(node, wxS("wxToolBar"));
}

wxObject* wxAuiToolbarXmlHandler::DoCreateResource() {
    if (m_class == wxS("tool")) return CreateTool();
    if (m_class == wxS("separator")) return CreateSeparator();
    return CreateToolBar();
}

// Appends the tool to the bar being filled and returns that bar, since a tool is not a window of
// its own. Gives null when no bar is being filled.
wxObject* wxAuiToolbarXmlHandler::CreateTool() {
    if (currentToolBar_ == nullptr) return nullptr;
    wxItemKind kind = wxITEM_NORMAL;
    if (GetBool(wxS("radio"))) kind = wxITEM_RADIO;
    // Tested after "radio", so a tool with both flags becomes a check tool.
    if (GetBool(wxS("toggle"))) kind = wxITEM_CHECK;
    const int id = GetID();
    const wxBitmap normal = GetBitmap(wxS("bitmap"), wxART_TOOLBAR);
    wxBitmap disabled = GetBitmap(wxS("bitmap2"), wxART_TOOLBAR);
    if (!disabled.IsOk() && normal.IsOk()) {
        // The toolkit's own disabled picture washes the light tool pictures out almost
        // to the bar's colour; the panels' greying keeps their outlines readable.
        wxImage image = normal.ConvertToImage();
        GreyImage(image);
        disabled = wxBitmap(image);
    }
    currentToolBar_->AddTool(id, GetText(wxS("label")), normal, disabled, kind,
                             GetText(wxS("tooltip")), GetText(wxS("longhelp")), nullptr);
    // EnableTool looks the tool up by id, so it has to follow AddTool.
    if (GetBool(wxS("disabled"))) currentToolBar_->EnableTool(id, false);
    return currentToolBar_;
}

wxObject* wxAuiToolbarXmlHandler::CreateSeparator() {
    if (currentToolBar_ == nullptr) return nullptr;
    currentToolBar_->AddSeparator();
    return currentToolBar_;
}

wxObject* wxAuiToolbarXmlHandler::CreateToolBar() {
    const long style = GetStyle(wxS("style"), 64);
    wxAuiToolBar* toolBar = nullptr;
    // A supplied instance has been constructed but has no window yet, so it is completed with
    // Create; otherwise the full constructor does both.
    if (m_instance != nullptr) {
        toolBar = wxStaticCast(m_instance, wxAuiToolBar);
        toolBar->Create(m_parentAsWindow, GetID(), GetPosition(), GetSize(), style);
    } else {
        toolBar = new wxAuiToolBar(m_parentAsWindow, GetID(), GetPosition(), GetSize(), style);
    }
    SetupWindow(toolBar);
    // Each measure is set only when the layout names it, which keeps the bar's own defaults
    // otherwise. They come before Realize, which lays the tools out with them.
    if (HasParam(wxS("bitmapsize"))) toolBar->SetToolBitmapSize(GetSize(wxS("bitmapsize")));
    if (HasParam(wxS("margins"))) toolBar->SetMargins(GetSize(wxS("margins")));
    if (HasParam(wxS("packing"))) toolBar->SetToolPacking(static_cast<int>(GetLong(wxS("packing"), -1)));
    if (HasParam(wxS("separation"))) {
        toolBar->SetToolSeparation(static_cast<int>(GetLong(wxS("separation"), -1)));
    }

    wxXmlNode* first = nullptr;
    for (wxXmlNode* child = m_node->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == wxS("object")) {
            first = child;
            break;
        }
    }
    // Runs only if the first pass found no "object" element, and stops at its first match because
    // the loop condition tests first.
    for (wxXmlNode* child = m_node->GetChildren(); first == nullptr && child != nullptr;
         child = child->GetNext()) {
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == wxS("object_ref")) {
            first = child;
        }
    }
    if (first == nullptr) return toolBar;  // no tools: left unrealised

    // Both members must be set before the children are created: CreateResFromNode comes back to
    // this same handler, where CanHandle reads inside_ and CreateTool and CreateSeparator read
    // currentToolBar_.
    inside_ = true;
    currentToolBar_ = toolBar;
    for (wxXmlNode* child = first; child != nullptr; child = child->GetNext()) {
        if (!IsToolBarChildElement(child)) continue;
        const wxString childClass = child->GetAttribute(wxS("class"));
        wxObject* created = CreateResFromNode(child, toolBar, nullptr);
        // Tools and separators have already added themselves, and their result is the bar. As
        // wxAuiToolBar is itself a wxControl, going on would add the bar to itself.
        if (childClass == wxS("tool") || childClass == wxS("separator")) continue;
        // The cast gives null for a failed creation or an object that is not a control, and such a
        // child is not added to the bar.
        if (auto* control = dynamic_cast<wxControl*>(created)) toolBar->AddControl(control, wxString());
    }
    // Cleared so that the next "wxToolBar" node is accepted again and no pointer to this bar is
    // kept.
    inside_ = false;
    currentToolBar_ = nullptr;
    // Computes the layout from the items present, so it follows the last AddTool, AddSeparator and
    // AddControl.
    toolBar->Realize();
    return toolBar;
}

// ---------------------------------------------------------------- dialogs

wxDialogExXmlHandler::wxDialogExXmlHandler() {
    XRC_ADD_STYLE(wxSTAY_ON_TOP);
    XRC_ADD_STYLE(wxCAPTION);
    XRC_ADD_STYLE(wxDEFAULT_DIALOG_STYLE);
    XRC_ADD_STYLE(wxSYSTEM_MENU);
    XRC_ADD_STYLE(wxRESIZE_BORDER);
    XRC_ADD_STYLE(wxCLOSE_BOX);
    XRC_ADD_STYLE(wxDIALOG_NO_PARENT);
    XRC_ADD_STYLE(wxTAB_TRAVERSAL);
    XRC_ADD_STYLE(wxWS_EX_VALIDATE_RECURSIVELY);
    XRC_ADD_STYLE(wxCLIP_CHILDREN);
    XRC_ADD_STYLE(wxMAXIMIZE_BOX);
    XRC_ADD_STYLE(wxMINIMIZE_BOX);
    AddWindowStyles();
}

bool wxDialogExXmlHandler::CanHandle(wxXmlNode* node) {
    return IsEnabled() && IsOfClass(node, wxS("wxDialog"));
}

wxObject* wxDialogExXmlHandler::DoCreateResource() {
    // The dialog is created with default position and size, because converting a size given in
    // dialog units needs an existing window.
    XRC_MAKE_INSTANCE(dialog, wxDialogEx)
    dialog->Create(m_parentAsWindow, GetID(), GetText(wxS("title")), wxDefaultPosition,
                   wxDefaultSize, GetStyle(wxS("style"), wxDEFAULT_DIALOG_STYLE), GetName());
    // The size is that of the client area, so the caption and borders come on top of it.
    if (HasParam(wxS("size"))) dialog->SetClientSize(GetSize(wxS("size"), dialog));
    if (HasParam(wxS("pos"))) dialog->Move(GetPosition());
    SetupWindow(dialog);
    CreateChildren(dialog);
    // Centring comes last, when the size and children are settled, and it replaces a position set
    // from "pos".
    if (GetBool(wxS("centered"), false)) dialog->Centre(wxBOTH);
    return dialog;
}

}  // namespace qb
