#pragma once

// The File menu's workbook commands: open a workbook (its figures replace the open ones),
// save every open figure as one workbook, save it under a new name, close it with all its
// figures. The archive itself is doc/file/workbook_archive.h.

#include <wx/string.h>

class wxWindow;

namespace qb {

class wxDocManagerEx;

class ktWorkbookCommands {
public:
    ktWorkbookCommands(wxWindow& frame, wxDocManagerEx& manager) : frame_(frame), manager_(manager) {}

    // Asks for a workbook and opens its figures, after the open ones were closed (each
    // asks about its changes; one kept cancels the open).
    void Open();
    // Opens the workbook at the path (as Open does after the question).
    bool OpenPath(const wxString& path);
    // Writes every open figure into the workbook at the path, or asks for one when it is
    // empty ("book" becomes "book.qbw"). True when the workbook was written.
    bool Save(const wxString& path);
    // Asks about the workbook's changes, then closes every figure.
    void Close();

    // Menu states: Save when the workbook has changes, Save As and Close with any figure.
    bool CanSave();
    bool HasDocuments() const;

private:
    wxString AppName() const;

    wxWindow& frame_;
    wxDocManagerEx& manager_;
};

}  // namespace qb
