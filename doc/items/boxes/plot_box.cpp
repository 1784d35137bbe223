/*
 * Keeps a plot's data record and its optional chart window in step. Results, renames, removals and
 * rebinding go into the data first and then to the window, which was handed the same shared
 * record. Without a window the data operations work unchanged.
 */
#include "doc/items/boxes/plot_box.h"

#include <wx/intl.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/item_visitor.h"
#include "doc/items/boxes/output_variables.h"
#include "engine/expr/sym_expression.h"

namespace qb {

namespace {

// Replaces a null record with an empty one, because the methods below dereference data_ without a
// test.
ktPlotDataPtr PlotDataOrFresh(ktPlotDataPtr data) { return data ? data : std::make_shared<ktPlotData>(); }

// Whether output i is a scalar expression that the plotting variable takes part in.
bool PlotsAgainstVariable(const ktPlotData& data, int i) {
    const SymExpression first = data.GetOutputSource(i).GetExpression();
    if (!first.IsScalar()) return false;
    SymScalar found;
    return FindNamedVariable(first.AsScalar(), data.GetVariable().GetHBName(), found);
}

}  // namespace

ktPlotBox::ktPlotBox(const ktBoxRect& rect, ktPlotDataPtr data)
    : ktResizeableBox(rect), data_(PlotDataOrFresh(std::move(data))) {
    // The factory is asked only here, so a box made before one is installed stays without a
    // window.
    if (ktOutputWindowFactory* factory = ktOutputWindowFactory::Get()) window_ = factory->MakePlotWindow(data_);
}

ktPlotBox::~ktPlotBox() = default;

void ktPlotBox::SetPlot(ktPlotDataPtr data) {
    data_ = PlotDataOrFresh(std::move(data));
    if (window_) window_->SetPlotData(data_);
}

bool ktPlotBox::UsesVariable(const VariableValueArray& values) const {
    return IsVariableAmong(data_->GetVariable(), values);
}

void ktPlotBox::RefreshLayers(const VariableValueArray& values) {
    // The window's curves are rebound by a separate call, as this one reaches only the outputs
    // stored in the data.
    RebindOutputs(*data_, values);
    if (window_) window_->ConsolidateVariables(values);
}

bool ktPlotBox::PruneOutputs() {
    // Runs from the back because a removal moves later outputs down. With three outputs and the
    // middle one dropped, the last moves from index 2 to 1, but it has already been checked.
    for (int i = data_->GetOutputCount() - 1; i >= 0; --i) {
        if (!PlotsAgainstVariable(*data_, i)) data_->RemoveOutputAt(i);
    }
    // Also true for a plot that had no outputs to begin with.
    return data_->GetOutputCount() == 0;
}

void ktPlotBox::OnResult(const ktResult& output) {
    data_->UpdateResult(output);
    if (window_) window_->UpdateResult(output);
}

void ktPlotBox::RenameOutput(const std::wstring& oldName, const std::wstring& newName) {
    data_->RenameOutput(oldName, newName);
    if (window_) window_->RenameOutput(oldName, newName);
}

void ktPlotBox::RemoveOutput(const ktResult& output) {
    data_->RemoveOutput(output);
    // Must follow the removal: the window rebuilds its curves from the data it holds.
    if (window_) window_->RebuildLayers();
}

void ktPlotBox::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) { visitor.VisitPlotBox(*this, self); }

int ktPlotBox::GetDisplayKind() const { return kPlotDisplayKind; }

int ktPlotBox::GetCategory() const { return ktItemCategory::kNone; }

int ktPlotBox::GetDrawCategory() const { return ktItemCategory::kNone; }

std::wstring ktPlotBox::GetKindName() const { return wxGetTranslation(L"plot").ToStdWstring(); }

}  // namespace qb
