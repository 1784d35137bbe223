#pragma once

// The windows of plot and table boxes: each box gets a hidden frame holding its chart or
// grid, deleted with the box. The program installs the factory at start-up.

#include <memory>

#include <wx/weakref.h>

#include "doc/items/boxes/output_windows.h"

namespace qb {

class ktPlot;
class ktPlotFrame;
class ktTable;
class ktTableFrame;

// A plot box's chart in its hidden frame.
class ktPlotBoxWindow final : public ktPlotWindow {
public:
    explicit ktPlotBoxWindow(const ktPlotDataPtr& data);
    ~ktPlotBoxWindow() override;
    ktPlotBoxWindow(const ktPlotBoxWindow&) = delete;
    ktPlotBoxWindow& operator=(const ktPlotBoxWindow&) = delete;

    void SetPlotData(const ktPlotDataPtr& data) override;
    void RebuildLayers() override;
    void UpdateResult(const ktResult& output) override;
    void RenameOutput(const std::wstring& oldName, const std::wstring& newName) override;
    void ConsolidateVariables(const VariableValueArray& values) override;
    void Draw(wxDC& dc, const ktBoxRect& deviceRect, double fontScale, int alpha) override;

    // Null once the toolkit has deleted the frame (at its shut-down).
    ktPlot* GetPlot() const;

private:
    wxWeakRef<wxFrame> frame_;
    ktPlotFrame* plotFrame_ = nullptr;
};

// A table box's grid in its hidden frame.
class ktTableBoxWindow final : public ktTableWindow {
public:
    explicit ktTableBoxWindow(const ktTableDataPtr& data);
    ~ktTableBoxWindow() override;
    ktTableBoxWindow(const ktTableBoxWindow&) = delete;
    ktTableBoxWindow& operator=(const ktTableBoxWindow&) = delete;

    void SetTableData(const ktTableDataPtr& data) override;
    void FillCells() override;
    void Draw(wxDC& dc, const ktBoxRect& deviceRect, double drawScale, int alpha) override;

    ktTable* GetTable() const;

private:
    wxWeakRef<wxFrame> frame_;
    ktTableFrame* tableFrame_ = nullptr;
};

class ktToolkitOutputWindowFactory final : public ktOutputWindowFactory {
public:
    std::unique_ptr<ktPlotWindow> MakePlotWindow(const ktPlotDataPtr& data) override;
    std::unique_ptr<ktTableWindow> MakeTableWindow(const ktTableDataPtr& data) override;
};

// Installs the factory above as the process's.
void InstallOutputWindows();

}  // namespace qb
