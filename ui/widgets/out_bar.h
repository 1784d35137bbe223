#pragma once

// A vertical page selector: a column of items, one of them selected, each a 120 x 70 pixel
// panel that shows its label. Clicking an item selects it, and the bar tells its parent
// with a list-box selection event carrying the item's index. The settings dialog uses it
// beside a book of pages.
//
// wxOutBarItem is the plain item (its label centred on white, on a light blue when
// selected); wxOutBarItemEx adds a full-colour picture above the label and paints without
// flicker, through a buffer copied to the window in one step.

#include <vector>

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/string.h>

class wxDC;

namespace qb {

class wxOutBar;

class wxOutBarItem : public wxWindow {
public:
    static constexpr int kWidth = 120;
    static constexpr int kHeight = 70;

    // `value` is kept for the owner; `icon` is the item's own small picture (unused by
    // the plain item's drawing, as by the extended one's).
    wxOutBarItem(wxOutBar* bar, int id, const wxPoint& position, long value, const wxImage& icon,
                 const wxString& label);

    const wxString& GetLabelText() const { return label_; }
    long GetValue() const { return value_; }
    bool IsSelectedItem() const;
    // The picture the item was last drawn into.
    const wxBitmap& GetBuffer() const { return buffer_; }
    // Draws the whole item into its buffer; the plain item: its background and its label.
    virtual void RenderBuffer();

protected:
    wxOutBar* GetBar() const { return bar_; }
    wxBitmap& Buffer() { return buffer_; }
    const wxFont& GetItemFont() const { return font_; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);

    wxOutBar* bar_;
    long value_;
    wxImage icon_;
    wxString label_;
    wxFont font_;
    wxBitmap buffer_;
};

// The item with a picture: the picture at (28, 2), the label centred below it in a
// 104-pixel column and a 20-pixel row. Without a picture it looks like the plain item.
class wxOutBarItemEx : public wxOutBarItem {
public:
    // Takes the picture (null for none).
    wxOutBarItemEx(wxOutBar* bar, int id, const wxPoint& position, long value, wxBitmap* picture,
                   const wxString& label);
    ~wxOutBarItemEx() override;
    wxOutBarItemEx(const wxOutBarItemEx&) = delete;
    wxOutBarItemEx& operator=(const wxOutBarItemEx&) = delete;

    void RenderBuffer() override;
    void DrawContent(wxDC& dc);
    // Draws the buffer anew and copies it to the window at once.
    void PaintNow();

    // Where the label starts for a label of the size: centred in the column and the row,
    // never before their start.
    static wxPoint LabelPosition(const wxSize& label);

private:
    void OnEraseBackground(wxEraseEvent& event);

    wxBitmap* picture_;
};

// Scrolls when its window is shorter than its items.
class wxOutBar : public wxScrolledWindow {
public:
    wxOutBar(wxWindow* parent, wxWindowID id);

    // Appends an item with the picture (taken; null for none) and the label.
    wxOutBarItemEx* AddItem(wxBitmap* picture, const wxString& label);
    int GetItemCount() const { return static_cast<int>(items_.size()); }
    wxOutBarItem* GetItem(int index) const;
    int GetSelection() const { return selection_; }
    // Selects the item without telling anybody (the owner's own choice).
    void SetSelection(int index);
    // Selects the item as a click does: the parent gets a list-box selection event with
    // the index, when the selection changed.
    void SelectByUser(int index);
    int IndexOf(const wxOutBarItem* item) const;

private:
    std::vector<wxOutBarItem*> items_;
    int selection_ = -1;
};

}  // namespace qb
