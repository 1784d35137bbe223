#pragma once

// wxAuiNotebookEx: the program's docking notebook (the frame's page notebook and the
// output window's tabs). It adds two things to the toolkit's notebook:
//   - an image list whose entries become the tab pictures, kept with or without
//     ownership;
//   - a lock: while the program is busy the user can neither switch nor close pages.

#include <wx/aui/auibook.h>

class wxImageList;

namespace qb {

class wxAuiNotebookEx : public wxAuiNotebook {
public:
    wxAuiNotebookEx();
    wxAuiNotebookEx(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxAUI_NB_DEFAULT_STYLE);
    ~wxAuiNotebookEx() override;

    // --- Image list -------------------------------------------------------------------------
    // Takes the list over: the notebook deletes it.
    void AssignImageList(wxImageList* list);
    // Uses the list without taking it over.
    void SetImageList(wxImageList* list) override;
    // Deletes the list when the notebook owns it; afterwards there is none.
    void FreeImageList();
    wxImageList* GetImageList() const { return imageList_; }
    bool OwnsImageList() const { return ownsImageList_; }

    // Adds a page whose tab shows the list's entry at the index; an index outside the list
    // (-1 for none) adds the page without a picture.
    using wxAuiNotebook::AddPage;
    bool AddPage(wxWindow* page, const wxString& caption, bool select, int imageIndex) override;
    // Gives the page the list's picture at the index; false (the page unchanged) when the
    // page or the index is outside.
    bool SetPageImage(size_t page, int imageIndex) override;

    // --- Lock ---------------------------------------------------------------------------------
    // While locked, a page change or a page close the user asks for is refused.
    void SetLocked(bool locked) { locked_ = locked; }
    bool IsLocked() const { return locked_; }

protected:
    // While locked, a page change or close of this notebook is vetoed before any handler.
    bool TryBefore(wxEvent& event) override;

private:
    // The picture of the list's entry, or no picture for an index outside the list.
    wxBitmap ImageAt(int imageIndex) const;

    bool locked_ = false;
    wxImageList* imageList_ = nullptr;
    bool ownsImageList_ = false;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxAuiNotebookEx);
};

}  // namespace qb
