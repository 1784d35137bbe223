// The plot edit window, opened as a person opens it: a double click on a plot box in the
// figure. The radius "d" of a circle whose size is the variable k is plotted against k; the
// window traces it (the readout shows the traced point), zooms in, zooms to a box, pans,
// edits its content and its properties; OK is one undo step that writes the view back,
// Cancel changes nothing.

#include <gtest/gtest.h>

#include <wx/config.h>
#include <wx/crt.h>
#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include "doc/items/symbolic_result.h"
#include "ui/plots/dialogs/plot_dialog.h"
#include "ui/plots/plot.h"
#include "ui/plots/plot_modes.h"
#include "ui/plots/windows/gui/tests/output_box_window_fixture.h"
#include "ui/plots/windows/output_box_editing.h"
#include "ui/plots/windows/plot_edit_dialog.h"
#include "ui/plots/windows/plot_properties_dialog.h"

namespace qb::plot_windows_test {

namespace {

const ::testing::Environment* const kGuiEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiTestEnvironment("ui_plot_windows_gui_tests"));

bool Toggled(const ktPlotEditDialog& window, const char* tool) {
    return window.GetToolBar() != nullptr && window.GetToolBar()->GetToolState(ToolXrc(tool));
}

// The two numbers of a readout "(x, y)".
bool ReadReadout(const wxString& text, double& x, double& y) {
    return wxSscanf(text, wxS("(%lf, %lf)"), &x, &y) == 2;
}

}  // namespace

using PlotEditWindowTest = OutputBoxWindowTest;

