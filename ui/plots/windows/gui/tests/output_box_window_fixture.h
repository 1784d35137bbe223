// A real view over a document with variables and outputs, in a test frame, with the
// program's view services (a double click on a plot or table box opens its edit window) and
// the resource archive's tool bars. Boxes are placed through the plot and table tools; the
// edit windows and every dialog they open are answered by a script through the toolkit's
// modal-dialog hook, which also records every message box. Pictures of the windows go to
// plot-windows/ in the build folder for a person to look at.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/dcgraph.h>
#include <wx/grid.h>
#include <wx/filename.h>
#include <wx/xrc/xmlres.h>

#include "doc/items/boxes/plot_box.h"
#include "doc/items/boxes/table_box.h"
#include "doc/items/item_visitor.h"
#include "engine/codegen/engine_initialization.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_services.h"
#include "ui/drawview/window/tests/test_frame.h"
#include "ui/plots/dialogs/gui/tests/dialog_script_support.h"
#include "ui/plots/dialogs/tests/output_document_support.h"
#include "ui/plots/output_windows_install.h"
#include "ui/plots/plot.h"
#include "ui/widgets/resource_archive.h"
#include "ui/widgets/tests/gui_test_environment.h"

namespace qb::plot_windows_test {

using drawview_window_test::PumpEventsFor;

class CollectBoxes : public ktItemVisitor {
public:
    void Visit(ktItem&, const ktItemWeakRef&) override {}
    void VisitPlotBox(ktPlotBox& item, const ktItemWeakRef& self) override {
        plots.push_back(&item);
        plotRefs.push_back(self);
    }
    void VisitTableBox(ktTableBox& item, const ktItemWeakRef& self) override {
        tables.push_back(&item);
        tableRefs.push_back(self);
    }
    std::vector<ktPlotBox*> plots;
    std::vector<ktTableBox*> tables;
    std::vector<ktItemWeakRef> plotRefs;
    std::vector<ktItemWeakRef> tableRefs;
};

inline wxMouseEvent MouseAt(wxEventType type, int x, int y, bool left) {
    wxMouseEvent event(type);
    event.m_x = x;
    event.m_y = y;
    event.m_leftDown = left;
    return event;
}

// Sends a mouse event to a window as the toolkit would.
inline void SendMouse(wxWindow& window, wxEventType type, int x, int y, bool left) {
    wxMouseEvent event = MouseAt(type, x, y, left);
    event.SetEventObject(&window);
    window.GetEventHandler()->ProcessEvent(event);
}

// A tool bar or menu command, as a click on the tool or the entry sends it.
inline void SendCommand(wxWindow& window, int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(&window);
    window.GetEventHandler()->ProcessEvent(event);
}

inline int ToolXrc(const char* name) { return wxXmlResource::GetXRCID(name); }

inline void Settle() {
    PumpEventsFor(std::chrono::milliseconds(80));
    while (wxTheApp->HasPendingEvents()) wxTheApp->ProcessPendingEvents();
}

// Keeps a picture under plot-windows/<name>.png for a person to look at.
inline void SaveWindowsPicture(const wxBitmap& bitmap, const wxString& name) {
    wxFileName::Mkdir("plot-windows", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    EXPECT_TRUE(bitmap.ConvertToImage().SaveFile("plot-windows/" + name + ".png", wxBITMAP_TYPE_PNG));
}

// The chart as its window paints it, with the readout's text in the top right corner.
inline void SaveChartPicture(ktPlot& plot, const wxString& readout, const char* name) {
    Settle();
    const wxSize size = plot.GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxMemoryDC memory(bitmap);
        wxGCDC dc(memory);
        plot.PaintInto(dc);
        dc.SetTextForeground(*wxBLUE);
        dc.DrawText(readout, size.x - dc.GetTextExtent(readout).x - 4, 4);
    }
    SaveWindowsPicture(bitmap, name);
}

// The whole grid as the toolkit renders it.
inline void SaveGridPicture(wxGrid& grid, const char* name) {
    wxSize size(grid.GetRowLabelSize() + 1, grid.GetColLabelSize() + 1);
    for (int c = 0; c < grid.GetNumberCols(); ++c) size.x += grid.GetColSize(c);
    for (int r = 0; r < grid.GetNumberRows(); ++r) size.y += grid.GetRowSize(r);
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxMemoryDC memory(bitmap);
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        grid.Render(memory, wxPoint(0, 0), size);
    }
    SaveWindowsPicture(bitmap, name);
}

class OutputBoxWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitializeEngine();
        InstallOutputWindows();
        const wxString error = OpenResourceArchive(wxString::FromUTF8(QB_TEST_RES_ZIP));
        ASSERT_TRUE(error.empty()) << error;
        figure.Build();
        previousRunner = ktDialogRunner::Install(runner);
        frame = new drawview_window_test::TestViewFrame();
        frame->SetSize(900, 700);
        frame->Show();
        figure.document.SetFrameServices(services);
        view = std::make_unique<ktDrawView>();
        services->view = view.get();
        ASSERT_TRUE(view->OnCreate(&figure.document, 0));
        view->GetCanvas()->GetTransform()->SetResolution(96, 96);
        PumpEventsFor(std::chrono::milliseconds(50));
        figure.document.ClearUndoHistory();
    }
    void TearDown() override {
        drawview_window_test::CloseView(*services, view, frame);
        ktDialogRunner::Install(previousRunner);
        CloseResourceArchive();
        ktOutputWindowFactory::Install(nullptr);
    }

    ktDoc& Document() { return figure.document; }
    void Send(wxEvent& event) {
        event.SetEventObject(view->GetCanvas());
        view->GetCanvas()->GetEventHandler()->ProcessEvent(event);
    }
    void Choose(const char* command) {
        wxCommandEvent event(wxEVT_MENU, CommandId(command));
        view->ProcessEvent(event);
    }
    void Drag(int x0, int y0, int x1, int y1) {
        view->RepaintNow();
        for (const auto& [type, x, y, left] : {std::tuple{wxEVT_LEFT_DOWN, x0, y0, true},
                                               std::tuple{wxEVT_MOTION, x1, y1, true},
                                               std::tuple{wxEVT_LEFT_UP, x1, y1, false}}) {
            wxMouseEvent event = MouseAt(type, x, y, left);
            Send(event);
        }
    }
    // A person's double click: down, up, double click, up, on the last painted figure.
    void DoubleClick(int x, int y) {
        view->RepaintNow();
        for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP}) {
            wxMouseEvent event = MouseAt(type, x, y, type != wxEVT_LEFT_UP);
            Send(event);
        }
    }
    // The plot tool's box from (100, 100) to (400, 330) of `outputs` against k over 0 to 4.
    ktPlotBox* PlacePlot(const std::vector<std::wstring>& outputs) {
        runner->plotAnswers.push_back(ktPlotChoices{L"k", outputs, wxS("0"), wxS("4")});
        Choose("DRAW_PLOT_MODE");
        Drag(100, 100, 400, 330);
        view->RepaintNow();
        const CollectBoxes boxes = Boxes();
        return boxes.plots.empty() ? nullptr : boxes.plots.back();
    }
    // The table tool's box of `outputs` against k, 5 rows from 0 to 4.
    ktTableBox* PlaceTable(const std::vector<std::wstring>& outputs) {
        runner->tableAnswers.push_back(ktTableChoices{L"k", outputs, wxS("5"), wxS("0"), wxS("4")});
        Choose("DRAW_TABLE_MODE");
        Drag(450, 100, 750, 330);
        view->RepaintNow();
        const CollectBoxes boxes = Boxes();
        return boxes.tables.empty() ? nullptr : boxes.tables.back();
    }
    CollectBoxes Boxes() {
        CollectBoxes collect;
        Document().VisitItems(collect, false);
        return collect;
    }
    std::vector<wxString> UndoNames() {
        std::vector<wxString> names = Document().GetCommandProcessor()->GetNames();
        if (!names.empty()) names.erase(names.begin());
        return names;
    }
    void Undo() {
        wxCommandEvent undo(wxEVT_MENU, wxID_UNDO);
        view->ProcessEvent(undo);
    }
    // Answers the next edit window (or dialog) of class Window with the script.
    template <class Window>
    void Answer(std::function<int(Window&)> script) {
        hook.answers.push_back([script](wxDialog& dialog) {
            auto* window = dynamic_cast<Window*>(&dialog);
            EXPECT_NE(window, nullptr) << "another window opened: " << dialog.GetTitle();
            if (window == nullptr) return static_cast<int>(wxID_CANCEL);
            if (!window->IsShown()) window->Show();
            Settle();
            return script(*window);
        });
    }

    results_test_support::ResultsEnvironment environment;
    output_document_test::OutputDocument figure;
    ktScopedViewServices viewServices{std::make_shared<ktDrawViewServices>()};
    std::shared_ptr<ktScriptedDialogRunner> runner = std::make_shared<ktScriptedDialogRunner>();
    std::shared_ptr<ktDialogRunner> previousRunner;
    dialog_script_test::ScriptedModalHook hook;
    drawview_window_test::TestViewFrame* frame = nullptr;
    std::shared_ptr<drawview_window_test::TestDocumentServices> services =
        std::make_shared<drawview_window_test::TestDocumentServices>();
    std::unique_ptr<ktDrawView> view;
};

}  // namespace qb::plot_windows_test
