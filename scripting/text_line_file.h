#pragma once

// ktTextLineFile: a text file held as lines in memory. Opening reads what the file holds
// (the encoding from its byte-order mark, UTF-8 without one) and makes an empty file
// when there is none; the lines are then changed in memory and written back whole,
// UTF-8 without a byte-order mark. A write replaces the file only once the new content
// is complete, so a failed write leaves the old file as it was.
//
// Each line keeps the end it was read with; a line added here ends with CR LF.

#include <string>
#include <vector>

#include <wx/string.h>

namespace qb {

class ktTextLineFile {
  public:
    struct Line {
        wxString text;
        std::string end;  // "\r\n", "\n", "\r" or nothing (a last line without an end)
    };

    // Reads the file's lines, making an empty file when none exists. False (and not
    // open) when the path names a folder, or the file can be neither read nor made.
    bool Open(const wxString& path);
    bool IsOpened() const noexcept { return opened_; }
    const wxString& GetName() const noexcept { return path_; }

    const std::vector<Line>& GetLines() const noexcept { return lines_; }
    void Clear() { lines_.clear(); }
    // Appends a line that ends with CR LF.
    void AddLine(const wxString& text) { lines_.push_back(Line{text, "\r\n"}); }

    // Writes all lines to the file, replacing its content, and closes it; the lines in
    // memory are discarded. False when the file could not be written (it is then as it
    // was before).
    bool Write();
    // Forgets the lines and closes without writing.
    void Close();

  private:
    wxString path_;
    std::vector<Line> lines_;
    bool opened_ = false;
};

}  // namespace qb
