#pragma once

// What a document asks of the program around it while opening and saving files and
// after changes: a busy cursor, the save-changes prompt, the failure message, and the
// views to bring up to date. The GUI installs its own; without one the document works
// silently (a console run or a test) and failure messages go to the log.

#include <wx/string.h>

namespace qb {

class ktDoc;

class ktDocFrameServices {
public:
    virtual ~ktDocFrameServices() = default;

    virtual void BeginBusyCursor() {}
    virtual void EndBusyCursor() {}
    // The toolkit's "save changes?" prompt for a modified document; false cancels.
    virtual bool SaveModifiedPrompt(ktDoc& /*document*/) { return true; }
    virtual void ShowMessage(const wxString& message, const wxString& caption);
    // The program's name, the caption of file error messages; empty without one.
    virtual wxString GetAppName() const { return wxString(); }
    // Redraws every view of the document.
    virtual void UpdateAllViews(ktDoc& /*document*/) {}
};

}  // namespace qb
