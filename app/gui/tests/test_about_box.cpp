// Help > About in the started program: the box names the program and its version, the
// engine's version, every library the program is built on with its licence, and links to
// the maker's site.

#include <gtest/gtest.h>

#include <vector>

#include <wx/artprov.h>
#include <wx/dialog.h>
#include <wx/uiaction.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/gui/tests/shell_session.h"
#include "app/gui/tests/window_road.h"
#include "app/shell/about_box.h"
#include "app/shell/app_constants.h"
#include "app/shell/art_provider.h"
#include "ui/widgets/hyperlink.h"
#include "ui/widgets/hyperlink_fs.h"
#include "ui/widgets/resource_archive.h"

namespace qb::gui_test {
namespace {

// Drives the About box through the scripted dialog runner: a test queues a callback in the
// runner's aboutActions, then chooses the menu command, and the callback receives the live dialog
// to inspect. The program has to be started first, and the callback queued before the command. Two
// further tests stand beside this: one for the functions that format version numbers, one
// comparing the pictures the art provider hands out with those in the resource archive.
class AboutBoxTest : public WindowRoadFixture {};

// Takes the control's XRC name and reads either a label or a text field. A missing control or one
// of another kind passes both casts as null, so the running test fails and an empty text comes
// back.
wxString Text(wxDialog& dialog, const char* name) {
    wxWindow* window = wxWindow::FindWindowById(wxXmlResource::GetXRCID(name), &dialog);
    if (auto* text = dynamic_cast<wxStaticText*>(window)) return text->GetLabel();
    if (auto* field = dynamic_cast<wxTextCtrl*>(window)) return field->GetValue();
    ADD_FAILURE() << name << " is not in the box";
    return {};
}

TEST_F(AboutBoxTest, NamesTheProgramItsVersionsAndTheLibrariesWithTheirLicences) {
    ASSERT_NE(Start(), nullptr);
    bool looked = false;
    // The checks in this callback are EXPECT because ASSERT returns without a value, while the
    // callback has to return a dialog result. Pointers are therefore tested by hand before use.
    runner->aboutActions.push_back([&](wxDialog& dialog) {
        looked = true;
        EXPECT_EQ(dialog.GetTitle(), wxS("About Quillaby"));
        EXPECT_EQ(Text(dialog, "DA_BUILD"), wxS("Version 2.0.8"));
        EXPECT_EQ(Text(dialog, "DA_ENGINE"), wxS("Algebra engine 2.2.27"));
        const wxString libraries = Text(dialog, "DA_LIBRARIES");
        for (const ktLibraryNotice& library : UsedLibraries()) {
            EXPECT_FALSE(library.licence.empty()) << library.name;
            // The text sought is "name version: licence", or "name: licence" when the version is
            // empty: name X, version 1.2 and licence Y give "X 1.2: Y".
            EXPECT_NE(libraries.Find(library.name + (library.version.empty() ? wxString() : wxS(" ") + library.version) +
                                     wxS(": ") + library.licence),
                      wxNOT_FOUND)
                << library.name;
        }
        // The loop above takes its names from UsedLibraries() itself and would pass on an empty
        // list; these fixed names catch an entry lost there.
        for (const char* name : {"wxWidgets", "Xerces-C++", "SQLite", "zlib", "OpenSSL", "libcurl", "cairo", "Boost"})
            EXPECT_NE(libraries.Find(name), wxNOT_FOUND) << name;
        auto* link = dynamic_cast<wxHyperLink*>(dialog.FindWindow(wxS("wxHyperLink")));
        EXPECT_NE(link, nullptr);
        if (link) {
            EXPECT_EQ(link->GetURL(), kMakerWebAddress);
        }
        // Shown for a picture of it.
        dialog.Show();
        dialog.Raise();
        // On the display before it is pictured and its link is clicked.
        EXPECT_TRUE(AwaitPlaced(dialog));
        wxFileName::Mkdir(wxS("app-gui"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        EXPECT_TRUE(SaveScreenPicture("app-gui/about-box.png"));
        // A click on the link opens the maker's site in the browser, and the box stays.
        if (link) {
            std::vector<wxString> opened;
            // The click records the address here instead of starting a browser.
            const UrlLauncher previous = SetUrlLauncher([&opened](const wxString& url) {
                opened.push_back(url);
                return true;
            });
            wxUIActionSimulator mouse;
            const wxPoint middle = link->ClientToScreen(wxPoint(link->GetSize().x / 2, link->GetSize().y / 2));
            mouse.MouseMove(middle);
            // The pointer moves through the display server, so the click waits until it has
            // arrived. A timeout is not reported here; it shows in the comparison of opened
            // addresses.
            PumpUntil([&] { return wxGetMousePosition() == middle; }, std::chrono::seconds(5));
            mouse.MouseClick();
            PumpUntil([&] { return !opened.empty(); }, std::chrono::seconds(5));
            // The launcher holds a reference to the local list, so the previous one goes back
            // before the list is gone.
            SetUrlLauncher(previous);
            EXPECT_EQ(opened, std::vector<wxString>{kMakerWebAddress});
            EXPECT_TRUE(link->IsVisited());
            EXPECT_TRUE(dialog.IsShown());
        }
        dialog.Hide();
        return wxID_OK;
    });
    Choose("HELP_ABOUT");
    // Without this flag the test could pass with none of the callback's checks run.
    EXPECT_TRUE(looked) << "the menu command shows the box";
    EXPECT_EQ(runner->aboutDialogs, 1);
}

TEST(AboutVersionTest, VersionTextsJoinTheNumbers) {
    EXPECT_EQ(VersionText(2, 0, 8, wxS(".")), wxS("2.0.8"));
    EXPECT_EQ(VersionText(10, 11, 120, wxS("-")), wxS("10-11-120"));
    EXPECT_EQ(JoinVersion(2, 2, 27), wxS("2.2.27"));
}

}  // namespace
}  // namespace qb::gui_test

namespace qb::gui_test {
namespace {

// The toolkit's stock pictures of the help window come from the archive while the program
// runs; other ids go on to the toolkit's own pictures.
TEST_F(AboutBoxTest, TheToolkitsStockPicturesComeFromTheArchive) {
    ASSERT_NE(Start(), nullptr);
    const wxImage printer = LoadResourceImage(wxS("images/art_print.png"));
    ASSERT_TRUE(printer.IsOk());
    const wxBitmap given = wxArtProvider::GetBitmap(wxART_PRINT, wxART_TOOLBAR);
    ASSERT_TRUE(given.IsOk());
    const wxImage image = given.ConvertToImage();
    // Equal sizes keep the loops below inside both images.
    ASSERT_EQ(image.GetSize(), printer.GetSize());
    // Samples every third column and row (0, 3, 6 and so on) and compares only red, only where the
    // archive's picture is fully opaque.
    for (int y = 0; y < image.GetHeight(); y += 3)
        for (int x = 0; x < image.GetWidth(); x += 3)
            if (printer.GetAlpha(x, y) == 255) {
                EXPECT_EQ(image.GetRed(x, y), printer.GetRed(x, y)) << x << "," << y;
            }
    // An empty resource name means the id is left to the toolkit. The lower-case id shows that the
    // lookup minds case.
    const struct {
        const char* id;
        bool ours;
    } cases[] = {{"wxART_GO_UP", true}, {"wxART_HELP_SIDE_PANEL", true}, {"wxART_FILE_OPEN", false}, {"wxart_print", false}};
    for (const auto& c : cases) EXPECT_EQ(!ktArtProvider::ResourceOf(wxString(c.id)).empty(), c.ours) << c.id;
    // Each of these ids must lead to a picture that really loads, not just to a name.
    for (const char* id : {"wxART_ADD_BOOKMARK", "wxART_DEL_BOOKMARK", "wxART_GO_BACK", "wxART_GO_DOWN", "wxART_GO_FORWARD",
                           "wxART_GO_TO_PARENT", "wxART_GO_UP", "wxART_HELP_SETTINGS", "wxART_HELP_SIDE_PANEL"})
        EXPECT_TRUE(LoadResourceImage(ktArtProvider::ResourceOf(wxString(id))).IsOk()) << id;
}

}  // namespace
}  // namespace qb::gui_test
