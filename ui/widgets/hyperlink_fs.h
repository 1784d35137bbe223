#pragma once

// Web links inside the program's HTML windows (help, output, dialogs): an "http" or
// "https" location opens in the user's default browser, while the HTML window shows
// a short note, or the page named by the link's query part (so a link can open a web
// page and show a help page at once). Also the one place that launches URLs.

#include <functional>

#include <wx/filesys.h>
#include <wx/string.h>

namespace qb {

// Opens a URL in the user's browser, handing it over as one argument (never through
// a shell command line). True when the browser was started.
using UrlLauncher = std::function<bool(const wxString& url)>;
// Replaces the launcher (tests record URLs instead); answers the previous one. An
// empty launcher restores the toolkit's default-browser launch.
UrlLauncher SetUrlLauncher(UrlLauncher launcher);
bool LaunchUrl(const wxString& url);

// The location without protocol and anchor, beginning with two slashes, and with a
// "/" after a bare host: "http:example.org#top" -> "//example.org/".
wxString StripProtocolAnchor(const wxString& location);

class wxHyperlinkFSHandler : public wxFileSystemHandler {
public:
    // "http" and "https" locations that parse as URIs; every other protocol is left
    // to the other handlers.
    bool CanOpen(const wxString& location) override;
    // Launches the browser with the URL. Without a query part, answers an HTML note
    // "<p>URL was opened in your default browser</p>"; with one, what the file system
    // opens at the (percent-decoded) query, or null. Null when the location does not parse.
    wxFSFile* OpenFile(wxFileSystem& fs, const wxString& location) override;
};

}  // namespace qb
