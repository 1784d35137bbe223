#pragma once

// What a document asks of the program around it while opening and saving files and
// after changes: a busy cursor, the save-changes prompt, the failure message, and the
// views to bring up to date. The GUI installs its own; without one the document works
// silently (a console run or a test) and failure messages go to the log.

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_vector.h"
#include "engine/numeric/transform.h"

#include <wx/string.h>

namespace qb {

class ktDoc;

// What the engine's transform of the whole figure hands to the view: its scale factor,
// the image of the origin (the translation part) and the transform itself.
struct ktTransformEventRecord {
    HBReal scale;
    s_vector translation;
    transform applied;
};

class ktDocFrameServices {
public:
    virtual ~ktDocFrameServices() = default;

    virtual void BeginBusyCursor() {}
    virtual void EndBusyCursor() {}
    // The toolkit's "save changes?" prompt for a modified document; false cancels.
    virtual bool SaveModifiedPrompt(ktDoc& /*document*/) { return true; }
    virtual void ShowMessage(const wxString& message, const wxString& caption);
    // A notice that is no error (what an opened file lost); shown as a message here.
    virtual void ShowWarning(const wxString& message, const wxString& caption) { ShowMessage(message, caption); }
    // The program's name, the caption of file error messages; empty without one.
    virtual wxString GetAppName() const { return wxString(); }
    // Redraws every view of the document.
    virtual void UpdateAllViews(ktDoc& /*document*/) {}
    // The engine transformed the whole figure; the draw view follows with its own view
    // transform. The GUI delivers it to the document's first view later, through its
    // event queue; without a view nothing happens.
    virtual void QueueTransformChanged(ktDoc& /*document*/, const ktTransformEventRecord& /*record*/) {}
};

}  // namespace qb
