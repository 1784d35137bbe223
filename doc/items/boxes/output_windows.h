#pragma once

// The windows that show a plot box's chart and a table box's grid. They are toolkit windows
// (a chart inside a hidden top-level frame, a grid inside another), so they live with the user
// interface; the document layer reaches them only through these interfaces. The program
// installs the factory at start-up (InstallOutputWindows in the user interface). Without one
// (the document layer on its own, as in its tests) boxes have no window: their data, results
// and files work, and drawing them is the user interface's business.
//
// The boxes keep the data up to date themselves (outputs, names, variables); a window only
// rebuilds what it derives from the data (a chart's curves, a grid's cells) and draws.

#include <functional>
#include <memory>

#include <wx/string.h>

#include "doc/items/boxes/visual_output_data.h"

class wxDC;

namespace qb {

struct ktBoxRect;

class ktPlotWindow {
  public:
    virtual ~ktPlotWindow() = default;

    // Takes the data and rebuilds the curves (a data record whose bounds are 0 is fitted to
    // its curves and keeps those bounds).
    virtual void SetPlotData(const ktPlotDataPtr& data) = 0;
    // Rebuilds the curves from the data it holds (after its outputs changed).
    virtual void RebuildLayers() = 0;
    // The curves take the new record of an output (matched by name) without being rebuilt.
    virtual void UpdateResult(const ktResult& output) = 0;
    // The curves of outputs named oldName take the name newName.
    virtual void RenameOutput(const std::wstring& oldName, const std::wstring& newName) = 0;
    // The curves' expressions are rebound to the document's current variables.
    virtual void ConsolidateVariables(const VariableValueArray& values) = 0;
    // Draws the axes and curves into the device rectangle of any context, fonts scaled by
    // fontScale and pen and text colours given the alpha (0 to 255).
    virtual void Draw(wxDC& dc, const ktBoxRect& deviceRect, double fontScale, int alpha) = 0;
};

class ktTableWindow {
  public:
    virtual ~ktTableWindow() = default;

    // Takes the data, applies its sizes and looks, and fills the cells.
    virtual void SetTableData(const ktTableDataPtr& data) = 0;
    // Refills the cells from the data it holds.
    virtual void FillCells() = 0;
    // Draws the grid, cell by cell, into the device rectangle of any context at drawScale
    // (fonts, label sizes, column widths and row heights scaled for the drawing and restored
    // afterwards), its colours given the alpha.
    virtual void Draw(wxDC& dc, const ktBoxRect& deviceRect, double drawScale, int alpha) = 0;
};

// Makes the windows of new boxes.
class ktOutputWindowFactory {
  public:
    virtual ~ktOutputWindowFactory() = default;
    virtual std::unique_ptr<ktPlotWindow> MakePlotWindow(const ktPlotDataPtr& data) = 0;
    virtual std::unique_ptr<ktTableWindow> MakeTableWindow(const ktTableDataPtr& data) = 0;

    // The process-wide factory; null until the program installs one.
    static ktOutputWindowFactory* Get();
    static void Install(std::unique_ptr<ktOutputWindowFactory> factory);
};

}  // namespace qb
