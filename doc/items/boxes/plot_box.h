#pragma once

// ktPlotBox: a box that charts outputs of the document (measurements and expressions) against
// one of its variables. The box owns the plot data, shares it with its chart window (made by
// the installed output-window factory) and keeps it up to date as results arrive, outputs are
// renamed or removed and variables change; the chart draws itself into the box.

#include <memory>

#include "doc/items/boxes/output_windows.h"
#include "doc/items/boxes/resizeable_box.h"
#include "doc/items/boxes/visual_output_data.h"

namespace qb {

class ktPlotBox : public ktResizeableBox {
  public:
    // The box, then its chart window for the data (none without an installed factory).
    // A null data pointer gives fresh plot data.
    ktPlotBox(const ktBoxRect& rect, ktPlotDataPtr data);
    ~ktPlotBox() override;

    // The shared plot data. SetPlot replaces it and has the chart rebuild its curves.
    ktPlotDataPtr GetPlot() const { return data_; }
    std::shared_ptr<ktVisualOutputData> GetContentData() const override { return data_; }
    void SetPlot(ktPlotDataPtr data);

    // Whether the plotting variable is one of the given variables (by name).
    bool UsesVariable(const VariableValueArray& values) const;
    // Rebinds the outputs' expressions and the curves to the document's current variables.
    void RefreshLayers(const VariableValueArray& values);
    // Removes every output that is not a scalar expression using a variable named like the
    // plotting variable, the highest index first. True when no output remains.
    bool PruneOutputs();
    // Every output named like the record takes it; the curves follow.
    void OnResult(const ktResult& output);
    void RenameOutput(const std::wstring& oldName, const std::wstring& newName);
    // Removes the first output named like the record and rebuilds the curves.
    void RemoveOutput(const ktResult& output);

    // The chart window; null without an installed factory.
    ktPlotWindow* GetWindow() const { return window_.get(); }
    double GetDrawScale() const { return drawScale_; }
    void SetDrawScale(double scale) { drawScale_ = scale; }

    // --- ktItem -------------------------------------------------------------------------
    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    int GetCategory() const override;
    int GetDrawCategory() const override;
    std::wstring GetKindName() const override;

  private:
    ktPlotDataPtr data_;
    std::unique_ptr<ktPlotWindow> window_;
    double drawScale_ = 1.0;
};

}  // namespace qb
