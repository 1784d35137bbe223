/*
 * Hands web addresses to the browser through one replaceable launcher, and answers http and https
 * locations for the toolkit's virtual file system. CanOpen tests a normalised form of the
 * location, while OpenFile parses it as given, launches it, and then supplies what the HTML window
 * shows. SetUrlLauncher and LaunchUrl share the launcher held in CurrentUrlLauncher.
 */
#include "ui/widgets/hyperlink_fs.h"

#include <utility>

#include <wx/datetime.h>
#include <wx/intl.h>
#include <wx/sstream.h>
#include <wx/uri.h>
#include <wx/utils.h>

namespace qb {

namespace {

UrlLauncher& CurrentUrlLauncher() {
    static UrlLauncher launcher;
    return launcher;
}

bool IsWebProtocol(const wxString& protocol) {
    const wxString lower = protocol.Lower();
    return lower == wxS("http") || lower == wxS("https");
}

wxString LocationProtocol(const wxString& location) { return location.BeforeFirst(wxS(':')); }

// The location as a URL of its own protocol, in the form StripProtocolAnchor gives.
wxString NormalisedWebUrl(const wxString& location) {
    return LocationProtocol(location).Lower() + wxS(":") + StripProtocolAnchor(location);
}

}  // namespace

UrlLauncher SetUrlLauncher(UrlLauncher launcher) {
    UrlLauncher previous = std::move(CurrentUrlLauncher());
    CurrentUrlLauncher() = std::move(launcher);
    return previous;
}

bool LaunchUrl(const wxString& url) {
    // An empty std::function tests as false, which is how an unset launcher falls through to the
    // toolkit's own launch.
    if (const UrlLauncher& launcher = CurrentUrlLauncher()) return launcher(url);
    wxBusyCursor busy;
    return wxLaunchDefaultBrowser(url);
}

wxString StripProtocolAnchor(const wxString& location) {
    // Searches from the end, so only the part after the last '#' is cut.
    const int anchorAt = location.Find(wxS('#'), true);
    const wxString withoutAnchor = anchorAt == wxNOT_FOUND ? location : location.Left(anchorAt);
    const int colonAt = withoutAnchor.Find(wxS(':'));
    wxString rest = colonAt == wxNOT_FOUND ? withoutAnchor : withoutAnchor.Mid(colonAt + 1);
    // One leading slash gains one more and none gains two: "http:/a" leaves "/a", which becomes
    // "//a".
    if (!rest.StartsWith(wxS("//"))) rest = (rest.StartsWith(wxS("/")) ? wxS("/") : wxS("//")) + rest;
    // Mid(2) skips the two leading slashes, so only a slash after the host counts; "//a" becomes
    // "//a/".
    if (rest.Mid(2).Find(wxS('/')) == wxNOT_FOUND) rest += wxS("/");
    return rest;
}

bool wxHyperlinkFSHandler::CanOpen(const wxString& location) {
    if (!IsWebProtocol(LocationProtocol(location))) return false;
    wxURI uri;
    return uri.Create(NormalisedWebUrl(location)) && uri.HasServer();
}

wxFSFile* wxHyperlinkFSHandler::OpenFile(wxFileSystem& fs, const wxString& location) {
    wxURI uri;
    if (!IsWebProtocol(LocationProtocol(location)) || !uri.Create(location)) return nullptr;
    const wxString url = uri.BuildURI();
    LaunchUrl(url);
    if (!uri.HasQuery()) {
        const wxString note = wxS("<p>") + url + wxS(" ") +
                              _("was opened in your default browser") + wxS("</p>");
        // The wxFSFile owns the stream, and the caller owns the wxFSFile.
        return new wxFSFile(new wxStringInputStream(note), wxString(), wxS("text/html"),
                            wxString(), wxDateTime::Now());
    }
    return fs.OpenFile(wxURI::Unescape(uri.GetQuery()), wxFS_READ);
}

}  // namespace qb
