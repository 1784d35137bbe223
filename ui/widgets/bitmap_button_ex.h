#pragma once

// Two small extensions for the tool panels, the resource loader and the art
// provider: a bitmap button that switches between an on and an off picture, and a
// bitmap that loads itself from any location of the toolkit's virtual file system
// (a picture inside the resource archive, for example).

#include <wx/bitmap.h>
#include <wx/bmpbuttn.h>

namespace qb {

// While off the button shows the off picture and, pressed, the on picture; while
// on the other way round. The owner sets the state and then applies it. (The
// toolkit's own Update means "repaint now" and is left alone: the toolkit calls it
// at times of its own, which must not swap the pictures.)
class wxBitmapButtonEx : public wxBitmapButton {
public:
    wxBitmapButtonEx() = default;

    // The toolkit's creation; then the state is off, the off picture is the
    // button's normal bitmap and the on picture its pressed bitmap.
    bool Create(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxBU_AUTODRAW, const wxValidator& validator = wxDefaultValidator,
                const wxString& name = wxButtonNameStr);

    bool IsOn() const { return on_; }
    // Changes nothing visible until ApplyState.
    void SetOn(bool on) { on_ = on; }

    // Store the picture and apply the state.
    void SetOffBitmap(const wxBitmap& bitmap);
    void SetOnBitmap(const wxBitmap& bitmap);
    const wxBitmap& GetOffBitmap() const { return offBitmap_; }
    const wxBitmap& GetOnBitmap() const { return onBitmap_; }

    // Shows the pictures of the current state and repaints.
    void ApplyState();

private:
    bool on_ = false;
    wxBitmap onBitmap_;
    wxBitmap offBitmap_;

    wxDECLARE_DYNAMIC_CLASS(wxBitmapButtonEx);
};

// A bitmap read through the virtual file system; the image format is recognised
// from the data, whatever the type argument says. A location without an image
// leaves the bitmap invalid.
class wxBitmapFS : public wxBitmap {
public:
    wxBitmapFS() = default;
    explicit wxBitmapFS(const wxString& location, wxBitmapType type = wxBITMAP_TYPE_ANY);

    bool LoadFile(const wxString& location, wxBitmapType type = wxBITMAP_TYPE_ANY) override;
};

}  // namespace qb
