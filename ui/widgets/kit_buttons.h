#pragma once

// The buttons of the main window's tool panels: a picture button with its own
// pictures for the normal, hovered, pressed and disabled states (`awxButton`), and
// one that stays pressed while it is the chosen one of its panel
// (`awxRadioButton`). Built on the toolkit's bitmap button.

#include <wx/bmpbuttn.h>

namespace qb {

class awxButton : public wxBitmapButton {
public:
    awxButton() = default;
    // Pictures that are not valid are left out: the toolkit then shows the normal one.
    awxButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
              const wxBitmap& normal, const wxBitmap& hover, const wxBitmap& pressed,
              const wxBitmap& disabled);

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                const wxBitmap& normal, const wxBitmap& hover, const wxBitmap& pressed,
                const wxBitmap& disabled);

    const wxBitmap& GetNormalPicture() const { return normal_; }
    const wxBitmap& GetHoverPicture() const { return hover_; }
    const wxBitmap& GetPressedPicture() const { return pressed_; }
    const wxBitmap& GetDisabledPicture() const { return disabled_; }

private:
    wxBitmap normal_;
    wxBitmap hover_;
    wxBitmap pressed_;
    wxBitmap disabled_;

    wxDECLARE_DYNAMIC_CLASS(awxButton);
};

// Clicking one makes it the chosen button of its panel: it shows its pressed
// picture, and every other radio button of the same parent is released.
class awxRadioButton : public awxButton {
public:
    awxRadioButton() = default;
    awxRadioButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                   const wxBitmap& normal, const wxBitmap& hover, const wxBitmap& pressed,
                   const wxBitmap& disabled);

    bool GetValue() const { return chosen_; }
    // Chooses or releases this button alone; the others of the panel stay as they are.
    void SetValue(bool chosen);

private:
    void OnClick(wxCommandEvent& event);

    bool chosen_ = false;

    wxDECLARE_DYNAMIC_CLASS(awxRadioButton);
};

}  // namespace qb
