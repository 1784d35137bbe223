// The two dialogs as they appear on the screen: every control the program needs is
// visible inside the dialog, none covers another, and a picture of each dialog is kept as
// plot-dialogs/<dialog>.png in the working folder for a person to look at.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <wx/filename.h>
#include <wx/utils.h>

#include "ui/plots/dialogs/gui/tests/dialog_script_support.h"
#include "ui/plots/dialogs/plot_dialog.h"
#include "ui/plots/dialogs/table_dialog.h"
#include "ui/widgets/display/tests/screen_test_support.h"

namespace qb {
namespace test_plot_dialog_layouts {

// Runs the event loop by hand until the deadline, so that pending layout and paint events are
// handled while the test keeps control. The steady clock keeps the span right if the system time
// is changed, and the 5 ms sleep keeps the wait from taking a whole processor core.
void PumpDialogEventsFor(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

class PlotDialogLayoutTest : public dialog_script_test::DialogScriptTest {
protected:
    // Shows the dialog, checks where its controls are and keeps its picture.
    void CheckShown(wxDialog& dialog, const std::vector<wxWindow*>& controls, const std::string& name) {
        // Show returns at once, unlike ShowModal, so the calls below run while the dialog is open.
        // The dialog is raised because its picture is read from the screen, where a window on top
        // of it would be copied too.
        dialog.Show();
        dialog.Raise();
        PumpDialogEventsFor(std::chrono::milliseconds(300));
        // The client area starts at (0, 0), and each control's screen position is turned into the
        // same client coordinates, so controls nested in panels are compared on equal terms.
        const wxRect client(wxPoint(0, 0), dialog.GetClientSize());
        std::vector<wxRect> places;
        for (wxWindow* control : controls) {
            // A null control ends CheckShown here, before the picture and the Hide; the checks
            // below only record a failure and go on.
            ASSERT_NE(control, nullptr) << name;
            const wxRect place(dialog.ScreenToClient(control->GetScreenPosition()), control->GetSize());
            EXPECT_TRUE(control->IsShownOnScreen()) << name << " " << control->GetName();
            EXPECT_GT(place.width, 0) << name << " " << control->GetName();
            EXPECT_GT(place.height, 0) << name << " " << control->GetName();
            EXPECT_TRUE(client.Contains(place)) << name << " " << control->GetName();
            // Comparing with the places already passed covers each pair once. Controls that merely
            // touch are apart: one 10 wide at x = 0 ends at 9, so a neighbour at x = 10 does not
            // intersect it.
            for (const wxRect& other : places) EXPECT_FALSE(place.Intersects(other)) << name << " " << control->GetName();
            places.push_back(place);
        }
        const wxRect area = dialog.GetScreenRect();
        const wxBitmap bitmap = screen_test_support::ReadScreenPart(area);
        // With the full flag a folder that already exists is no error, so the second dialog can
        // use the one the first has made.
        wxFileName::Mkdir("plot-dialogs", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        EXPECT_TRUE(bitmap.ConvertToImage().SaveFile("plot-dialogs/" + name + ".png", wxBITMAP_TYPE_PNG));
        dialog.Hide();
    }
};

TEST_F(PlotDialogLayoutTest, ThePlotDialogsControlsAreVisibleAndApart) {
    ktPlotDialog plot(&Document(), nullptr, wxS("Create Plot"));
    ASSERT_TRUE(plot.Load());
    // FindWindow gives null when the layout has no Cancel button, which CheckShown reports as a
    // failure.
    CheckShown(plot,
               {plot.GetVariableChoice(), plot.GetStartField(), plot.GetEndField(), plot.GetOutputList(),
                plot.GetOkButton(), plot.FindWindow(wxID_CANCEL)},
               "plot");
}

TEST_F(PlotDialogLayoutTest, TheTableDialogsControlsAreVisibleAndApart) {
    ktTableDialog table(&Document(), nullptr);
    ASSERT_TRUE(table.LoadLayout());
    CheckShown(table,
               {table.GetVariableChoice(), table.GetRowCountField(), table.GetStartField(), table.GetEndField(),
                table.GetOutputList(), table.GetOkButton(), table.FindWindow(wxID_CANCEL)},
               "table");
}

}  // namespace test_plot_dialog_layouts
}  // namespace qb
