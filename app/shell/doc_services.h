#pragma once

// What the program's documents ask of the program around them: the busy cursor while a
// file opens, the save-changes prompt, failure messages, and the view updates, which go
// through the document manager to the document's view.

#include "doc/model/doc_frame_services.h"

namespace qb {

class wxDocManagerEx;

class ktAppDocServices : public ktDocFrameServices {
public:
    explicit ktAppDocServices(wxDocManagerEx* manager) : manager_(manager) {}

    void BeginBusyCursor() override;
    void EndBusyCursor() override;
    // Yes saves (the prompt holds only when the save succeeds), No closes without saving,
    // Cancel keeps the document.
    bool SaveModifiedPrompt(ktDoc& document) override;
    void ShowMessage(const wxString& message, const wxString& caption) override;
    void ShowWarning(const wxString& message, const wxString& caption) override;
    wxString GetAppName() const override;
    void UpdateAllViews(ktDoc& document) override;
    // Queued to the document's first view, which keeps the figure in place.
    void QueueTransformChanged(ktDoc& document, const ktTransformEventRecord& record) override;

private:
    wxDocManagerEx* manager_;
};

}  // namespace qb
