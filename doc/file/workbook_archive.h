#pragma once

// Workbooks: several figures in one file, a zip archive with one entry per document holding
// the bytes of that document's own (compressed) file. Entry names are the documents' file
// names with the extension "qb", made unique ("a.qb", "a (2).qb") and stored as UTF-8.
//
// An archive is outside input. Reading takes entries into memory only (nothing is written
// where an entry's name points), keeps only the base of each name without control
// characters or leading dots, passes over folders and links, and stops at caps on the
// number of entries and on the bytes they inflate to, with a sentence naming the problem.

#include <cstddef>
#include <utility>
#include <vector>

#include <wx/string.h>

namespace qb {

class ktDoc;

struct ktWorkbookMember {
    wxString name;  // a plain file name ending in ".qb"
    std::vector<unsigned char> bytes;
};

class ktWorkbookArchive {
public:
    static constexpr std::size_t kMaxMembers = 256;
    // The bytes one member, and all of them together, may inflate to.
    static constexpr std::size_t kMaxMemberBytes = std::size_t{256} << 20;
    static constexpr std::size_t kMaxTotalBytes = std::size_t{1} << 30;

    // "figure.xml" or "/a/b/figure" → "figure.qb"; a name that leaves nothing → "figure.qb".
    static wxString EntryNameFor(const wxString& documentName);
    // The names made unique in order: a second "a.qb" becomes "a (2).qb".
    static std::vector<wxString> UniqueNames(const std::vector<wxString>& names);

    // Writes every document under its name (made unique) as one archive, replacing the
    // file only once it is complete. False with `error` set (a sentence) otherwise.
    static bool Write(const wxString& path, const std::vector<std::pair<wxString, const ktDoc*>>& documents,
                      wxString& error);
    // Reads the members in archive order. False with `error` set when the file is no
    // readable archive, is damaged or passes a cap; an archive without documents reads as
    // no members.
    static bool Read(const wxString& path, std::vector<ktWorkbookMember>& members, wxString& error);
    // A lower cap per member for tests (0: back to kMaxMemberBytes).
    static void SetMaxMemberBytesForTesting(std::size_t bytes);
};

}  // namespace qb
