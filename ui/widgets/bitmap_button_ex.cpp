/*
 * Shows one of two stored pictures as a button's label and the other as its pressed look, swapping
 * them with the state, and turns pictures read through the virtual file system into bitmaps. Both
 * picture setters end in ApplyState, which hands the pair to the toolkit; a bare state change
 * needs that call from the owner.
 */
#include "ui/widgets/bitmap_button_ex.h"

#include <wx/image.h>

#include "ui/widgets/image_fs.h"

namespace qb {

wxIMPLEMENT_DYNAMIC_CLASS(wxBitmapButtonEx, wxBitmapButton);

bool wxBitmapButtonEx::Create(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap,
                              const wxPoint& pos, const wxSize& size, long style,
                              const wxValidator& validator, const wxString& name) {
    const bool created = wxBitmapButton::Create(parent, id, bitmap, pos, size, style, validator, name);
    on_ = false;
    offBitmap_ = GetBitmapLabel();
    onBitmap_ = GetBitmapPressed();
    return created;
}

void wxBitmapButtonEx::SetOffBitmap(const wxBitmap& bitmap) {
    offBitmap_ = bitmap;
    ApplyState();
}

void wxBitmapButtonEx::SetOnBitmap(const wxBitmap& bitmap) {
    onBitmap_ = bitmap;
    ApplyState();
}

void wxBitmapButtonEx::ApplyState() {
    const wxBitmap& label = on_ ? onBitmap_ : offBitmap_;
    const wxBitmap& pressed = on_ ? offBitmap_ : onBitmap_;
    SetBitmapLabel(label);
    SetBitmapPressed(pressed);
    // The new label may differ in size, so the cached best size is dropped before repainting.
    InvalidateBestSize();
    Refresh(true);
}

wxBitmapFS::wxBitmapFS(const wxString& location, wxBitmapType type) { LoadFile(location, type); }

bool wxBitmapFS::LoadFile(const wxString& location, wxBitmapType /*type*/) {
    wxImageFS image;
    // On failure the bitmap keeps what it held.
    if (!image.LoadFile(location, wxBITMAP_TYPE_ANY, -1) || !image.IsOk()) return false;
    wxBitmap::operator=(wxBitmap(image));
    return true;
}

}  // namespace qb
