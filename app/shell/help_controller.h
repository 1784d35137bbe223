#pragma once

// The program's help: the user manual, a book of HTML pages with its contents and index,
// packed as "help.zip" in the program's data folder and shown by the toolkit's HTML help
// controller in a window of its own (contents, index, search, bookmarks and print). A
// translated manual lies in the language's folder under "locale" and is preferred when the
// user chose that language.
//
// A page names a command with an anchor of the command's layout name
// (<a name="EDIT_CONVERT_TO_SYMBOLIC"></a>), and the index lists it under that page and
// anchor: that is how help on a tool finds the tool's place in the book.

#include <memory>

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxConfigBase;
class wxHtmlHelpController;
class wxWindow;

namespace qb {

inline const wxString kHelpArchive = wxS("help.zip");
// The help window keeps its size, fonts and bookmarks here.
inline const wxString kHelpConfigPath = wxS("/Help");

// The book to show: <data folder>locale/<language>/help.zip when the configuration's
// "Locale" names a language and that file exists, else <data folder>help.zip. The language
// folder is the language's canonical name, cut to its first two letters when it has five.
wxString FindHelpBook(const wxString& dataFolder, wxConfigBase* config);

// A controller with tool bar, contents, index, search, bookmarks and print, keeping its
// settings under "/Help" of the configuration (when there is one), with the book at that
// path added without showing it. The help window it makes is a child of the parent and
// never keeps the program running.
std::unique_ptr<wxHtmlHelpController> CreateHelpController(wxWindow* parent, const wxString& book,
                                                           wxConfigBase* config);

// Whether the controller holds a book (a missing or unreadable archive gives none).
bool HasHelpBook(wxHtmlHelpController& help);

// Shows the help window at its search page with the search field ready for typing.
bool ShowHelpSearchPage(wxHtmlHelpController& help);

// The page of the book, with the anchor, that the index lists for the command; empty when
// no index entry leads to the command's anchor.
wxString FindCommandPage(wxHtmlHelpController& help, const wxString& commandName);

// Shows the command's page at its anchor with the contents beside it; without a page for
// the command, the contents. False when the book has neither.
bool ShowCommandHelp(wxHtmlHelpController& help, const wxString& commandName);

// The layout name of the command whose tool or button lies under the screen point in the
// window (a tool of a tool bar, a button of a tool panel); empty over anything else.
wxString CommandNameAt(wxWindow& topLevel, const wxPoint& screen);

}  // namespace qb
