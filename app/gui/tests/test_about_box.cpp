// Help > About in the started program: the box names the program and its version, the
// engine's version, every library the program is built on with its licence, and links to
// the maker's site.

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/hyperlink.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/gui/tests/shell_session.h"
#include "app/gui/tests/window_road.h"
#include "app/shell/about_box.h"
#include "app/shell/app_constants.h"

namespace qb::gui_test {
namespace {

class AboutBoxTest : public WindowRoadFixture {};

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
    runner->aboutActions.push_back([&](wxDialog& dialog) {
        looked = true;
        EXPECT_EQ(dialog.GetTitle(), wxS("About Quillaby"));
        EXPECT_EQ(Text(dialog, "DA_BUILD"), wxS("Version 2.0.8"));
        EXPECT_EQ(Text(dialog, "DA_ENGINE"), wxS("Algebra engine 2.2.27"));
        const wxString libraries = Text(dialog, "DA_LIBRARIES");
        for (const ktLibraryNotice& library : UsedLibraries()) {
            EXPECT_FALSE(library.licence.empty()) << library.name;
            EXPECT_NE(libraries.Find(library.name + (library.version.empty() ? wxString() : wxS(" ") + library.version) +
                                     wxS(": ") + library.licence),
                      wxNOT_FOUND)
                << library.name;
        }
        for (const char* name : {"wxWidgets", "Xerces-C++", "SQLite", "zlib", "OpenSSL", "libcurl", "cairo", "Boost"})
            EXPECT_NE(libraries.Find(name), wxNOT_FOUND) << name;
        auto* link = dynamic_cast<wxHyperlinkCtrl*>(dialog.FindWindow(wxS("wxHyperLink")));
        EXPECT_NE(link, nullptr);
        if (link) EXPECT_EQ(link->GetURL(), kMakerWebAddress);
        // Shown for a picture of it.
        dialog.Show();
        dialog.Raise();
        PumpFor(std::chrono::milliseconds(300));
        wxFileName::Mkdir(wxS("app-gui"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        EXPECT_TRUE(SaveScreenPicture("app-gui/about-box.png"));
        dialog.Hide();
        return wxID_OK;
    });
    Choose("HELP_ABOUT");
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
