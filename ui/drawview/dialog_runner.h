#pragma once

// ktDialogRunner: how the draw view shows modal message boxes. The program shows real
// ones; tests install a scripted runner that records each message and answers from a
// script, so that no test waits for a person.

#include <deque>
#include <memory>
#include <vector>

#include <wx/string.h>

class wxWindow;

namespace qb {

class ktDialogRunner {
public:
    virtual ~ktDialogRunner() = default;
    // A modal message box; the answer is the toolkit's (wxOK, wxYES, wxNO, wxCANCEL).
    virtual int ShowMessage(wxWindow* parent, const wxString& message, const wxString& caption, long style) = 0;

    // The runner the views use: the toolkit's message boxes unless one was installed.
    static ktDialogRunner& Get();
    // Installs a runner (null: back to the toolkit's); returns the one installed before.
    static std::shared_ptr<ktDialogRunner> Install(std::shared_ptr<ktDialogRunner> runner);
};

// The toolkit's message box.
class ktToolkitDialogRunner : public ktDialogRunner {
public:
    int ShowMessage(wxWindow* parent, const wxString& message, const wxString& caption, long style) override;
};

// Records every message and answers from its script, in order; wxOK when the script
// has run out.
class ktScriptedDialogRunner : public ktDialogRunner {
public:
    struct Shown {
        wxString message;
        wxString caption;
        long style;
    };
    int ShowMessage(wxWindow* parent, const wxString& message, const wxString& caption, long style) override;

    std::deque<int> answers;
    std::vector<Shown> shown;
};

}  // namespace qb
