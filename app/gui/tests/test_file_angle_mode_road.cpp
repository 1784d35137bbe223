// File > Open on a figure saved in the other angle mode, in the started program: the
// question names both modes, changing switches the program and its status line, keeping
// leaves them, and "always" is not asked again.

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filefn.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/gui/tests/window_road.h"
#include "doc/file/angle_mode_prescan.h"
#include "doc/items/angle_mode.h"
#include "doc/items/line_items.h"
#include "doc/model/results/value_object.h"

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

// The angle unit is the program's, as the status line shows it, not a figure's: chosen
// while one figure is current, every open figure shows its angles in it, a tab switch
// keeps it, File > New starts in it, and the next run starts in it again.
TEST_F(FileAngleModeRoadTest, TheUnitIsTheProgramsInEveryTabAndInTheNextRun) {
    const std::string degreeSign = "\u00B0";
    const std::string pi = "\u03C0";
    ASSERT_NE(Start(), nullptr);
    ChooseAngleUnit(wxS("Degrees"));
    ktDoc* first = CurrentView()->GetDoc();
    ASSERT_NE(first, nullptr);
    // A quarter turn in the first figure, its angle given in radians.
    const std::vector<ktItemWeakRef> corners = AddTriangleAboutOrigin(*first);
    const ktItemWeakRef rotation = first->AddRotation({corners[1]}, corners[0], ktValuePtr(std::wstring(L"pi/2")));
    ASSERT_FALSE(rotation.expired());
    EXPECT_EQ(DrawnText(rotation), "90" + degreeSign);

    Choose("wxID_NEW");
    ASSERT_EQ(Manager().GetDocumentCount(), 2u);
    ASSERT_NE(CurrentView()->GetDoc(), first);
    EXPECT_EQ(g_mainFrame->GetAngleChoice()->GetSelection(), 0) << "a new figure starts in the program's unit";
    ChooseAngleUnit(wxS("Radians"));
    EXPECT_EQ(GetAngleMode(), kRadiansAngleMode);

    g_mainFrame->GetNotebook()->SetSelection(0);
    PumpFor(std::chrono::milliseconds(50));
    ASSERT_EQ(CurrentView()->GetDoc(), first);
    EXPECT_EQ(GetAngleMode(), kRadiansAngleMode) << "the figure has no unit of its own";
    EXPECT_EQ(g_mainFrame->GetAngleChoice()->GetSelection(), 1) << "the status line keeps showing it";
    const std::string inRadians = DrawnText(rotation);
    EXPECT_NE(inRadians.find(pi), std::string::npos) << inRadians;
    EXPECT_EQ(inRadians.find(degreeSign), std::string::npos) << inRadians;

    // The next run: the program's own unit comes back from its configuration, whatever
    // the unit in memory was before the start.
    Stop();
    SetAngleModeDefault(kDegreesAngleMode);
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(GetAngleMode(), kRadiansAngleMode);
    EXPECT_EQ(g_mainFrame->GetAngleChoice()->GetSelection(), 1);
}

// A line's direction typed in place after Constrain > Direction is an angle in the status
// line's unit: the editor shows the degree sign after the typed 30, and the line turns to
// 30 degrees. Its slope, typed after Constrain > Slope, is a plain ratio without a unit.
TEST_F(FileAngleModeRoadTest, ADirectionTypedInPlaceIsAnAngleInTheStatusLinesUnitAndASlopeHasNone) {
    const struct {
        const char* command;
        std::wstring typed;
        std::string shownWhileTyped;
        double slope;  // of the segment afterwards
    } cases[] = {
        {"CONSTRAIN_DIRECTION", L"30", "30\u00B0", std::tan(M_PI / 6)},
        {"CONSTRAIN_SLOPE", L"2", "2", 2.0},
    };
    ASSERT_NE(Start(), nullptr);
    ChooseAngleUnit(wxS("Degrees"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        Choose("wxID_NEW");
        ktDoc& document = *CurrentView()->GetDoc();
        Choose("DRAW_LINE_SEGMENT_MODE");
        Click(wxPoint(200, 320));
        Click(wxPoint(360, 300));
        Choose("EDIT_SELECT_MODE");
        Click(wxPoint(280, 310));
        ASSERT_EQ(document.GetSelectedItems().size(), 1u);
        Choose(c.command);
        ASSERT_EQ(CurrentView()->GetModeId(), ktDrawView::kEditSymbolicModeId);
        Type(c.typed);
        CurrentView()->RepaintNow();
        EXPECT_EQ(DrawnText(), c.shownWhileTyped);
        Key(WXK_RETURN);
        PumpFor(std::chrono::milliseconds(100));
        ASSERT_EQ(CurrentView()->GetModeId(), ktDrawView::kSelectModeId);
        const auto segments = AllOf<ktLineSegment>(document);
        ASSERT_EQ(segments.size(), 1u);
        s_point start;
        s_point end;
        ASSERT_TRUE(segments.front()->GetStartPosition(start) && segments.front()->GetEndPosition(end));
        EXPECT_NEAR(((end.y - start.y) / (end.x - start.x)).GetValue(), c.slope, 1e-9);
        SaveCanvasPicture("angle-unit-road", CurrentTestName() + "-" + c.command);
    }
}

}  // namespace
}  // namespace qb::gui_test
