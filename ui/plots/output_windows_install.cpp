/*
 * Supplies plot and table boxes with window objects that each own a hidden frame and pass the
 * box's calls on to the chart or grid inside it. The factory makes one such object per request.
 * Each object holds its frame twice: a weak reference that tells whether the frame still exists,
 * and a typed pointer that reaches its content. The forwarding calls go through GetPlot or
 * GetTable and do nothing once the frame is gone.
 */
#include "ui/plots/output_windows_install.h"

#include <cmath>

#include "doc/items/boxes/resizeable_box.h"
#include "ui/plots/hidden_frame.h"
#include "ui/plots/plot.h"
#include "ui/plots/table.h"

namespace qb {

namespace {

// The hidden frame's size: the chart's own window is never painted, so any size does.
const wxSize kHiddenPlotFrameSize(400, 300);

// Position and size are rounded separately, halves away from zero, so the right edge may differ by
// a pixel from the rounded sum: x 10.4 and width 20.4 give 10 + 20 = 30, though 30.8 would round
// to 31.
wxRect OutputDeviceRect(const ktBoxRect& r) {
    return wxRect(static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                  static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height)));
}

}  // namespace

// --- ktPlotBoxWindow -------------------------------------------------------------------------

ktPlotBoxWindow::ktPlotBoxWindow(const ktPlotDataPtr& data) {
    plotFrame_ = new ktPlotFrame(data, kHiddenPlotFrameSize);
    frame_ = plotFrame_;
}

ktPlotBoxWindow::~ktPlotBoxWindow() { DeleteHiddenFrame(frame_); }

// Only frame_ is cleared when the toolkit deletes the frame; plotFrame_ would then dangle, so it
// may be read only after frame_ has been tested.
ktPlot* ktPlotBoxWindow::GetPlot() const { return frame_ ? plotFrame_->GetPlot() : nullptr; }

void ktPlotBoxWindow::SetPlotData(const ktPlotDataPtr& data) {
    if (ktPlot* plot = GetPlot()) plot->SetPlotData(data);
}

void ktPlotBoxWindow::RebuildLayers() {
    if (ktPlot* plot = GetPlot()) plot->RebuildLayers();
}

void ktPlotBoxWindow::UpdateResult(const ktResult& output) {
    if (ktPlot* plot = GetPlot()) plot->UpdateResult(output);
}

void ktPlotBoxWindow::RenameOutput(const std::wstring& oldName, const std::wstring& newName) {
    if (ktPlot* plot = GetPlot()) plot->RenameOutput(oldName, newName);
}

void ktPlotBoxWindow::ConsolidateVariables(const VariableValueArray& values) {
    if (ktPlot* plot = GetPlot()) plot->ConsolidateVariables(values);
}

void ktPlotBoxWindow::Draw(wxDC& dc, const ktBoxRect& deviceRect, double fontScale, int alpha) {
    if (ktPlot* plot = GetPlot()) plot->DrawLayers(dc, OutputDeviceRect(deviceRect), fontScale, alpha);
}

// --- ktTableBoxWindow ------------------------------------------------------------------------

ktTableBoxWindow::ktTableBoxWindow(const ktTableDataPtr& data) {
    tableFrame_ = new ktTableFrame(data);
    frame_ = tableFrame_;
}

ktTableBoxWindow::~ktTableBoxWindow() { DeleteHiddenFrame(frame_); }

// The same rule as for the plot: tableFrame_ is valid only while frame_ is set.
ktTable* ktTableBoxWindow::GetTable() const { return frame_ ? tableFrame_->GetTable() : nullptr; }

void ktTableBoxWindow::SetTableData(const ktTableDataPtr& data) {
    if (ktTable* table = GetTable()) table->SetData(data);
}

void ktTableBoxWindow::FillCells() {
    if (ktTable* table = GetTable()) table->FillCells();
}

void ktTableBoxWindow::Draw(wxDC& dc, const ktBoxRect& deviceRect, double drawScale, int alpha) {
    if (ktTable* table = GetTable()) table->DrawInto(dc, OutputDeviceRect(deviceRect), drawScale, alpha);
}

// --- The factory -----------------------------------------------------------------------------

std::unique_ptr<ktPlotWindow> ktToolkitOutputWindowFactory::MakePlotWindow(const ktPlotDataPtr& data) {
    return std::make_unique<ktPlotBoxWindow>(data);
}

std::unique_ptr<ktTableWindow> ktToolkitOutputWindowFactory::MakeTableWindow(const ktTableDataPtr& data) {
    return std::make_unique<ktTableBoxWindow>(data);
}

// Ownership of the factory passes to Install.
void InstallOutputWindows() { ktOutputWindowFactory::Install(std::make_unique<ktToolkitOutputWindowFactory>()); }

}  // namespace qb
