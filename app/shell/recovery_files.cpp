/*
 * Writes copies of documents to a recovery folder and finds those that earlier runs left behind.
 * The map from document to path ties the operations together: Write fills it, Remove deletes the
 * files and the entry, and Forget drops the entry alone. FindLeftCopies passes over paths still in
 * that map and files whose name begins with the id of another live process. Files are written
 * through a temporary file, and the toolkit's log is silenced while the folder is worked on, so
 * callers learn of a failed write from the return value alone.
 */
#include "app/shell/recovery_files.h"

#include <algorithm>
#include <functional>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/process.h>
#include <wx/utils.h>
#include <wx/wfstream.h>

#include "doc/items/display/config_ex.h"
#include "doc/model/doc.h"
#include "doc/model/doc_io.h"

namespace qb {

namespace {
const wxString kCopyExtension = wxS("qb");
const wxString kNameSuffix = wxS(".name");

// Writes through a temporary file beside the target, which replaces the target only
// when every byte was written.
bool WriteReplacing(const wxString& path, const std::function<bool(wxOutputStream&)>& write) {
    wxTempFileOutputStream stream(path);
    if (!stream.IsOk()) return false;
    // Close is what puts the temporary file in the target's place, so its failure counts as a
    // failed write.
    if (!write(stream) || !stream.IsOk() || !stream.Close()) {
        stream.Discard();
        return false;
    }
    return true;
}

// A missing or unreadable name file gives an empty text, the same as for a document never saved.
wxString ReadNameFile(const wxString& path) {
    wxFFile file(path, wxS("rb"));
    wxString text;
    if (!file.IsOpened() || !file.ReadAll(&text, wxConvUTF8)) return wxString();
    return text;
}

// Whether the copy belongs to another program that is still running: the process id
// its name starts with is alive and is not this process.
bool BelongsToRunningProgram(const wxString& copyPath) {
    // For "4312-2.qb" the owner is 4312. A name that does not start with a number belongs to no
    // program and so counts as left over.
    unsigned long owner = 0;
    if (!wxFileName(copyPath).GetName().BeforeFirst(wxS('-')).ToULong(&owner)) return false;
    if (owner == wxGetProcessId()) return false;
    return wxProcess::Exists(static_cast<int>(owner));
}

time_t ModificationTime(const wxString& path) {
    const wxDateTime time = wxFileName(path).GetModificationTime();
    // A file whose time cannot be read sorts as the oldest.
    return time.IsValid() ? time.GetTicks() : 0;
}
}  // namespace

wxString ktRecoveryFiles::DefaultFolder() {
    wxFileName folder(wxConfigEx::UserFilePath(wxS("Quillaby")));
    folder.AppendDir(wxS("recovery"));
    return folder.GetPath();
}

wxString ktRecoveryFiles::NewCopyPath() {
    for (;;) {
        // The counter alone does not make the name free: an earlier process with the same id, or
        // another object in this one, may have left "4312-1.qb", and then "4312-2.qb" is tried.
        const wxFileName path(folder_, wxString::Format(wxS("%lu-%d"), wxGetProcessId(), ++written_), kCopyExtension);
        if (!path.FileExists()) return path.GetFullPath();
    }
}

bool ktRecoveryFiles::Write(const ktDoc& document) {
    ktDocIO* io = document.GetDocIO();
    if (folder_.empty() || io == nullptr) return false;
    // A failure here is reported once, by the caller, not by the toolkit's log too.
    wxLogNull quiet;
    // Private: the copies hold the user's work.
    if (!wxFileName::DirExists(folder_) && !wxFileName::Mkdir(folder_, 0700, wxPATH_MKDIR_FULL)) return false;
    // The entry stays even when the write below fails, so the next attempt uses the same path.
    wxString& path = copies_[&document];
    if (path.empty()) path = NewCopyPath();
    const bool copied = WriteReplacing(path, [&](wxOutputStream& stream) {
        return io->SaveDocument(document, stream, true);
    });
    if (!copied) return false;
    // UTF-8, as ReadNameFile expects. The name is written after the copy, so if this step fails
    // the copy is already in place although the result is false.
    const wxScopedCharBuffer name = document.GetFilename().utf8_str();
    return WriteReplacing(path + kNameSuffix, [&](wxOutputStream& stream) {
        stream.Write(name.data(), name.length());
        return stream.IsOk();
    });
}

void ktRecoveryFiles::Remove(const ktDoc& document) {
    const auto found = copies_.find(&document);
    if (found == copies_.end()) return;
    Discard({found->second, wxString()});
    copies_.erase(found);
}

// Without its entry the file is no longer taken for an own copy, so FindLeftCopies of this same
// object lists it too.
void ktRecoveryFiles::Forget(const ktDoc& document) { copies_.erase(&document); }

wxString ktRecoveryFiles::GetCopyPath(const ktDoc& document) const {
    const auto found = copies_.find(&document);
    return found == copies_.end() ? wxString() : found->second;
}

std::vector<ktRecoveryCopy> ktRecoveryFiles::FindLeftCopies() const {
    std::vector<ktRecoveryCopy> copies;
    if (folder_.empty() || !wxFileName::DirExists(folder_)) return copies;
    wxLogNull quiet;
    wxArrayString files;
    // The pattern must match the end of the name, which keeps the ".qb.name" files out of the
    // list.
    wxDir::GetAllFiles(folder_, &files, wxS("*.") + kCopyExtension, wxDIR_FILES);
    files.Sort();
    for (const wxString& file : files) {
        if (BelongsToRunningProgram(file)) continue;
        const bool ownCopy = std::any_of(copies_.begin(), copies_.end(),
                                         [&](const auto& entry) { return entry.second == file; });
        if (ownCopy) continue;
        copies.push_back({file, ReadNameFile(file + kNameSuffix)});
    }
    // The sort is stable, so copies of equal time keep the text order of their paths, where
    // "4312-10.qb" comes before "4312-2.qb".
    std::stable_sort(copies.begin(), copies.end(), [](const ktRecoveryCopy& a, const ktRecoveryCopy& b) {
        return ModificationTime(a.path) < ModificationTime(b.path);
    });
    return copies;
}

void ktRecoveryFiles::Discard(const ktRecoveryCopy& copy) {
    wxLogNull quiet;
    if (wxFileName::FileExists(copy.path)) wxRemoveFile(copy.path);
    if (wxFileName::FileExists(copy.path + kNameSuffix)) wxRemoveFile(copy.path + kNameSuffix);
}

}  // namespace qb
