/*
 * Assembles one Java source text, the generated source first and the support files after it, and
 * writes it in one call. Each piece passes through WithLineFeeds before it is joined, so a piece
 * lacking a final line end cannot run into the next. A support file that cannot be read ends the
 * work before the target path is written.
 */
#include "ui/export/applet_file.h"

#include <string>

#include <wx/filename.h>

#include "ui/export/export_support_files.h"

namespace qb::export_files {

namespace {

constexpr const char* kSupportSources[] = {"Utility.j", "RealCanv.j"};

// The lines of the text, each ended by one line feed whatever ended it before.
std::string WithLineFeeds(const std::string& text) {
    std::string lines;
    lines.reserve(text.size() + 1);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        size_t stop = end;
        // Drops a single carriage return at the line's end, so one inside a line stays; the bound
        // keeps an empty first line from reading before the text.
        if (stop > start && text[stop - 1] == '\r') --stop;
        lines.append(text, start, stop - start);
        lines += '\n';
        start = end + 1;
    }
    return lines;
}

}  // namespace

bool IsJavaClassName(const wxString& name) {
    if (name.empty()) return false;
    for (size_t i = 0; i < name.length(); ++i) {
        const wxUniChar c = name[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        // A digit passes only after the first character: A1 is accepted, 1A is not.
        if (!letter && !(digit && i > 0)) return false;
    }
    return true;
}

bool WriteJavaAppletFile(const wxString& path, const wxString& source, wxString& error) {
    const wxScopedCharBuffer utf8 = source.utf8_str();
    // The file takes this platform's line ends, whatever the generator wrote.
    std::string content = WithLineFeeds(std::string(utf8.data(), utf8.length()));
    for (const char* name : kSupportSources) {
        std::string support;
        if (!ReadSupportFile(wxString(wxS("java")) + wxFILE_SEP_PATH + name, support, error)) return false;
        content += WithLineFeeds(support);
    }
    return WriteFileAtomically(path, content, error);
}

}  // namespace qb::export_files
