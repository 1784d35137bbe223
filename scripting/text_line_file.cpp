// The in-memory text file: see text_line_file.h.

#include "scripting/text_line_file.h"

#include <fstream>
#include <iterator>

#include <wx/filename.h>
#include <wx/stream.h>
#include <wx/strconv.h>

#include "doc/model/file_replacement.h"

namespace qb {

namespace {

// The file's bytes as text: UTF-16 (either order) or UTF-8 after a byte-order mark,
// UTF-8 otherwise. Bytes that are not valid UTF-8 are taken one by one as Latin-1, so
// that nothing of an old file is lost when it is written back.
wxString DecodeText(const std::string& bytes) {
    auto starts = [&bytes](const char* mark, std::size_t count) { return bytes.compare(0, count, mark, count) == 0; };
    if (starts("\xEF\xBB\xBF", 3)) return wxString::FromUTF8(bytes.data() + 3, bytes.size() - 3);
    if (starts("\xFF\xFE", 2)) return wxString(bytes.data() + 2, wxMBConvUTF16LE(), bytes.size() - 2);
    if (starts("\xFE\xFF", 2)) return wxString(bytes.data() + 2, wxMBConvUTF16BE(), bytes.size() - 2);
    const wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    if (!text.empty() || bytes.empty()) return text;
    return wxString(bytes.data(), wxConvISO8859_1, bytes.size());
}

// The text cut into lines, each with the end it had.
std::vector<ktTextLineFile::Line> SplitLines(const wxString& text) {
    std::vector<ktTextLineFile::Line> lines;
    wxString current;
    for (auto it = text.begin(); it != text.end(); ++it) {
        const wxUniChar c = *it;
        if (c != '\r' && c != '\n') {
            current += c;
            continue;
        }
        std::string end(1, static_cast<char>(c));
        if (c == '\r' && std::next(it) != text.end() && *std::next(it) == '\n') {
            end += '\n';
            ++it;
        }
        lines.push_back({current, end});
        current.clear();
    }
    if (!current.empty()) lines.push_back({current, std::string()});
    return lines;
}

}  // namespace

bool ktTextLineFile::Open(const wxString& path) {
    Close();
    path_ = path;
    if (path.empty() || wxFileName::DirExists(path)) return false;
    if (wxFileName::FileExists(path)) {
        std::ifstream in(path.fn_str(), std::ios::binary);
        if (!in) return false;
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) return false;
        lines_ = SplitLines(DecodeText(bytes));
    } else {
        std::ofstream made(path.fn_str(), std::ios::binary);
        if (!made) return false;
    }
    opened_ = true;
    return true;
}

bool ktTextLineFile::Write() {
    if (!opened_) return false;
    std::string bytes;
    for (const Line& line : lines_) {
        const wxScopedCharBuffer utf8 = line.text.utf8_str();
        bytes.append(utf8.data(), utf8.length());
        bytes += line.end;
    }
    bool written = false;
    {
        ktFileReplacement replacement(path_);
        if (replacement.IsOk()) {
            replacement.Stream().Write(bytes.data(), bytes.size());
            written = replacement.Stream().IsOk() && replacement.Commit();
        }
    }
    Close();
    return written;
}

void ktTextLineFile::Close() {
    lines_.clear();
    opened_ = false;
}

}  // namespace qb
