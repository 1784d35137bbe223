#pragma once

// What a plot or a value table is made of. ktVisualOutputData holds the outputs (copies of the
// result records of measurements and expressions, matched everywhere by output name, never by
// identity) and the variable they are plotted or tabulated against. ktPlotData adds the chart's
// view, the variable's range and the chart's looks; ktTableData the grid's rows, sizes, scroll
// position and looks.
//
// One record is shared (std::shared_ptr) by the box item that owns it, the window that shows
// it and any dialog that edits it, so a change made through one is seen by all.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/string.h>

#include "doc/items/boxes/plot_properties.h"
#include "doc/items/boxes/table_properties.h"
#include "doc/items/variables.h"
#include "doc/model/results/result.h"

namespace qb {

class ktVisualOutputData {
  public:
    ktVisualOutputData();
    virtual ~ktVisualOutputData() = default;

    // Removes every output. The derived records reset their own fields as well.
    virtual void Reset();

    ktVariable GetVariable() const { return variable_; }
    void SetVariable(const ktVariable& variable) { variable_ = variable; }
    // The text of the variable's name.
    std::wstring GetVariableName() const;

    // Appends a copy of the record. Always true.
    bool AddOutput(const ktResult& output);
    int GetOutputCount() const { return static_cast<int>(outputs_.size()); }
    const std::vector<ktResult>& GetOutputs() const { return outputs_; }
    // A copy of output i; an empty record (index -1) when i is out of range.
    ktResult GetOutput(int i) const;
    // The text of output i's name; empty when i is out of range.
    std::wstring GetOutputName(int i) const;
    // Whether some output's name reads exactly as the text.
    bool HasOutputNamed(const std::wstring& name) const;
    // Output i's source (the expression that was evaluated); empty when out of range.
    ktValuePtr GetOutputSource(int i) const;
    // The first form of output i's source when it is a scalar; otherwise the integer 0.
    SymScalar GetOutputValue(int i) const;
    // Replaces output i's source (the file reader rebinds its names to the document's).
    void SetOutputSource(int i, const ktValuePtr& source);

    // Removes output i when 0 <= i < count; later outputs move down.
    void RemoveOutputAt(int i);
    // Removes the first output whose name reads as the record's name; nothing when none does.
    void RemoveOutput(const ktResult& output);
    // Every output whose name equals the record's name becomes a copy of the record.
    void UpdateResult(const ktResult& output);
    // Every output named oldName keeps its fields but takes the name newName.
    void RenameOutput(const std::wstring& oldName, const std::wstring& newName);

  private:
    std::vector<ktResult> outputs_;
    ktVariable variable_;
};

// A world rectangle of a chart: x and y of its lower-left corner, then width and height.
struct ktPlotBounds {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    bool operator==(const ktPlotBounds& other) const = default;
};

class ktPlotData : public ktVisualOutputData {
  public:
    ktPlotData();

    // No outputs; scales 1 and 1, centre (0, 0), bounds all 0 (fit the chart to its curves),
    // range 0 to 10, and the plot defaults of the display kind "Plots".
    void Reset() override;

    // Stores the bounds; the scales become pixels per world unit for the given pixel size,
    // the centre the bounds' middle.
    void SetView(const ktPlotBounds& bounds, int pixelWidth, int pixelHeight);
    // The bounds a window of the given pixel size shows at the current centre and scales.
    ktPlotBounds GetView(int pixelWidth, int pixelHeight) const;

    // The properties' title; otherwise "Plot of a, b vs t" (translated) from the outputs'
    // names and the variable's, or "Plot of t" without outputs.
    wxString GetDefaultTitle() const;

    ktPlotBounds bounds;
    double centreX = 0.0;
    double centreY = 0.0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double rangeStart = 0.0;
    double rangeEnd = 10.0;
    ktPlotProperties properties;
};

class ktTableData : public ktVisualOutputData {
  public:
    static constexpr int kDefaultColumnWidth = 80;
    static constexpr int kDefaultRowHeight = 25;

    ktTableData();

    // No outputs; start and end 0, scroll (0, 0), no rows, no stored sizes. The properties
    // are kept.
    void Reset() override;

    // The stored width of grid column c (0 is the variable's column); 80 without one.
    int GetColumnWidth(int column) const;
    // The stored height of value row r (0 is the first); 25 without one.
    int GetRowHeight(int row) const;

    ktFontDescription GetFont() const { return properties.GetFont(); }
    ktColour GetFontColour() const { return properties.GetFontColour(); }

    // The properties' title; otherwise "Table of a, b vs t" (translated), or "Table of t".
    wxString GetDefaultTitle() const;

    int scrollX = 0;
    int scrollY = 0;
    std::map<int, int> columnWidths;
    std::map<int, int> rowHeights;
    ktTableProperties properties;
    int rows = 0;
    double start = 0.0;
    double end = 0.0;
};

using ktPlotDataPtr = std::shared_ptr<ktPlotData>;
using ktTableDataPtr = std::shared_ptr<ktTableData>;

}  // namespace qb
