#pragma once

// ktRecoveryFiles: copies of documents with unsaved changes, written when an internal
// error interrupted the program, so that the work survives even if the program does not.
// They live in a folder beside the user's configuration file, so that each configuration
// (a user, a test run) has its own; the next start offers to reopen them.
//
// A copy is "<process id>-<n>.qb" (the document's compressed file text), with the name
// of the document's own file in "<process id>-<n>.qb.name" beside it. Each copy is
// written to a temporary file that replaces the old copy only when complete; the user's
// own file is never written. A copy is removed when its document is saved or closed at
// the user's word; a document closed without asking (the program shutting down
// unattended) leaves its copy for the next start.

#include <map>
#include <vector>

#include <wx/string.h>

namespace qb {

class ktDoc;

// A copy of a document left in the recovery folder.
struct ktRecoveryCopy {
    wxString path;
    // The file the document was last saved as; empty for a document never saved.
    wxString original;
};

class ktRecoveryFiles {
public:
    // "recovery" in the folder of the user's configuration file.
    static wxString DefaultFolder();

    // Without a folder (the default) nothing is written and nothing is found.
    void SetFolder(const wxString& folder) { folder_ = folder; }
    const wxString& GetFolder() const { return folder_; }

    // Writes the document's copy, replacing the copy written for it before. The
    // document is not changed (its name, its modified flag). False, with no copy
    // half-written, when the folder or the file cannot be written.
    bool Write(const ktDoc& document);
    // The document was saved or closed at the user's word: its copy goes.
    void Remove(const ktDoc& document);
    // The document was closed without asking: its copy stays for the next start.
    void Forget(const ktDoc& document);
    // The copy written for the document in this run; empty when none.
    wxString GetCopyPath(const ktDoc& document) const;

    // The copies left by runs that ended, and by this process outside this object (a
    // program started again in the same process); copies of other programs still
    // running are theirs. Oldest first.
    std::vector<ktRecoveryCopy> FindLeftCopies() const;
    // Removes the copy and its name file.
    static void Discard(const ktRecoveryCopy& copy);

private:
    wxString NewCopyPath();

    wxString folder_;
    std::map<const ktDoc*, wxString> copies_;
    int written_ = 0;
};

}  // namespace qb
