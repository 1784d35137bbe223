// The help book covers the program's commands: every command of the window layouts the
// program builds (its menu bar, context menus, tool bars and tool panels) is named by a page
// of the book with an anchor of the command's layout name, <a name="EDIT_DELETE"></a>, and
// the book's index has an entry that leads to that anchor, which is how help on a tool
// finds its page. The links of the contents and the index lead to pages the book has.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/regex.h>
#include <wx/xml/xml.h>

namespace qb {
namespace test_help_book {

const wxString kLayoutFolder = wxS(QB_SOURCE_DIR "/res/xrc");
const wxString kBookFolder = wxS(QB_SOURCE_DIR "/app/help/book");

// Layouts of the layout files that the program never builds, with the reason.
const std::map<wxString, const char*> kLayoutsNotBuilt = {
    {wxS("MAIN_MENUBAR"), "a small menu bar the widget tests load; the program's is MAIN_MENUBAR_DRAW"},
    {wxS("MAIN_TOOLBAR"), "a small tool bar the widget tests load; the program's is MAIN_TOOLBAR_DRAW"},
    {wxS("EMPTY_TOOLBAR"), "a tool bar without tools for the widget tests"},
    {wxS("TOOL_PANEL_DRAW"), "a small tool panel the widget tests load; the program's is wxID_PANEL_DRAWING_QB_AUI"},
    {wxS("TOOL_PANEL_PLAYER"), "a small tool panel the widget tests load; the program's is wxID_PANEL_VARIABLES_AUI"},
};

// The layout classes whose named objects send a command. Every named menu item, tool and
// button of a built layout counts, the stock ids among them: separators carry no name, and
// a submenu's own name is no command, so no entry needs an exception.
bool SendsCommand(const wxString& kind) {
    return kind == wxS("wxMenuItem") || kind == wxS("tool") || kind == wxS("wxButton") ||
           kind == wxS("wxBitmapButton") || kind == wxS("wxToggleButton") || kind == wxS("wxBitmapToggleButton");
}

// The layouts that hold commands: menu bars, menus, tool bars and panels.
bool HoldsCommands(const wxString& kind) {
    return kind == wxS("wxMenuBar") || kind == wxS("wxMenu") || kind == wxS("wxToolBar") || kind == wxS("wxPanel");
}

void CollectCommands(const wxXmlNode& node, const wxString& layout, std::map<wxString, wxString>& commands) {
    for (const wxXmlNode* child = node.GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        const wxString name = child->GetAttribute(wxS("name"));
        if (!name.empty() && SendsCommand(child->GetAttribute(wxS("class"))))
            commands.emplace(name, layout);
        CollectCommands(*child, layout, commands);
    }
}

// Every command of the layouts the program builds, with the layout it was first found in.
std::map<wxString, wxString> LayoutCommands() {
    std::map<wxString, wxString> commands;
    wxArrayString files;
    wxDir::GetAllFiles(kLayoutFolder, &files, wxS("*.xrc"), wxDIR_FILES);
    for (const wxString& file : files) {
        wxXmlDocument document;
        if (!document.Load(file)) {
            ADD_FAILURE() << "the layout file " << file << " does not load";
            continue;
        }
        for (const wxXmlNode* layout = document.GetRoot()->GetChildren(); layout; layout = layout->GetNext()) {
            if (layout->GetType() != wxXML_ELEMENT_NODE || !HoldsCommands(layout->GetAttribute(wxS("class")))) continue;
            const wxString name = layout->GetAttribute(wxS("name"));
            if (kLayoutsNotBuilt.count(name) == 0) CollectCommands(*layout, name, commands);
        }
    }
    return commands;
}

wxString ReadText(const wxString& path) {
    wxString text;
    wxFFile file(path, wxS("rb"));
    if (file.IsOpened()) file.ReadAll(&text, wxConvUTF8);
    return text;
}

// All matches of the pattern's first group in the text.
std::vector<wxString> Matches(const wxString& text, const wxString& pattern) {
    std::vector<wxString> found;
    wxRegEx expression(pattern, wxRE_ADVANCED | wxRE_ICASE);
    wxString rest = text;
    while (expression.Matches(rest)) {
        found.push_back(expression.GetMatch(rest, 1));
        size_t start = 0, length = 0;
        expression.GetMatch(&start, &length, 0);
        rest = rest.Mid(start + length);
    }
    return found;
}

// The book's pages by file name (relative to the book, with '/'), with their anchors.
std::map<wxString, std::set<wxString>> PageAnchors() {
    std::map<wxString, std::set<wxString>> pages;
    wxArrayString files;
    wxDir::GetAllFiles(kBookFolder, &files, wxS("*.htm*"));
    for (const wxString& file : files) {
        wxFileName relative(file);
        relative.MakeRelativeTo(kBookFolder);
        std::set<wxString>& anchors = pages[relative.GetFullPath(wxPATH_UNIX)];
        for (const wxString& anchor : Matches(ReadText(file), wxS("<a\\s[^>]*name\\s*=\\s*\"?([^\" >]+)")))
            anchors.insert(anchor);
    }
    return pages;
}

// The targets ("page.html#anchor") of the entries of a contents or index file.
std::vector<wxString> SitemapTargets(const wxString& file) {
    return Matches(ReadText(kBookFolder + wxS("/") + file),
                   wxS("<param\\s+name\\s*=\\s*\"Local\"\\s+value\\s*=\\s*\"([^\"]*)\""));
}

TEST(HelpBook, ProjectNamesItsContentsIndexAndStartPage) {
    const wxString project = ReadText(kBookFolder + wxS("/quillaby.hhp"));
    ASSERT_FALSE(project.empty()) << "the book's project file quillaby.hhp";
    for (const char* key : {"Contents file", "Index file", "Default topic"}) {
        const std::vector<wxString> named = Matches(project, wxString(key) + wxS("\\s*=\\s*([^\\r\\n]+)"));
        ASSERT_EQ(named.size(), 1u) << key;
        EXPECT_TRUE(wxFileName::FileExists(kBookFolder + wxS("/") + named.front().Strip(wxString::both)))
            << key << " names " << named.front() << ", which the book lacks";
    }
}

// A link of the contents or the index to a page the book lacks, or to an anchor its page
// lacks, would show an error page in the help window.
TEST(HelpBook, ContentsAndIndexLeadToPagesAndAnchorsOfTheBook) {
    const auto pages = PageAnchors();
    for (const char* sitemap : {"contents.hhc", "index.hhk"}) {
        const std::vector<wxString> targets = SitemapTargets(sitemap);
        EXPECT_FALSE(targets.empty()) << sitemap << " has entries";
        for (const wxString& target : targets) {
            const wxString page = target.BeforeFirst('#');
            const wxString anchor = target.Contains(wxS("#")) ? target.AfterFirst('#') : wxString();
            const auto found = pages.find(page);
            if (found == pages.end()) {
                ADD_FAILURE() << sitemap << " leads to " << target << ": the book has no page " << page;
                continue;
            }
            if (!anchor.empty()) {
                EXPECT_EQ(found->second.count(anchor), 1u) << sitemap << " leads to " << target;
            }
        }
    }
}

// Fails on every command of the program's layouts that no page names with its anchor or
// that the index does not lead to; the message lists them all with their layout.
TEST(HelpBook, EveryCommandOfTheLayoutsHasAPageAndAnIndexEntry) {
    const std::map<wxString, wxString> commands = LayoutCommands();
    ASSERT_GT(commands.size(), 200u) << "the layouts were read";
    std::set<wxString> named;
    for (const auto& [page, anchors] : PageAnchors()) named.insert(anchors.begin(), anchors.end());
    std::set<wxString> indexed;
    for (const wxString& target : SitemapTargets(wxS("index.hhk")))
        if (target.Contains(wxS("#"))) indexed.insert(target.AfterFirst('#'));

    wxString unnamed, unindexed;
    size_t unnamedCount = 0, unindexedCount = 0;
    for (const auto& [command, layout] : commands) {
        const wxString line = wxS("\n  ") + command + wxS(" (") + layout + wxS(")");
        if (named.count(command) == 0) {
            unnamed += line;
            ++unnamedCount;
        } else if (indexed.count(command) == 0) {
            unindexed += line;
            ++unindexedCount;
        }
    }
    EXPECT_EQ(unnamedCount, 0u) << "commands that no page of the book names with <a name=\"...\"></a>:" << unnamed;
    EXPECT_EQ(unindexedCount, 0u) << "commands that a page names but index.hhk does not lead to:" << unindexed;
}

// A link of a page to a page, an anchor or a picture the book lacks shows an error page or
// a broken picture in the help window; every page is in the contents too, since the help
// window's search goes through the pages the contents list.
TEST(HelpBook, PagesLinkOnlyToPagesAnchorsAndPicturesOfTheBookAndTheContentsListEveryPage) {
    const auto pages = PageAnchors();
    ASSERT_GT(pages.size(), 10u) << "the pages were read";
    for (const auto& [page, anchors] : pages) {
        const wxString text = ReadText(kBookFolder + wxS("/") + page);
        for (const wxString& target : Matches(text, wxS("<a\\s[^>]*href\\s*=\\s*\"([^\"]*)\""))) {
            const wxString linked = target.BeforeFirst('#').empty() ? page : target.BeforeFirst('#');
            const wxString anchor = target.Contains(wxS("#")) ? target.AfterFirst('#') : wxString();
            const auto found = pages.find(linked);
            if (found == pages.end()) {
                ADD_FAILURE() << page << " links to " << target << ": the book has no page " << linked;
                continue;
            }
            if (!anchor.empty()) {
                EXPECT_EQ(found->second.count(anchor), 1u) << page << " links to " << target;
            }
        }
        for (const wxString& picture : Matches(text, wxS("<img\\s[^>]*src\\s*=\\s*\"([^\"]*)\"")))
            EXPECT_TRUE(wxFileName::FileExists(kBookFolder + wxS("/") + picture)) << page << " shows " << picture;
    }
    std::set<wxString> listed;
    for (const wxString& target : SitemapTargets(wxS("contents.hhc"))) listed.insert(target.BeforeFirst('#'));
    for (const auto& [page, anchors] : pages) EXPECT_EQ(listed.count(page), 1u) << page << " is not in contents.hhc";
}

// Each layout left out is still in the layout files: a stale entry would hide a layout that
// the program builds under that name again.
TEST(HelpBook, TheLayoutsLeftOutAreInTheLayoutFiles) {
    wxArrayString files;
    wxDir::GetAllFiles(kLayoutFolder, &files, wxS("*.xrc"), wxDIR_FILES);
    wxString layouts;
    for (const wxString& file : files) layouts += ReadText(file);
    for (const auto& [name, reason] : kLayoutsNotBuilt)
        EXPECT_TRUE(layouts.Contains(wxS("name=\"") + name + wxS("\""))) << name << ": " << reason;
}

}  // namespace test_help_book
}  // namespace qb
