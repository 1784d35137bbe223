/*
 * Packs several figures into one zip file and unpacks them again into memory. Both directions pass
 * names through the same two steps: each is reduced to a plain base with the extension "qb", then
 * the whole list is made unique, so entries differing only by folder stay apart. Writing lets each
 * document's own ktDocIO save straight into the open entry, and the target changes only at the
 * final commit. Reading hands back raw bytes without opening them as figures, and counts them
 * block by block against the caps.
 */
#include "doc/file/workbook_archive.h"

#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "doc/model/doc.h"
#include "doc/model/doc_io.h"
#include "doc/model/file_replacement.h"

namespace qb {
namespace {

// Replaces the cap per member only; the cap on all members together still holds. It is shared by
// every later read until set back to 0.
std::size_t g_maxMemberBytes = 0;  // 0: kMaxMemberBytes

wxString FileNameOf(const wxString& path) { return wxFileName(path).GetFullName(); }

// The last part of a name written with either kind of slash.
wxString BaseOf(const wxString& name) {
    // Without a slash the -1 makes the cut start at 0, so the whole name stays. A name ending in a
    // slash gives an empty base.
    const int slash = name.find_last_of(wxS("/\\")) == wxString::npos
                          ? -1
                          : static_cast<int>(name.find_last_of(wxS("/\\")));
    return name.substr(static_cast<std::size_t>(slash + 1));
}

}  // namespace

wxString ktWorkbookArchive::EntryNameFor(const wxString& documentName) {
    wxString base;
    // Control characters go first, since one standing before a dot would otherwise shield that dot
    // from the next step.
    for (const wxUniChar c : BaseOf(documentName))
        if (c.GetValue() >= 0x20 && c.GetValue() != 0x7f) base += c;
    while (base.StartsWith(wxS("."))) base.erase(0, 1);
    // Only the last extension goes: "a.b.xml" becomes "a.b.qb".
    const int dot = base.Find('.', true);
    if (dot > 0) base.Truncate(static_cast<std::size_t>(dot));
    if (base.empty()) base = wxS("figure");
    return base + wxS(".qb");
}

std::vector<wxString> ktWorkbookArchive::UniqueNames(const std::vector<wxString>& names) {
    std::vector<wxString> unique;
    for (const wxString& name : names) {
        wxString candidate = name;
        // BeforeLast is empty for a name without a dot, which is then all stem with no extension.
        const wxString stem = name.BeforeLast('.').empty() ? name : name.BeforeLast('.');
        const wxString extension = name.Contains(wxS(".")) ? wxS(".") + name.AfterLast('.') : wxString();
        // Candidates are compared with the names already given out, changed ones included: "a.qb",
        // "a.qb", "a (2).qb" give "a.qb", "a (2).qb", "a (2) (2).qb".
        for (int n = 2; std::find(unique.begin(), unique.end(), candidate) != unique.end(); ++n)
            candidate = wxString::Format(wxS("%s (%d)%s"), stem, n, extension);
        unique.push_back(candidate);
    }
    return unique;
}

bool ktWorkbookArchive::Write(const wxString& path, const std::vector<std::pair<wxString, const ktDoc*>>& documents,
                              wxString& error) {
    const wxString file = FileNameOf(path);
    ktFileReplacement replacement(path);
    if (!replacement.IsOk()) {
        error = wxString::Format(_("The workbook \"%s\" could not be written: its folder cannot be written to."), file);
        return false;
    }
    std::vector<wxString> names;
    for (const auto& [name, document] : documents) names.push_back(EntryNameFor(name));
    names = UniqueNames(names);
    {
        // The inner block ends the zip stream before the commit, as it writes into the
        // replacement's stream.
        wxZipOutputStream zip(replacement.Stream(), -1, wxConvUTF8);
        const wxDateTime now = wxDateTime::Now();
        for (std::size_t i = 0; i < documents.size(); ++i) {
            const ktDoc* document = documents[i].second;
            ktDocIO* io = document ? document->GetDocIO() : nullptr;
            // One document that is null, has no ktDocIO or fails to save gives up the whole
            // workbook.
            if (!io || !zip.PutNextEntry(names[i], now) || !io->SaveDocument(*document, zip, true)) {
                error = wxString::Format(_("The workbook \"%s\" could not be written: the figure \"%s\" could not be "
                                           "stored in it."),
                                         file, names[i]);
                return false;
            }
        }
        // Closing writes the archive's central directory, so a write error can still surface here.
        if (!zip.Close()) {
            error = wxString::Format(_("The workbook \"%s\" could not be written completely."), file);
            return false;
        }
    }
    if (!replacement.Commit()) {
        error = wxString::Format(_("The workbook \"%s\" could not be written: the disk refused it."), file);
        return false;
    }
    return true;
}

void ktWorkbookArchive::SetMaxMemberBytesForTesting(std::size_t bytes) { g_maxMemberBytes = bytes; }

bool ktWorkbookArchive::Read(const wxString& path, std::vector<ktWorkbookMember>& members, wxString& error) {
    members.clear();
    const wxString file = FileNameOf(path);
    const wxLogNull quiet;  // the toolkit's own words about a damaged archive would pop up
    wxFFileInputStream input(path);
    if (!input.IsOk()) {
        error = wxString::Format(_("The workbook \"%s\" could not be opened."), file);
        return false;
    }
    wxZipInputStream zip(input, wxConvUTF8);
    const wxString damaged =
        wxString::Format(_("The workbook \"%s\" is damaged: its figures could not be read."), file);
    std::size_t total = 0;
    std::vector<wxString> names;
    while (std::unique_ptr<wxZipEntry> entry{zip.GetNextEntry()}) {
        // Folders and links hold no figure. (Read as a stream, the toolkit reports every
        // entry as a plain file; nothing is ever made where a name points, so a link that
        // passes reads as its target's text, which opens as no figure.)
        const unsigned unixMode = static_cast<unsigned>(entry->GetExternalAttributes()) >> 16;
        // Unix archivers keep the file mode in the upper 16 bits: 0xA1FF0000 gives 0xA1FF, octal
        // 120777, whose type bits mark a link.
        if (entry->IsDir() || (entry->IsMadeByUnix() && (unixMode & S_IFMT) == S_IFLNK)) continue;
        if (members.size() == kMaxMembers) {
            error = wxString::Format(_("The workbook \"%s\" holds more than %zu figures."), file, kMaxMembers);
            return false;
        }
        ktWorkbookMember member;
        member.name = EntryNameFor(entry->GetName(wxPATH_UNIX));
        char block[64 * 1024];
        for (;;) {
            zip.Read(block, sizeof block);
            const std::size_t got = zip.LastRead();
            member.bytes.insert(member.bytes.end(), block, block + got);
            total += got;
            const std::size_t memberCap = g_maxMemberBytes ? g_maxMemberBytes : kMaxMemberBytes;
            // Checked after every block, so memory passes a cap by at most 64 KiB; a member of
            // exactly the cap's size is accepted.
            if (member.bytes.size() > memberCap || total > kMaxTotalBytes) {
                error = wxString::Format(_("The workbook \"%s\" unpacks to more than the program accepts."), file);
                return false;
            }
            // The end must be tested first, because IsOk is also false there. An empty entry
            // leaves here as a member without bytes.
            if (zip.Eof()) break;
            if (!zip.IsOk() || got == 0) {
                error = damaged;
                return false;
            }
        }
        names.push_back(member.name);
        members.push_back(std::move(member));
    }
    // A null entry ends the loop both after the last entry and on a read error; only the stream's
    // last error tells them apart.
    if (zip.GetLastError() == wxSTREAM_READ_ERROR) {
        error = damaged;
        members.clear();
        return false;
    }
    names = UniqueNames(names);
    // Skipped entries joined neither list, so the indexes still match.
    for (std::size_t i = 0; i < members.size(); ++i) members[i].name = names[i];
    return true;
}

}  // namespace qb
