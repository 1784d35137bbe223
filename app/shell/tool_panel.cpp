/*
 * Keeps the pressed button of the tool panels in step with the mode of the draw view. When a panel
 * is loaded it creates a radio box and registers its buttons by command name; from then on Notify
 * turns a mode id into a button and has the box press it, or releases all buttons when the panel
 * has none for that mode. The box is a child window of the panel, so the panel destroys it, and it
 * merely points to the buttons. Notices that arrive before the box exists are ignored.
 */
#include "app/shell/tool_panel.h"

#include <wx/xrc/xmlres.h>

#include "ui/widgets/kit_buttons.h"

namespace qb {

namespace {

// The buttons that join the drawing panel's radio box. A button named in the mode table must stand
// here too, or Press will not find it and the panel shows no tool for that mode.
const char* const kDrawingPanelButtons[] = {
    "DRAW_CIRCLE_MODE",  "DRAW_EXPRESSION_MODE",   "DRAW_FUNCTION",     "DRAW_LINE_INFINITE_MODE",
    "DRAW_LINE_SEGMENT_MODE", "DRAW_LINE_VECTOR_MODE", "DRAW_PICTURE_MODE", "DRAW_POINT_MODE",
    "DRAW_POLYGON_MODE", "DRAW_ELLIPSE_MODE",      "DRAW_PARABOLA_MODE", "DRAW_HYPERBOLA_MODE",
    "DRAW_ENVELOPE_MODE", "DRAW_TEXT_MODE",        "DRAW_CURVE_APPROXIMATION", "DRAW_ARC",
    "DRAW_NGON_MODE",    "EDIT_SELECT_MODE",       "DRAW_TABLE_MODE",   "DRAW_PLOT_MODE",
};

struct ModeButton {
    int modeId;
    const char* button;
};

// Mode ids as they arrive in a notice's value. The ids have gaps: 25, the expression annotation,
// is absent, so entering that mode releases the drawing panel while the annotation panel presses
// its own button.
const ModeButton kDrawingModeButtons[] = {
    {0, "EDIT_SELECT_MODE"},        {4, "DRAW_POINT_MODE"},           {5, "DRAW_LINE_SEGMENT_MODE"},
    {6, "DRAW_LINE_INFINITE_MODE"}, {7, "DRAW_POLYGON_MODE"},         {8, "DRAW_LINE_VECTOR_MODE"},
    {9, "DRAW_CIRCLE_MODE"},        {10, "DRAW_ELLIPSE_MODE"},        {11, "DRAW_HYPERBOLA_MODE"},
    {12, "DRAW_PARABOLA_MODE"},     {13, "DRAW_CURVE_APPROXIMATION"}, {14, "DRAW_ENVELOPE_MODE"},
    {23, "DRAW_TEXT_MODE"},         {24, "DRAW_EXPRESSION_MODE"},     {31, "DRAW_FUNCTION"},
    {32, "DRAW_PICTURE_MODE"},      {33, "DRAW_PLOT_MODE"},           {34, "DRAW_TABLE_MODE"},
    {37, "DRAW_ARC"},               {39, "DRAW_NGON_MODE"},
};

const char* const kExpressionAnnotationButton = "DRAW_EXPRESSION_ANNOTATION_MODE";

// The registry id of a name, or wxID_NONE when no layout or handler ever used it.
int ToolButtonId(const char* name) { return wxXmlResource::GetXRCID(name, wxID_NONE); }

// Shows a button pressed or released; only radio buttons keep a pressed state.
void SetButtonPressed(awxButton* button, bool pressed) {
    // A null pointer or a button that is no radio button fails the cast and is left alone.
    if (auto* radio = dynamic_cast<awxRadioButton*>(button)) radio->SetValue(pressed);
}

bool IsButtonPressed(const awxButton* button) {
    const auto* radio = dynamic_cast<const awxRadioButton*>(button);
    return radio != nullptr && radio->GetValue();
}

}  // namespace

const char* DrawingToolButtonForMode(int modeId) {
    for (const ModeButton& entry : kDrawingModeButtons)
        if (entry.modeId == modeId) return entry.button;
    return nullptr;
}

// --- Radio box -------------------------------------------------------------------------------

awxRadioButtonBox::awxRadioButtonBox(wxWindow* panel)
    : wxWindow(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, wxS("panel")) {
    Hide();
}

void awxRadioButtonBox::Add(awxButton* button) {
    // Null is skipped, so the loops over the list can use their pointers unchecked.
    if (button) buttons_.push_back(button);
}

void awxRadioButtonBox::ReleaseAll() {
    for (awxButton* button : buttons_) SetButtonPressed(button, false);
}

bool awxRadioButtonBox::Press(int id) {
    awxButton* chosen = nullptr;
    for (awxButton* button : buttons_)
        if (button->GetId() == id) chosen = button;
    // The button is looked up before anything is released, so an unknown id leaves the present one
    // pressed.
    if (!chosen) return false;
    ReleaseAll();
    SetButtonPressed(chosen, true);
    // A button of another kind is found but cannot stay pressed; the result is then false, with
    // all buttons released.
    return IsButtonPressed(chosen);
}

int awxRadioButtonBox::GetPressedId() const {
    for (const awxButton* button : buttons_)
        if (IsButtonPressed(button)) return button->GetId();
    return wxID_NONE;
}

// --- Panels ----------------------------------------------------------------------------------

int ktToolPanel::Notify(const ktToolPanelNotice& /*notice*/) { return 0; }

void ktToolPanel::CreateRadioBox() {
    // A second call keeps the existing box and the buttons in it.
    if (!radioBox_) radioBox_ = new awxRadioButtonBox(this);
}

void ktToolPanel::AddToRadioBox(const char* commandName) {
    if (!radioBox_) return;
    const int id = ToolButtonId(commandName);
    if (id == wxID_NONE) return;
    // The cast skips both a name without a window in this panel and a window that is no button of
    // this kit.
    if (auto* button = dynamic_cast<awxButton*>(FindWindow(id))) radioBox_->Add(button);
}

void ktToolPanelDrawing::OnLoaded() {
    // The box has to come first, since AddToRadioBox does nothing without one, and the select tool
    // last, since Press finds only buttons already added.
    CreateRadioBox();
    for (const char* name : kDrawingPanelButtons) AddToRadioBox(name);
    GetRadioBox()->Press(ToolButtonId("EDIT_SELECT_MODE"));
}

int ktToolPanelDrawing::Notify(const ktToolPanelNotice& notice) {
    awxRadioButtonBox* box = GetRadioBox();
    if (!box) return 0;
    if (notice.code == 0) {
        box->ReleaseAll();
    } else if (notice.code == 1) {
        // Value 7, for example, gives "DRAW_POLYGON_MODE". For a mode without a button all are
        // released, so that the previous tool does not still look active.
        const char* name = DrawingToolButtonForMode(notice.value);
        const int id = name ? ToolButtonId(name) : wxID_NONE;
        if (id == wxID_NONE || !box->Press(id)) box->ReleaseAll();
    }
    return 0;
}

void ktToolPanelAnnotation::OnLoaded() {
    CreateRadioBox();
    AddToRadioBox(kExpressionAnnotationButton);
}

int ktToolPanelAnnotation::Notify(const ktToolPanelNotice& notice) {
    awxRadioButtonBox* box = GetRadioBox();
    if (!box) return 0;
    if (notice.code == 0) {
        box->ReleaseAll();
    } else if (notice.code == 1) {
        const int id = ToolButtonId(kExpressionAnnotationButton);
        // Press runs only for mode 25; each other mode releases the button through the earlier
        // conditions.
        if (notice.value != kExpressionAnnotationModeId || id == wxID_NONE || !box->Press(id)) box->ReleaseAll();
    }
    return 0;
}

}  // namespace qb
