/*
 * Builds picture buttons on the toolkit's bitmap button and adds a kind of which one per parent
 * stays chosen. awxButton keeps its pictures and hands the valid ones to the toolkit, which swaps
 * them as the mouse moves and presses. awxRadioButton reads the kept pictures back to replace its
 * label picture, so that the chosen look lasts after the mouse is released.
 */
#include "ui/widgets/kit_buttons.h"

namespace qb {

wxIMPLEMENT_DYNAMIC_CLASS(awxButton, wxBitmapButton);
wxIMPLEMENT_DYNAMIC_CLASS(awxRadioButton, awxButton);

awxButton::awxButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                     const wxBitmap& normal, const wxBitmap& hover, const wxBitmap& pressed,
                     const wxBitmap& disabled) {
    Create(parent, id, pos, size, normal, hover, pressed, disabled);
}

bool awxButton::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       const wxBitmap& normal, const wxBitmap& hover, const wxBitmap& pressed,
                       const wxBitmap& disabled) {
    // Kept here because the toolkit's label picture changes later: SetValue needs the original
    // normal picture to undo the chosen look.
    normal_ = normal;
    hover_ = hover;
    pressed_ = pressed;
    disabled_ = disabled;
    if (!wxBitmapButton::Create(parent, id, normal, pos, size, wxBU_AUTODRAW | wxBORDER_NONE)) {
        return false;
    }
    if (hover.IsOk()) SetBitmapCurrent(hover);
    if (pressed.IsOk()) SetBitmapPressed(pressed);
    if (disabled.IsOk()) SetBitmapDisabled(disabled);
    return true;
}

awxRadioButton::awxRadioButton(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                               const wxSize& size, const wxBitmap& normal, const wxBitmap& hover,
                               const wxBitmap& pressed, const wxBitmap& disabled)
    : awxButton(parent, id, pos, size, normal, hover, pressed, disabled) {
    Bind(wxEVT_BUTTON, &awxRadioButton::OnClick, this);
}

void awxRadioButton::SetValue(bool chosen) {
    chosen_ = chosen;
    const wxBitmap& picture =
        chosen && GetPressedPicture().IsOk() ? GetPressedPicture() : GetNormalPicture();
    if (picture.IsOk()) SetBitmapLabel(picture);
    Refresh();
}

void awxRadioButton::OnClick(wxCommandEvent& event) {
    if (wxWindow* parent = GetParent()) {
        for (wxWindow* sibling : parent->GetChildren()) {
            // The cast gives null for children of other kinds, so labels and plain picture buttons
            // in the panel are passed over. Only direct children of the same parent form the
            // group.
            auto* other = dynamic_cast<awxRadioButton*>(sibling);
            if (other != nullptr && other != this && other->GetValue()) other->SetValue(false);
        }
    }
    // Clicking the button already chosen leaves it chosen; a click never releases it.
    SetValue(true);
    event.Skip();  // the panel's owner still gets the command
}

}  // namespace qb
