// File > Open on a figure saved in the other angle mode, in the started program: the
// question names both modes, changing switches the program and its status line, keeping
// leaves them, and "always" is not asked again.

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filefn.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include "app/gui/tests/window_road.h"
#include "doc/file/angle_mode_prescan.h"
#include "doc/items/angle_mode.h"

namespace qb::gui_test {
namespace {

class FileAngleModeRoadTest : public WindowRoadFixture {
protected:
    void SetUp() override {
        WindowRoadFixture::SetUp();
        ktFileAngleModeResolver::ForgetRememberedChoice();
    }
    void TearDown() override {
        WindowRoadFixture::TearDown();
        ktFileAngleModeResolver::ForgetRememberedChoice();
    }
    // A figure saved while the program measured in degrees; the program then in radians.
    wxString DegreesFigure() {
        g_mainFrame->SetAngleMode(kDegreesAngleMode);
        const wxString saved = PathOf("saved.qb");
        EXPECT_TRUE(Manager().GetCurrentDocument()->OnSaveDocument(saved));
        g_mainFrame->SetAngleMode(kRadiansAngleMode);
        // A file of its own: the saved one is the open document's.
        const wxString path = PathOf("degrees.qb");
        EXPECT_TRUE(wxCopyFile(saved, path));
        return path;
    }
    void Open(const wxString& path) {
        Manager().SetFileChooser([path](bool, const wxString&, const wxString&) { return path; });
        Choose("wxID_OPEN");
        PumpFor(std::chrono::milliseconds(100));
    }
    // Answers the question: change to the file's mode or keep, "always" ticked or not.
    void Answer(bool change, bool always) {
        runner->angleModeActions.push_back([this, change, always](wxDialog& dialog) {
            auto* text = dynamic_cast<wxStaticText*>(dialog.FindWindow(wxS("CAM_STATIC")));
            if (text) questionText = text->GetLabel();
            dynamic_cast<wxRadioButton*>(dialog.FindWindow(change ? wxS("CAM_CHANGE_TO_FILE_RADIO")
                                                                  : wxS("CAM_KEEP_RADIO")))
                ->SetValue(true);
            dynamic_cast<wxCheckBox*>(dialog.FindWindow(wxS("CAM_ALWAYS_DO_THIS")))->SetValue(always);
            return static_cast<int>(wxID_OK);
        });
    }
    wxString questionText;
};

TEST_F(FileAngleModeRoadTest, ChangingToTheFilesModeSwitchesTheProgramAndItsStatusLine) {
    ASSERT_NE(Start(), nullptr);
    const wxString path = DegreesFigure();
    Answer(true, false);
    Open(path);
    EXPECT_EQ(runner->angleModeDialogs, 1);
    EXPECT_EQ(questionText, wxS("This file measures angles in Degrees, but angles are now measured in Radians."));
    EXPECT_EQ(GetAngleMode(), kDegreesAngleMode);
    EXPECT_EQ(g_mainFrame->GetAngleChoice()->GetSelection(), 0);
    EXPECT_EQ(Manager().GetDocumentCount(), 2u);
}

TEST_F(FileAngleModeRoadTest, KeepingTheModeAlwaysIsNotAskedAgain) {
    ASSERT_NE(Start(), nullptr);
    const wxString path = DegreesFigure();
    Answer(false, true);
    Open(path);
    EXPECT_EQ(GetAngleMode(), kRadiansAngleMode);
    EXPECT_EQ(g_mainFrame->GetAngleChoice()->GetSelection(), 1);
    const wxString another = PathOf("another.qb");
    ASSERT_TRUE(wxCopyFile(path, another));
    Open(another);
    EXPECT_EQ(runner->angleModeDialogs, 1);
    EXPECT_EQ(GetAngleMode(), kRadiansAngleMode);
    EXPECT_EQ(Manager().GetDocumentCount(), 3u);
}

}  // namespace
}  // namespace qb::gui_test
