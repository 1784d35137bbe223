/*
 * Holds the results a plot or table displays, in display order, together with the view, range or
 * grid settings of each kind. Outputs are read and rebound by index, where an index out of range
 * is harmless, but updated and renamed by name as results change. Both kinds build their default
 * title from the same list unless their properties carry a title.
 */
#include "doc/items/boxes/visual_output_data.h"

#include <wx/intl.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"

namespace qb {

namespace {

bool IsOutputIndex(int i, int count) { return i >= 0 && i < count; }

// "<prefix>a, b vs t" from the outputs' names and the variable's, or "<prefix>t" without
// outputs; the prefix is already translated.
wxString DefaultTitle(const ktVisualOutputData& data, const wxString& prefix) {
    const wxString variable = data.GetVariableName();
    if (data.GetOutputCount() == 0) {
        return prefix + variable;
    }
    // Each name brings its own ", ", so the last two characters are cut afterwards; the early
    // return above ensures there is a name to cut after. Outputs a and b against t with the prefix
    // "Plot of " give "Plot of a, b vs t".
    wxString names = prefix;
    for (int i = 0; i < data.GetOutputCount(); ++i) {
        names += data.GetOutputName(i) + wxS(", ");
    }
    names.RemoveLast(2);
    return wxString::Format(wxGetTranslation("%s vs %s"), names, variable);
}

}  // namespace

// --- ktVisualOutputData -------------------------------------------------------------------

ktVisualOutputData::ktVisualOutputData() { ktVisualOutputData::Reset(); }

// Drops the outputs only; the variable stays set.
void ktVisualOutputData::Reset() { outputs_.clear(); }

std::wstring ktVisualOutputData::GetVariableName() const { return variable_.GetName(); }

// Names are not checked for duplicates, so two outputs may share one.
bool ktVisualOutputData::AddOutput(const ktResult& output) {
    outputs_.push_back(output);
    return true;
}

ktResult ktVisualOutputData::GetOutput(int i) const {
    return IsOutputIndex(i, GetOutputCount()) ? outputs_[i] : ktResult(ktResult::kStateNone);
}

std::wstring ktVisualOutputData::GetOutputName(int i) const {
    return IsOutputIndex(i, GetOutputCount()) ? outputs_[i].name.GetText() : std::wstring();
}

bool ktVisualOutputData::HasOutputNamed(const std::wstring& name) const {
    for (const ktResult& output : outputs_) {
        if (output.name.GetText() == name) {
            return true;
        }
    }
    return false;
}

ktValuePtr ktVisualOutputData::GetOutputSource(int i) const {
    return IsOutputIndex(i, GetOutputCount()) ? outputs_[i].source : ktValuePtr();
}

// An output whose expression is not scalar yields 0, which looks the same as a real zero; inspect
// GetOutputSource where the difference matters.
SymScalar ktVisualOutputData::GetOutputValue(int i) const {
    const SymExpression first = GetOutputSource(i).GetExpression();
    if (first.IsScalar()) {
        return first.AsScalar();
    }
    return SymScalar(0);
}

void ktVisualOutputData::SetOutputSource(int i, const ktValuePtr& source) {
    if (IsOutputIndex(i, GetOutputCount())) {
        outputs_[i].source = source;
    }
}

// Later outputs move down one index, so a loop that removes several should run from the highest
// index to the lowest.
void ktVisualOutputData::RemoveOutputAt(int i) {
    if (IsOutputIndex(i, GetOutputCount())) {
        outputs_.erase(outputs_.begin() + i);
    }
}

// Only the name is compared, so the given result may hold another value than the stored one. The
// first match goes and the loop ends at once, because erasing invalidates the iterator.
void ktVisualOutputData::RemoveOutput(const ktResult& output) {
    const std::wstring name = output.name.GetText();
    for (auto it = outputs_.begin(); it != outputs_.end(); ++it) {
        if (it->name.GetText() == name) {
            outputs_.erase(it);
            return;
        }
    }
}

// Replaces the whole record in every output of that name and keeps its position; a name not held
// changes nothing.
void ktVisualOutputData::UpdateResult(const ktResult& output) {
    for (ktResult& held : outputs_) {
        if (held.name == output.name) {
            held = output;
        }
    }
}

void ktVisualOutputData::RenameOutput(const std::wstring& oldName, const std::wstring& newName) {
    for (ktResult& held : outputs_) {
        if (held.name.GetText() == oldName) {
            held.name = HBName(newName);
        }
    }
}

// --- ktPlotData ---------------------------------------------------------------------------

ktPlotData::ktPlotData() { ktPlotData::Reset(); }

void ktPlotData::Reset() {
    ktVisualOutputData::Reset();
    scaleX = 1.0;
    scaleY = 1.0;
    centreX = 0.0;
    centreY = 0.0;
    bounds = ktPlotBounds();
    rangeStart = 0.0;
    rangeEnd = 10.0;
    properties = ktDisplayProperties().GetPlotProperties(kPlotDisplayKind);
}

// Stores the view as scale (pixels per unit) and centre, the form GetView reads back. A view from
// x = -5 with width 10 on 200 pixels gives scaleX 20 and centreX 0. The view's width and height
// must not be zero, as both are divisors.
void ktPlotData::SetView(const ktPlotBounds& view, int pixelWidth, int pixelHeight) {
    bounds = view;
    scaleX = pixelWidth / view.width;
    scaleY = pixelHeight / view.height;
    centreX = view.x + view.width * 0.5;
    centreY = view.y + view.height * 0.5;
}

// Works from scale and centre, not from bounds, so a resized window shows more or less of the
// plane at the same zoom. With scaleX 20 and centreX 0, 400 pixels give width 20 and x = -10.
ktPlotBounds ktPlotData::GetView(int pixelWidth, int pixelHeight) const {
    ktPlotBounds view;
    view.width = pixelWidth / scaleX;
    view.height = pixelHeight / scaleY;
    view.x = centreX - view.width * 0.5;
    view.y = centreY - view.height * 0.5;
    return view;
}

wxString ktPlotData::GetDefaultTitle() const {
    if (!properties.GetTitle().empty()) {
        return properties.GetTitle();
    }
    return DefaultTitle(*this, wxGetTranslation("Plot of "));
}

// --- ktTableData --------------------------------------------------------------------------

ktTableData::ktTableData() { ktTableData::Reset(); }

void ktTableData::Reset() {
    ktVisualOutputData::Reset();
    start = 0.0;
    end = 0.0;
    scrollX = 0;
    scrollY = 0;
    rows = 0;
    columnWidths.clear();
    rowHeights.clear();
}

// The map holds only columns with a width of their own. Using find keeps a lookup from adding
// entries.
int ktTableData::GetColumnWidth(int column) const {
    const auto found = columnWidths.find(column);
    return found == columnWidths.end() ? kDefaultColumnWidth : found->second;
}

int ktTableData::GetRowHeight(int row) const {
    const auto found = rowHeights.find(row);
    return found == rowHeights.end() ? kDefaultRowHeight : found->second;
}

wxString ktTableData::GetDefaultTitle() const {
    if (!properties.GetTitle().empty()) {
        return properties.GetTitle();
    }
    return DefaultTitle(*this, wxGetTranslation("Table of "));
}

}  // namespace qb
