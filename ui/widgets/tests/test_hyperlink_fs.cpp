/*
 * Checks the file system handler that takes web links from a help page, passes them to a launcher
 * and returns an HTML page to show in their place. The fixture swaps the launcher for one that
 * records addresses, so a test can see both the launch and the page. A link's query may name the
 * page to show; without one, a short note is returned.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/init.h>
#include <wx/sstream.h>

#include "ui/widgets/hyperlink_fs.h"

namespace qb {
namespace test_hyperlink_fs {

wxString ReadAll(wxFSFile& file) {
    wxStringOutputStream text;
    file.GetStream()->Read(text);
    return text.GetString();
}

// Records launched URLs instead of starting a browser.
class HyperlinkHandlerTest : public ::testing::Test {
protected:
    HyperlinkHandlerTest() {
        // The launcher captures this fixture, so the destructor must put the previous one back
        // before the object is gone.
        previous_ = SetUrlLauncher([this](const wxString& url) {
            launched_.push_back(url);
            return true;
        });
    }
    ~HyperlinkHandlerTest() override { SetUrlLauncher(previous_); }

    // Declared first, so wxWidgets is initialised before the handler and file system are built and
    // shut down after they are destroyed.
    wxInitializer init_;
    UrlLauncher previous_;
    std::vector<wxString> launched_;
    wxHyperlinkFSHandler handler_;
    wxFileSystem fileSystem_;
};

TEST(HyperlinkLocations, StripProtocolAnchorGivesTwoSlashesAndAPath) {
    struct Case {
        const wxChar* location;
        const wxChar* stripped;
    };
    // A bare host gains a closing slash, and one, two or no slashes after the scheme all become
    // two. Only the last anchor is cut: "a#x#y" keeps "a#x".
    const Case cases[] = {
        {wxS("http:example.org"), wxS("//example.org/")},
        {wxS("http:/example.org/a"), wxS("//example.org/a")},
        {wxS("http://example.org/a/b#part"), wxS("//example.org/a/b")},
        {wxS("http://example.org#top"), wxS("//example.org/")},
        {wxS("https://example.org/a#x#y"), wxS("//example.org/a#x")},
    };
    for (const Case& c : cases) EXPECT_EQ(StripProtocolAnchor(c.location), c.stripped) << c.location;
}

TEST_F(HyperlinkHandlerTest, OnlyWebLocationsAreOpened) {
    EXPECT_TRUE(handler_.CanOpen(wxS("http://example.org/page.html")));
    EXPECT_TRUE(handler_.CanOpen(wxS("https://example.org/page.html")));
    EXPECT_TRUE(handler_.CanOpen(wxS("http:example.org")));
    for (const wxChar* other : {wxS("ftp://example.org/"), wxS("file:///tmp/a.html"),
                                wxS("memory:page.html"), wxS("res.zip#zip:a.xrc"),
                                wxS("mailto:someone@example.org")}) {
        EXPECT_FALSE(handler_.CanOpen(other)) << other;
    }
    EXPECT_TRUE(launched_.empty());
}

TEST_F(HyperlinkHandlerTest, ALinkWithoutQueryShowsANoteAfterLaunching) {
    std::unique_ptr<wxFSFile> file(handler_.OpenFile(fileSystem_, wxS("http://example.org/a")));
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(launched_.size(), 1u);
    EXPECT_EQ(launched_[0], wxS("http://example.org/a"));
    EXPECT_EQ(file->GetMimeType(), wxS("text/html"));
    EXPECT_EQ(ReadAll(*file), wxS("<p>http://example.org/a was opened in your default browser</p>"));
}

TEST_F(HyperlinkHandlerTest, ALinkWithQueryAlsoShowsTheNamedPage) {
    // The file system takes ownership of the handler.
    wxFileSystem::AddHandler(new wxMemoryFSHandler);
    wxMemoryFSHandler::AddFile(wxS("help page.html"), wxS("<p>Help</p>"));
    // The query is unescaped before the lookup, so %20 finds the name with a space.
    std::unique_ptr<wxFSFile> file(
        handler_.OpenFile(fileSystem_, wxS("https://example.org/x?memory:help%20page.html")));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(launched_.size(), 1u);
    EXPECT_EQ(ReadAll(*file), wxS("<p>Help</p>"));
    // Memory files are shared by the whole process and would outlast this test.
    wxMemoryFSHandler::RemoveFile(wxS("help page.html"));
    // A named page that cannot be found gives null, not the note.
    std::unique_ptr<wxFSFile> none(
        handler_.OpenFile(fileSystem_, wxS("https://example.org/x?memory:none.html")));
    EXPECT_EQ(none, nullptr);
}

}  // namespace test_hyperlink_fs
}  // namespace qb
