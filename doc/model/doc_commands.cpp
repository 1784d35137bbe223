// ktDoc: undoable steps. Every user action is one named step; when the outermost step
// ends, the whole document is written as a compressed snapshot and stored. Undo re-loads
// the snapshot stored after the previous step, redo the one after the next step; the
// first step of a history also stores the state before it.

#include "doc/model/doc.h"

#include <wx/intl.h>

#include <algorithm>
#include <exception>

namespace qb {

ktDocCommandScope::ktDocCommandScope(ktDoc* document, const wxString& action)
    : document_(document), uncaught_(std::uncaught_exceptions()) {
    if (document_) document_->BeginCommand(action);
}

ktDocCommandScope::~ktDocCommandScope() {
    if (!document_) return;
    try {
        document_->EndCommand(discard_, std::uncaught_exceptions() > uncaught_);
    } catch (...) {
        document_->KeepFailure(std::current_exception());
    }
}

void ktDocCommandScope::MarkRevert() {
    if (document_) document_->SetRevertOnEnd();
}

void ktDoc::BeginCommand(const wxString& name) {
    if (commandDepth_ == 0) {
        actionName_ = name;
        readInStep_ = false;
        // A figure read stands as read up to the user's next step: that step's own solves
        // must place what it changes, which a value kept as read may not be (a tangent to a
        // graph added after an undo kept the place it was first given). A figure read
        // within the step (an open's, a revert's) is kept again from its read on.
        keepReadValuesBeforeStep_ = keepReadValues_;
        SetKeepReadValues(false);
        if (!initialStateStored_) {
            auto command = std::make_unique<ktDocXmlCommand>(this, name);
            WriteSnapshot(*command);
            StoreCommand(std::move(command));
            // Even when writing failed: the history starts here either way.
            initialStateStored_ = true;
        }
    }
    ++commandDepth_;
}

void ktDoc::EndCommand(bool discard, bool unwinding) {
    if (commandDepth_ <= 0) return;
    if (--commandDepth_ > 0) return;  // inner scopes store nothing
    if (unwinding || failedInStep_) {
        failedInStep_ = false;
        // Storing would make the half-done change an undo step, and restoring here could
        // throw while an exception is already leaving: the catcher reverts.
        revertOnEnd_ = false;
        interruptedStep_ = true;
        interruptedStepName_ = actionName_;
        return;
    }
    if (revertOnEnd_) {
        revertOnEnd_ = false;
        RestoreCurrentCommand();
        return;
    }
    // A drag held by this step placed its moves with numbers only; the figure stored and
    // shown from now on has its exact values. A figure read in this step stands as read
    // and builds them when they are asked for.
    if (!readInStep_) CompleteExactValues();
    if (discard) {
        // The step changed nothing: the figure read before it is still the one shown and
        // stored, and later solves (a redraw's) must keep it as read, or it would drift
        // from the stored step by the rounding of the numbers read.
        if (!readInStep_) SetKeepReadValues(keepReadValuesBeforeStep_);
        return;
    }
    auto command = std::make_unique<ktDocXmlCommand>(this, actionName_);
    if (!loadedState_.empty()) {
        // An open's step: the file holds the state it read.
        command->AdoptFileText(std::move(loadedState_), loadedStateCount_);
        loadedState_.clear();
    } else {
        // A writer failure leaves the command empty; it is stored all the same, and
        // stepping to it then fails instead of loading half a document.
        WriteSnapshot(*command);
    }
    StoreCommand(std::move(command));
    // A step stored changed the figure, whether or not the views were told of it yet.
    RaiseGeneration();
}

void ktDoc::RestoreCurrentCommand() {
    symbolicResultsPending_ = false;
    if (ktDocXmlCommand* current = processor_ ? processor_->GetCurrentCommand() : nullptr)
        current->Do();
}

void ktDoc::KeepFailure(std::exception_ptr failure) {
    if (!keptFailure_) keptFailure_ = std::move(failure);
    if (commandDepth_ > 0) {
        failedInStep_ = true;
    } else {
        // The step (or a change outside any) is over: what it left is not known good.
        interruptedStep_ = true;
        interruptedStepName_ = actionName_;
    }
}

std::exception_ptr ktDoc::TakeKeptFailure() {
    std::exception_ptr failure;
    failure.swap(keptFailure_);
    return failure;
}

bool ktDoc::RevertAfterFailure() {
    if (!interruptedStep_ && commandDepth_ == 0) return false;
    interruptedStep_ = false;
    // Restored, the figure is a stored state again: a step still open may store it.
    failedInStep_ = false;
    ktDocXmlCommand* current = processor_ ? processor_->GetCurrentCommand() : nullptr;
    if (current == nullptr) return false;
    // A step still open keeps its own revert request for its end; the restore now must
    // solve the restored figure, which a pending request would skip.
    const bool revertPending = revertOnEnd_;
    revertOnEnd_ = false;
    symbolicResultsPending_ = false;
    const bool restored = current->Do();
    revertOnEnd_ = revertPending;
    return restored;
}

bool ktDoc::StoreCommand(std::unique_ptr<ktDocXmlCommand> command) {
    if (!processor_ || !command) return false;
    processor_->Store(std::move(command));
    return true;
}

void ktDoc::ClearUndoHistory() {
    if (processor_) processor_->ClearCommands();
    initialStateStored_ = false;
}

bool ktDoc::Undo() { return processor_ && processor_->Undo(); }

bool ktDoc::Redo() { return processor_ && processor_->Redo(); }

bool ktDoc::WriteSnapshot(ktDocXmlCommand& command) const {
    if (!io_) return false;
    std::vector<unsigned char> bytes;
    if (!io_->WriteSnapshot(*this, bytes) || bytes.empty()) return false;
    unsigned char* plain = command.AllocatePlain(static_cast<std::uint32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), plain);
    command.Compress();
    return true;
}

bool ktDoc::RestoreSnapshot(ktDocXmlCommand& command) {
    if (!io_) return false;
    // Expand first: a damaged snapshot must leave the document as it is, not cleared.
    const unsigned char* plain = command.GetPlain();
    if (plain == nullptr) return false;
    // The present state, to come back to should the snapshot not read back.
    std::vector<unsigned char> present;
    const bool havePresent = io_->WriteSnapshot(*this, present);
    bool loaded = false;
    {
        // A step that stores nothing, only keeping other steps from storing meanwhile.
        CommandScope scope(this, wxS("dummy"));
        ReadFigureScope reading(*this);
        Clear();
        loaded = command.HoldsFileText() ? io_->LoadFileSnapshot(*this, plain, command.GetPlainCount())
                                         : io_->LoadSnapshot(*this, plain, command.GetPlainCount());
        command.DropPlain();
        if (!loaded && havePresent) {
            Clear();
            io_->LoadSnapshot(*this, present.data(), present.size());
        }
        resultsRead_ = true;
        Recompute(false);
        resultsRead_ = false;  // only that one solve; later ones see real changes
        UpdateAllViews();
    }
    return loaded;
}

}  // namespace qb
