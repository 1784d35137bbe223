#pragma once

// A device context that draws nothing and writes every primitive it receives, with the pen,
// brush and clip box in effect, as one line of text. Tests compare these logs with expected
// ones; they need no display, and text extents are fixed per character so that no result
// depends on the fonts a machine happens to have.

#include <string>
#include <vector>

#include <wx/dc.h>

namespace qb {

class RecordingDC : public wxDC {
public:
    // Text extents: this many pixels wide per character, and this high.
    static constexpr int kCharWidth = 7;
    static constexpr int kCharHeight = 13;

    RecordingDC();

    // The lines logged so far, oldest first.
    const std::vector<std::string>& GetLog() const;
    // The log as one text, a line each.
    std::string GetLogText() const;
    void ClearLog();
};

}  // namespace qb