TEST_F(PlotEditWindowTest, ALengthPlottedAgainstAVariableIsTracedZoomedPannedAndEditedInOneStep) {
    ktPlotBox* box = PlacePlot({L"d"});
    ASSERT_NE(box, nullptr);
    const ktPlotDataPtr before = box->GetPlot();
    const ktPlotBounds boxBounds = before->bounds;
    ASSERT_GT(boxBounds.width, 0.0) << "the box was drawn and fitted to its curve";
    ASSERT_EQ(UndoNames(), std::vector<wxString>{wxS("Add Plot")});

    double zoomedScale = 0.0;
    Answer<ktPlotEditDialog>([&](ktPlotEditDialog& window) {
        ktPlot* plot = window.GetPlot();
        EXPECT_EQ(window.GetTitle(), wxS("Plot of d vs k"));
        EXPECT_TRUE(Toggled(window, "PE_TRACE_MODE")) << "the window starts tracing";
        EXPECT_FALSE(Toggled(window, "PE_PAN_MODE"));
        EXPECT_TRUE(std::dynamic_pointer_cast<ktPlotTraceMode>(plot->GetMode()));

        // Trace: the mouse a few pixels off the curve at k = 2 lands the marker on it.
        const wxPoint onCurve = plot->WorldToDevice(2.0, 2.0);
        SendMouse(*plot, wxEVT_MOTION, onCurve.x + 2, onCurve.y - 3, false);
        Settle();
        double x = 0.0;
        double y = 0.0;
        EXPECT_TRUE(ReadReadout(window.GetReadout()->GetValue(), x, y)) << window.GetReadout()->GetValue();
        EXPECT_NEAR(x, 2.0, 0.2);
        EXPECT_NEAR(y, x, 1e-3) << "the traced point lies on d = k";
        const auto trace = std::dynamic_pointer_cast<ktPlotTraceMode>(plot->GetMode());
        EXPECT_TRUE(trace && trace->IsOnCurve());
        SaveChartPicture(*plot, window.GetReadout()->GetValue(), "plot-edit-traced");
        // Far from any curve the readout shows the mouse's own world point.
        SendMouse(*plot, wxEVT_MOTION, 5, 5, false);
        Settle();
        EXPECT_FALSE(trace->IsOnCurve());
        const ktChartPoint corner = plot->DeviceToWorld(wxPoint(5, 5));
        EXPECT_EQ(window.GetReadout()->GetValue(), FormatTraceReadout(corner));

        // Zoom in from the tool bar: both scales double.
        const ktChartView start = plot->GetView();
        SendCommand(window, ToolXrc("PE_ZOOM_IN"));
        EXPECT_DOUBLE_EQ(plot->GetView().scaleX, 2.0 * start.scaleX);
        EXPECT_DOUBLE_EQ(plot->GetView().scaleY, 2.0 * start.scaleY);

        // A zoom box: the dragged rectangle is mapped onto the box's frame, and the window is
        // back in trace mode afterwards.
        SendCommand(window, ToolXrc("PE_ZOOM_SELECTION"));
        EXPECT_TRUE(Toggled(window, "PE_ZOOM_SELECTION"));
        EXPECT_FALSE(Toggled(window, "PE_TRACE_MODE"));
        const wxSize client = plot->GetClientSize();
        const wxPoint a(client.x / 2 - 40, client.y / 2 - 30);
        SendMouse(*plot, wxEVT_LEFT_DOWN, a.x, a.y, true);
        SendMouse(*plot, wxEVT_MOTION, a.x + 60, a.y + 45, true);
        SaveChartPicture(*plot, window.GetReadout()->GetValue(), "plot-edit-zoom-box");
        SendMouse(*plot, wxEVT_LEFT_UP, a.x + 60, a.y + 45, false);
        Settle();
        EXPECT_TRUE(Toggled(window, "PE_TRACE_MODE")) << "a finished zoom box goes back to tracing";
        EXPECT_TRUE(std::dynamic_pointer_cast<ktPlotTraceMode>(plot->GetMode()));
        const double afterBox = plot->GetView().scaleX;
        EXPECT_NE(afterBox, 2.0 * start.scaleX) << "the box changed the scale";

        // Pan: the world point under the pressed pixel follows the pointer.
        SendCommand(window, ToolXrc("PE_PAN_MODE"));
        EXPECT_TRUE(Toggled(window, "PE_PAN_MODE"));
        const ktChartPoint grabbed = plot->DeviceToWorld(wxPoint(200, 150));
        SendMouse(*plot, wxEVT_LEFT_DOWN, 200, 150, true);
        SendMouse(*plot, wxEVT_MOTION, 230, 170, true);
        SendMouse(*plot, wxEVT_LEFT_UP, 230, 170, false);
        const wxPoint now = plot->WorldToDevice(grabbed.x, grabbed.y);
        EXPECT_EQ(now, wxPoint(230, 170));

        // Content: the plot dialog adds the second output that uses k.
        hook.answers.push_front([](wxDialog& dialog) {
            auto& edit = dynamic_cast<ktPlotDialog&>(dialog);
            dialog_script_test::SelectOnly(*edit.GetOutputList(), {wxS("d"), wxS("f")});
            return dialog_script_test::PressOk(dialog);
        });
        SendCommand(window, ToolXrc("PE_EDIT_PLOT"));
        EXPECT_EQ(window.GetData()->GetOutputCount(), 2);
        EXPECT_EQ(window.GetTitle(), wxS("Plot of d, f vs k"));
        EXPECT_EQ(plot->CountCurves(), 2);
        zoomedScale = plot->GetView().scaleX;
        SaveChartPicture(*plot, window.GetReadout()->GetValue(), "plot-edit-two-curves");
        return static_cast<int>(wxID_OK);
    });
    DoubleClick(250, 215);
    EXPECT_EQ(hook.dialogs, 2) << "the edit window and its content dialog";

    ASSERT_EQ(Boxes().plots.size(), 1u);
    box = Boxes().plots.front();
    const ktPlotDataPtr after = box->GetPlot();
    EXPECT_EQ(UndoNames(), (std::vector<wxString>{wxS("Add Plot"), wxS("Edit Plot")}));
    EXPECT_EQ(after->GetOutputCount(), 2);
    EXPECT_DOUBLE_EQ(after->scaleX, zoomedScale) << "OK wrote the window's view back";
    EXPECT_FALSE(after->bounds == boxBounds);
    view->RepaintNow();

    // One undo brings back the box as it was.
    Undo();
    ASSERT_EQ(Boxes().plots.size(), 1u);
    const ktPlotDataPtr undone = Boxes().plots.front()->GetPlot();
    EXPECT_EQ(undone->GetOutputCount(), 1);
    EXPECT_NEAR(undone->bounds.width, boxBounds.width, 1e-9);
}

