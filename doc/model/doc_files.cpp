// ktDoc: opening and saving files. A name whose extension is "xml" holds the plain XML
// text, any other name the zlib-compressed text. Opening is one undoable step, "Load
// File", after which the history holds only the loaded state. Saving never writes over
// the target until the whole document has been written.

#include "doc/model/doc.h"

#include "doc/model/file_replacement.h"

#include <algorithm>
#include <utility>

#include <wx/filename.h>
#include <wx/intl.h>

namespace qb {

namespace {
// Ends the busy cursor on every way out of an open.
class BusyCursorScope {
public:
    explicit BusyCursorScope(ktDocFrameServices& frame) : frame_(frame) { frame_.BeginBusyCursor(); }
    ~BusyCursorScope() { frame_.EndBusyCursor(); }
    BusyCursorScope(const BusyCursorScope&) = delete;
    BusyCursorScope& operator=(const BusyCursorScope&) = delete;

private:
    ktDocFrameServices& frame_;
};

class OpeningFileFlag {
public:
    explicit OpeningFileFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~OpeningFileFlag() { flag_ = false; }
    OpeningFileFlag(const OpeningFileFlag&) = delete;
    OpeningFileFlag& operator=(const OpeningFileFlag&) = delete;

private:
    bool& flag_;
};
}  // namespace

bool ktDoc::IsCompressedFileName(const wxString& name) {
    return wxFileName(name).GetExt().Lower() != wxS("xml");
}

void ktDoc::SetFilename(const wxString& name, bool notifyViews) {
    fileName_ = name;
    if (notifyViews) UpdateAllViews();
}

wxString ktDoc::GetUserReadableName() const {
    if (!fileName_.empty()) return wxFileName(fileName_).GetFullName();
    if (!title_.empty()) return title_;
    return _("unnamed");
}

bool ktDoc::OnOpenDocument(const wxString& path) {
    BusyCursorScope busy(*frame_);
    if (modified_ && !frame_->SaveModifiedPrompt(*this)) return false;
    const wxString appName = frame_->GetAppName();
    const wxString caption = appName.empty() ? _("File error") : appName;

    bool loaded = false;
    bool keepExpressions = true;
    {
        OpeningFileFlag opening(openingFile_);
        const bool compressed = IsCompressedFileName(path);
        if (io_ && io_->PreScanAngleMode(*this, path, compressed, keepExpressions)) {
            CommandScope scope(this, _("Load File"));
            {
                // Left after the hold: the solve its release runs ends the read.
                ReadFigureScope reading(*this);
                UpdateLock hold(this);
                if (io_->LoadDocument(*this, path, compressed)) {
                    resultsRead_ = true;
                    SetFilename(path, true);
                    Modify(false);
                    savedYet_ = true;
                    if (processor_) {
                        processor_->ClearCommands();
                        scope.SetDiscard(false);
                        if (!io_->TakeLoadedState(loadedState_, loadedStateCount_)) loadedState_.clear();
                    }
                    loaded = true;
                }
            }
        }
    }
    // The release of the hold above solved the figure read (if nothing else holds
    // updates); later solves see real changes.
    resultsRead_ = false;
    // Taken by the step's end, unless the step ended another way.
    loadedState_.clear();
    if (loaded) {
        if (processor_) processor_->MarkAsSaved();
        // Made in the other angle mode, which the user kept: evaluated again in the current one.
        if (!keepExpressions) InvalidateExpressions();
        UpdateSymbolicResults(false);
        // Someone opening a damaged file learns what of it is missing or changed.
        const std::vector<wxString> summary = io_->GetLoadSummary();
        if (!summary.empty()) {
            wxString report = wxString::Format(_("Parts of \"%s\" could not be read as written:"),
                                               wxFileName(path).GetFullName());
            for (const wxString& sentence : summary) report << wxS("\n") << sentence << wxS(".");
            frame_->ShowWarning(report, caption);
        }
    } else {
        // One message: the reason the file format found, naming the file and the cause,
        // or the general sentence when the format cannot tell.
        const wxString reason = io_ ? io_->GetOpenFailure() : wxString();
        frame_->ShowMessage(reason.empty() ? _("Sorry, could not open this file.") : reason, caption);
    }
    return loaded;
}

bool ktDoc::IsReadOnlyFile(const wxString& path) { return ktFileReplacement::IsReadOnly(path); }

bool ktDoc::OnSaveDocument(const wxString& path, bool replaceReadOnly) {
    refusedReadOnly_ = false;
    if (!io_) return false;
    // A file marked read-only is replaced only when the user said so.
    if (!replaceReadOnly && IsReadOnlyFile(path)) {
        refusedReadOnly_ = true;
        return false;
    }
    // The document goes to a file beside the target, which replaces the target only when
    // every byte was written: a failed or killed save leaves the old file untouched and
    // no new file behind.
    ktFileReplacement replacement(path);
    if (!replacement.IsOk()) return false;
    // A drag still held (a save from a timer) writes the figure with its exact values.
    CompleteExactValues();
    // The file records the name it is written under: a Save As writes the new name, not
    // the one the figure had until now. A failed save keeps the old name.
    const wxString previousName = std::exchange(fileName_, path);
    bool written = false;
    try {
        written = io_->SaveDocument(*this, replacement.Stream(), IsCompressedFileName(path)) && replacement.Commit();
    } catch (...) {
        fileName_ = previousName;
        throw;
    }
    if (!written) {
        fileName_ = previousName;
        return false;
    }
    Modify(false);
    savedYet_ = true;
    if (processor_) processor_->MarkAsSaved();
    return true;
}

void ktDoc::AddViewState(ktDocViewState* view) {
    if (view != nullptr && std::find(viewStates_.begin(), viewStates_.end(), view) == viewStates_.end())
        viewStates_.push_back(view);
}

void ktDoc::RemoveViewState(ktDocViewState* view) {
    viewStates_.erase(std::remove(viewStates_.begin(), viewStates_.end(), view), viewStates_.end());
}

void ktDoc::KeepTextForViewState(const unsigned char* bytes, std::size_t count) {
    textForViewState_.assign(bytes, bytes + count);
}

std::vector<unsigned char> ktDoc::TakeTextForViewState() { return std::exchange(textForViewState_, {}); }

}  // namespace qb
