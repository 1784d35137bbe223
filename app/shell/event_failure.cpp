#include "app/shell/event_failure.h"

#include <cstdio>
#include <new>

#include <wx/app.h>
#include <wx/event.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/time.h>

#include "app/shell/app_constants.h"
#include "app/shell/app_globals.h"
#include "app/shell/doc_manager.h"
#include "app/shell/frame.h"
#include "doc/model/doc.h"
#include "engine/expr/algebra_exception.h"
#include "engine/numeric/byte_stream.h"
#include "ui/drawview/dialog_runner.h"

namespace qb {

namespace {

// The raw text of the exception, for the error output only.
wxString RawText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return wxString::FromUTF8(caught.what());
    } catch (...) {
        return wxS("an exception that is no standard one");
    }
}

// Which figure the user knows: its file name, or "unnamed".
wxString FigureName(const ktDoc& document) {
    return document.GetFilename().empty() ? wxString(_("unnamed")) : wxFileName(document.GetFilename()).GetFullName();
}

// The label of the menu item that sent a command, when the frame's menus have it.
wxString MenuLabelOf(const wxEvent* event) {
    if (event == nullptr || !event->IsCommandEvent() || g_mainFrame == nullptr) return wxString();
    wxMenuBar* bar = g_mainFrame->GetMenuBar();
    wxMenuItem* item = bar != nullptr ? bar->FindItem(event->GetId()) : nullptr;
    return item != nullptr ? item->GetItemLabelText() : wxString();
}

// Every document half changed by the exception, or with a step still open, goes back
// to its last stored state. A revert that fails itself leaves its document as it is.
void RevertDocuments(const std::vector<ktDoc*>& documents, ktFailureOutcome& outcome) {
    for (ktDoc* document : documents) {
        // A failure the document kept is part of this one.
        document->TakeKeptFailure();
        const wxString step = document->GetInterruptedStepName();
        const bool interrupted = document->HasInterruptedStep();
        try {
            if (document->RevertAfterFailure()) outcome.reverted.push_back(FigureName(*document));
        } catch (...) {
            std::fprintf(stderr, "quillaby: %s could not be reverted: %s\n",
                         static_cast<const char*>(FigureName(*document).utf8_str()),
                         static_cast<const char*>(RawText(std::current_exception()).utf8_str()));
        }
        if (interrupted && outcome.command.empty()) outcome.command = step;
    }
}

void WriteRecoveryCopies(wxDocManagerEx& manager, ktFailureOutcome& outcome) {
    for (ktDoc* document : manager.GetDocuments()) {
        if (!document->IsModified()) continue;
        bool written = false;
        try {
            written = manager.GetRecoveryFiles().Write(*document);
        } catch (...) {
            written = false;
        }
        ++(written ? outcome.copiesWritten : outcome.copiesFailed);
    }
}

// A failure that repeats at once (a drawing that fails in every paint) is told once:
// the same message again within this time after the last one closed is only printed.
constexpr long kRepeatQuietMilliseconds = 60 * 1000;

struct FailureState {
    bool recovering = false;
    bool messagePending = false;
    wxString lastMessage;
    wxMilliClock_t lastMessageClosed = 0;
};

FailureState& EventFailureState() {
    static FailureState state;
    return state;
}

bool RepeatsTheLastMessage(const wxString& message) {
    const FailureState& state = EventFailureState();
    return message == state.lastMessage && wxGetLocalTimeMillis() - state.lastMessageClosed < kRepeatQuietMilliseconds;
}

void ShowFailureMessage(const wxString& message) {
    try {
        if (wxTheApp != nullptr && wxTheApp->IsGUI())
            ktDialogRunner::Get().ShowMessage(g_mainFrame, message, wxGetTranslation(kProductName), wxOK | wxICON_ERROR);
    } catch (...) {
        std::fprintf(stderr, "quillaby: the failure message could not be shown\n");
    }
    FailureState& state = EventFailureState();
    state.messagePending = false;
    state.lastMessage = message;
    state.lastMessageClosed = wxGetLocalTimeMillis();
}

}  // namespace

wxString DescribeFailureCause(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const AlgebraException& own) {
        return wxString::Format(_("an internal error (%s)"), wxString::FromUTF8(own.what()));
    } catch (const StreamFormatError& own) {
        return wxString::Format(_("an internal error (%s)"), wxString::FromUTF8(own.what()));
    } catch (const std::bad_alloc&) {
        return _("a lack of memory");
    } catch (...) {
        return _("an unexpected error");
    }
}

wxString ComposeFailureMessage(const wxString& cause, const ktFailureOutcome& outcome) {
    wxString message = outcome.command.empty()
                           ? wxString::Format(_("The last action could not be completed because of %s."), cause)
                           : wxString::Format(_("The command \"%s\" could not be completed because of %s."),
                                              outcome.command, cause);
    for (const wxString& figure : outcome.reverted)
        message << wxS(" ")
                << wxString::Format(_("The figure \"%s\" was returned to its state before the command."), figure);
    if (outcome.copiesWritten > 0)
        message << wxS("\n\n")
                << _("A copy of every figure with unsaved changes was saved for recovery; if the program ends "
                     "before you save them, the next start offers to reopen the copies.");
    if (outcome.copiesFailed > 0)
        message << wxS("\n\n") << _("Some figures could not be copied for recovery: save your work now.");
    return message;
}

bool IsFailureMessagePending() { return EventFailureState().messagePending; }

void HandleKeptFailures(wxDocManagerEx* manager, const wxEvent* event) noexcept {
    if (manager == nullptr) return;
    std::exception_ptr kept;
    try {
        for (ktDoc* document : manager->GetDocuments()) {
            std::exception_ptr failure = document->TakeKeptFailure();
            if (failure && !kept) kept = failure;
        }
    } catch (...) {
        kept = std::current_exception();
    }
    if (kept) HandleEventFailure(kept, manager, event);
}

void HandleEventFailure(const std::exception_ptr& error, wxDocManagerEx* manager, const wxEvent* event) noexcept {
    FailureState& state = EventFailureState();
    try {
        std::fprintf(stderr, "quillaby: an internal error was caught in the event loop: %s\n",
                     static_cast<const char*>(RawText(error).utf8_str()));
        // A failure inside the recovery itself only leaves its line above.
        if (state.recovering) return;
        state.recovering = true;
        ktFailureOutcome outcome;
        const std::vector<ktDoc*> documents = manager != nullptr ? manager->GetDocuments() : std::vector<ktDoc*>();
        RevertDocuments(documents, outcome);
        if (outcome.command.empty()) outcome.command = MenuLabelOf(event);
        // While a message waits, the copies it announced are fresh: a failure that
        // repeats (in every paint, say) does not write them again and again.
        const bool announce = !state.messagePending;
        if (announce && manager != nullptr) WriteRecoveryCopies(*manager, outcome);
        state.recovering = false;
        if (!announce || wxTheApp == nullptr) return;
        const wxString message = ComposeFailureMessage(DescribeFailureCause(error), outcome);
        if (RepeatsTheLastMessage(message)) return;
        state.messagePending = true;
        // Shown from the event loop, not from inside the handler's half-finished work
        // (a mouse capture, a paint).
        wxTheApp->CallAfter([message] { ShowFailureMessage(message); });
    } catch (...) {
        state.recovering = false;
        std::fprintf(stderr, "quillaby: the recovery after a failure failed too\n");
    }
}

}  // namespace qb