TEST_F(PlotEditWindowTest, CancelLeavesTheBoxAndTheHistoryAlone) {
    ktPlotBox* box = PlacePlot({L"d"});
    ASSERT_NE(box, nullptr);
    const ktPlotDataPtr before = box->GetPlot();
    const ktPlotBounds bounds = before->bounds;
    const double scale = before->scaleX;
    Answer<ktPlotEditDialog>([&](ktPlotEditDialog& window) {
        SendCommand(window, ToolXrc("PE_ZOOM_OUT"));
        hook.answers.push_front([](wxDialog& dialog) {
            auto& properties = dynamic_cast<ktPlotPropertiesDialog&>(dialog);
            properties.GetGrid()->SetPropertyValue(wxS("GraphTitle"), wxS("Changed"));
            return dialog_script_test::PressOk(dialog);
        });
        SendCommand(window, ToolXrc("PE_PROPERTIES"));
        EXPECT_EQ(window.GetTitle(), wxS("Changed"));
        return static_cast<int>(wxID_CANCEL);
    });
    DoubleClick(250, 215);
    EXPECT_EQ(hook.dialogs, 2);
    box = Boxes().plots.front();
    EXPECT_EQ(box->GetPlot(), before) << "the box still holds its own data";
    EXPECT_EQ(box->GetPlot()->bounds, bounds);
    EXPECT_DOUBLE_EQ(box->GetPlot()->scaleX, scale);
    EXPECT_EQ(box->GetPlot()->properties.GetTitle(), wxString());
    EXPECT_EQ(UndoNames(), std::vector<wxString>{wxS("Add Plot")});
}

// The properties dialog refuses bounds that are no numbers or not increasing, with its
// message, and stays open; proper bounds and a title reach the box in one step.
TEST_F(PlotEditWindowTest, PropertiesCheckTheBoundsAndReachTheBoxAfterOk) {
    ktPlotBox* box = PlacePlot({L"d"});
    ASSERT_NE(box, nullptr);
    const struct {
        const char* minX;
        const char* maxX;
        const char* minY;
        const char* maxY;
    } refused[] = {{"1", "1", "0", "3"}, {"0", "4", "3", "2"}, {"abc", "4", "0", "3"}};
    std::vector<bool> stayedOpen;
    hook.answers.push_back([&](wxDialog& dialog) {
        auto& properties = dynamic_cast<ktPlotPropertiesDialog&>(dialog);
        EXPECT_EQ(dialog.GetTitle(), wxS("Properties of Plot of d vs k"));
        wxPropertyGrid& grid = *properties.GetGrid();
        EXPECT_NE(grid.GetPropertyByName(wxS("GraphColor0")), nullptr) << "one category per output";
        for (const auto& c : refused) {
            grid.SetPropertyValue(wxS("MinX"), c.minX);
            grid.SetPropertyValue(wxS("MaxX"), c.maxX);
            grid.SetPropertyValue(wxS("MinY"), c.minY);
            grid.SetPropertyValue(wxS("MaxY"), c.maxY);
            stayedOpen.push_back(dialog_script_test::PressOk(dialog) == 0);
        }
        grid.SetPropertyValue(wxS("MinX"), wxS("1"));
        grid.SetPropertyValue(wxS("MaxX"), wxS("3"));
        grid.SetPropertyValue(wxS("MinY"), wxS("0.5"));
        grid.SetPropertyValue(wxS("MaxY"), wxS("3.5"));
        grid.SetPropertyValue(wxS("GraphTitle"), wxS("Radius"));
        return dialog_script_test::PressOk(dialog);
    });
    ASSERT_TRUE(EditOutputBoxProperties(Document(), Boxes().plotRefs.front()));
    EXPECT_EQ(stayedOpen, std::vector<bool>(3, true));
    ASSERT_EQ(hook.messages.size(), 3u);
    for (const auto& message : hook.messages) {
        EXPECT_EQ(message.message, wxS("There is an error with the graph bounds.  Please make sure all min values are "
                                       "less than the max values."));
        EXPECT_EQ(message.caption, wxS("Error in bounds"));
    }
    box = Boxes().plots.front();
    EXPECT_EQ(box->GetPlot()->bounds, (ktPlotBounds{1.0, 0.5, 2.0, 3.0}));
    EXPECT_EQ(box->GetDisplayProperties().GetPlotProperties(kPlotDisplayKind).GetTitle(), wxS("Radius"))
        << "the looks are the box's own, kept in the document";
    EXPECT_EQ(UndoNames(), (std::vector<wxString>{wxS("Add Plot"), wxS("Set Properties")}));
    view->RepaintNow();
    Undo();
    EXPECT_EQ(Boxes().plots.front()->GetDisplayProperties().GetPlotProperties(kPlotDisplayKind).GetTitle(),
              wxString());
}

