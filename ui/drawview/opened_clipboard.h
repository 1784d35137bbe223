#pragma once

// The system clipboard, open for as long as this lives: whoever reads or writes it opens it
// first and must close it on every way out.

#include <wx/clipbrd.h>

namespace qb {

class OpenedClipboard {
public:
    OpenedClipboard() : open_(wxTheClipboard->Open()) {}
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    ~OpenedClipboard() {
        if (open_) wxTheClipboard->Close();
    }
    // False when another program holds the clipboard.
    bool IsOpen() const { return open_; }

private:
    bool open_;
};

}  // namespace qb
