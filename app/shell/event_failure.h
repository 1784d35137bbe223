#pragma once

// What the program does when an exception leaves an event handler: the program goes on.
// Every document that the exception left half changed goes back to its last stored
// state, every document with unsaved changes is copied for recovery, and the user reads
// one message that names the command, the cause and what was done about it. The
// application calls it for every handler (ktApp::CallEventHandler) and for whatever
// else reaches the event loop.

#include <exception>
#include <vector>

#include <wx/string.h>

class wxEvent;

namespace qb {

class wxDocManagerEx;

// The cause of an exception in words for the user, to follow "because of": the text of
// the program's own errors, a lack of memory, or an unexpected error for anything else
// (whose text is a library's, not the program's).
wxString DescribeFailureCause(const std::exception_ptr& error);

// What the recovery did, for the message.
struct ktFailureOutcome {
    // The command that failed: the interrupted step or the menu command; empty when
    // neither is known.
    wxString command;
    // The figures returned to their state before the command.
    std::vector<wxString> reverted;
    int copiesWritten = 0;
    int copiesFailed = 0;
};

// The message the user reads: which command failed and why, which figures went back to
// their state before it, and whether copies for recovery were written.
wxString ComposeFailureMessage(const wxString& cause, const ktFailureOutcome& outcome);

// Recovers the documents of the manager (may be null) after the exception and shows the
// message once the event loop is back (one message at a time: failures while one is
// waiting or shown are only printed). The event, when known, names the command.
// Never throws.
void HandleEventFailure(const std::exception_ptr& error, wxDocManagerEx* manager, const wxEvent* event) noexcept;

// After a handler that ended normally: a failure that a document kept because it was
// thrown inside a destructor (the end of a step or a hold) is handled as above.
void HandleKeptFailures(wxDocManagerEx* manager, const wxEvent* event) noexcept;

// Whether a failure message is waiting to be shown or is being shown.
bool IsFailureMessagePending();

}  // namespace qb