// The window reopens where it was closed; three of the four numbers are not enough.
TEST_F(PlotEditWindowTest, TheWindowReopensWhereItWasClosed) {
    ASSERT_NE(PlacePlot({L"d"}), nullptr);
    const wxRect placed(60, 50, 700, 520);
    Answer<ktPlotEditDialog>([&](ktPlotEditDialog& window) {
        window.SetSize(placed);
        Settle();
        return static_cast<int>(wxID_CANCEL);
    });
    DoubleClick(250, 215);
    wxConfigBase* config = wxConfigBase::Get();
    long width = 0;
    EXPECT_TRUE(config->Read(wxS("/Settings/PlotEdit.Width"), &width));
    wxRect reopened;
    Answer<ktPlotEditDialog>([&](ktPlotEditDialog& window) {
        reopened = window.GetRect();
        return static_cast<int>(wxID_CANCEL);
    });
    DoubleClick(250, 215);
    EXPECT_EQ(reopened.GetSize(), placed.GetSize());

    config->DeleteEntry(wxS("/Settings/PlotEdit.Height"));
    Answer<ktPlotEditDialog>([&](ktPlotEditDialog& window) {
        reopened = window.GetRect();
        return static_cast<int>(wxID_CANCEL);
    });
    DoubleClick(250, 215);
    EXPECT_EQ(reopened.GetSize(), wxSize(640, 480)) << "the size the box asks for";
}

}  // namespace qb::plot_windows_test

namespace qb::plot_windows_test {

namespace {

// The measurement or expression whose result is named so.
class FindOutputItem : public ktItemVisitor {
public:
    explicit FindOutputItem(std::wstring name) : name_(std::move(name)) {}
    void Visit(ktItem& item, const ktItemWeakRef& self) override {
        if (dynamic_cast<ktItemSymbolicResult*>(&item) == nullptr) return;
        ktResult result;
        item.GetResult(result, 0);
        if (result.name.GetText() == name_) found = self;
    }
    ktItemWeakRef found;

private:
    std::wstring name_;
};

}  // namespace

// Deleting the only output of a plot and of a table takes both boxes along in the same
// step; one undo brings the output and both boxes back.
TEST_F(PlotEditWindowTest, DeletingTheLastOutputRemovesTheBoxesAndOneUndoBringsThemBack) {
    ASSERT_NE(PlacePlot({L"d"}), nullptr);
    ASSERT_NE(PlaceTable({L"d"}), nullptr);
    FindOutputItem radius(L"d");
    Document().VisitItems(radius, false);
    ASSERT_FALSE(radius.found.expired());
    const std::size_t steps = UndoNames().size();

    Document().SelectItems(ktItemWeakList{radius.found}, true, true);
    Document().MarkSelectionOutOfDate();
    Choose("EDIT_DELETE");
    EXPECT_TRUE(radius.found.expired());
    EXPECT_TRUE(Boxes().plots.empty());
    EXPECT_TRUE(Boxes().tables.empty());
    EXPECT_EQ(UndoNames().size(), steps + 1) << "one step";

    Undo();
    FindOutputItem back(L"d");
    Document().VisitItems(back, false);
    EXPECT_FALSE(back.found.expired());
    ASSERT_EQ(Boxes().plots.size(), 1u);
    ASSERT_EQ(Boxes().tables.size(), 1u);
    EXPECT_EQ(Boxes().plots.front()->GetPlot()->GetOutputName(0), L"d");
    EXPECT_EQ(Boxes().tables.front()->GetTable()->GetOutputName(0), L"d");
}

}  // namespace qb::plot_windows_test
