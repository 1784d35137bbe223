// ktDrawView: the View menu's switches for what lies behind the figure. The axes and the
// grid belong to the figure's view state, so switching them is an undoable step of the
// document; the page boundary is a program-wide display default that applies to every
// open figure and is not undone.

#include <wx/intl.h>

#include "doc/items/display/display_kinds.h"
#include "doc/model/doc.h"
#include "ui/drawview/draw_view.h"

namespace qb {

void ktDrawView::BindToggleCommands() {
    Bind(wxEVT_MENU, &ktDrawView::OnToggleAxes, this, CommandId("VIEW_AXES"));
    Bind(wxEVT_UPDATE_UI, &ktDrawView::OnUpdateToggleAxes, this, CommandId("VIEW_AXES"));
    Bind(wxEVT_MENU, &ktDrawView::OnToggleGrid, this, CommandId("VIEW_GRID"));
    Bind(wxEVT_UPDATE_UI, &ktDrawView::OnUpdateToggleGrid, this, CommandId("VIEW_GRID"));
    Bind(wxEVT_MENU, &ktDrawView::OnCycleAxesAndGrid, this, CommandId("VIEW_TOGGLE_GRID"));
    Bind(wxEVT_UPDATE_UI, &ktDrawView::OnUpdateEnable, this, CommandId("VIEW_TOGGLE_GRID"));
    Bind(wxEVT_MENU, &ktDrawView::OnTogglePageBoundaries, this, CommandId("VIEW_PAGE_BOUNDARIES"));
    Bind(wxEVT_UPDATE_UI, &ktDrawView::OnUpdatePageBoundaries, this, CommandId("VIEW_PAGE_BOUNDARIES"));
}

ktDrawView::AxesAndGrid ktDrawView::NextAxesAndGrid(AxesAndGrid shown) {
    // Nothing, axes, axes and grid, nothing; the grid alone goes to both.
    if (shown.axes && shown.grid) return {false, false};
    if (!shown.axes && !shown.grid) return {true, false};
    return {true, true};
}

ktDrawView::AxesAndGrid ktDrawView::GetAxesAndGrid() const {
    return {axesProperties_.GetVisible(kAxesDisplayKind), gridProperties_.GetVisible(kMajorGridDisplayKind)};
}

void ktDrawView::SetAxesAndGrid(const wxString& stepName, AxesAndGrid shown) {
    ktDoc* doc = GetDoc();
    if (!doc) return;
    ktDoc::CommandScope step(doc, stepName);
    axesProperties_.SetVisible(shown.axes);
    gridProperties_.SetVisible(shown.grid);
    // The axis lines come and go with their ticks, inside the same step.
    SyncAxisItems();
    OnUpdate(nullptr);
    doc->Modify(true);
    step.SetDiscard(false);
}

void ktDrawView::OnToggleAxes(wxCommandEvent& /*event*/) {
    AxesAndGrid shown = GetAxesAndGrid();
    shown.axes = !shown.axes;
    SetAxesAndGrid(wxGetTranslation(wxS("Toggle Axes")), shown);
}

void ktDrawView::OnToggleGrid(wxCommandEvent& /*event*/) {
    AxesAndGrid shown = GetAxesAndGrid();
    shown.grid = !shown.grid;
    SetAxesAndGrid(wxGetTranslation(wxS("Toggle Grid")), shown);
}

void ktDrawView::OnCycleAxesAndGrid(wxCommandEvent& /*event*/) {
    SetAxesAndGrid(wxGetTranslation(wxS("Toggle Grid")), NextAxesAndGrid(GetAxesAndGrid()));
}

void ktDrawView::OnTogglePageBoundaries(wxCommandEvent& /*event*/) {
    // The menu entry's check mark is the inverse of the default it shows, so inverting the
    // default is what the check asks for, from a button as well.
    ktDisplayProperties::SetDefaultVisible(!ktDisplayProperties().GetVisible(kPageBoundaryDisplayKind),
                                           kPageBoundaryDisplayKind);
    OnUpdate(nullptr);
}

void ktDrawView::OnUpdateToggleAxes(wxUpdateUIEvent& event) {
    event.Enable(true);
    event.Check(GetAxesAndGrid().axes);
}

void ktDrawView::OnUpdateToggleGrid(wxUpdateUIEvent& event) {
    event.Enable(true);
    event.Check(GetAxesAndGrid().grid);
}

void ktDrawView::OnUpdatePageBoundaries(wxUpdateUIEvent& event) {
    event.Enable(true);
    event.Check(ktDisplayProperties().GetVisible(kPageBoundaryDisplayKind));
}

}  // namespace qb
