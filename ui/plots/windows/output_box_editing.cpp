/*
 * Opens the modal edit and properties windows for a plot or table box and stores what comes back.
 * Each editing function locks the reference, gives up if the box or its data is absent, and passes
 * the window a copy filled from the box's display properties. Only wxID_OK leads to StorePlot or
 * StoreTable, which set looks and data within one command scope and then refresh the views. The
 * looks travel inside the copy's properties in both directions.
 */
#include "ui/plots/windows/output_box_editing.h"

#include <cmath>
#include <memory>

#include <wx/intl.h>

#include "doc/items/boxes/plot_box.h"
#include "doc/items/boxes/table_box.h"
#include "doc/items/display/display_kinds.h"
#include "doc/model/doc.h"
#include "ui/plots/windows/plot_edit_dialog.h"
#include "ui/plots/windows/plot_properties_dialog.h"
#include "ui/plots/windows/table_edit_dialog.h"
#include "ui/plots/windows/table_properties_dialog.h"

namespace qb {

namespace {

const wxSize kEditWindowSize(640, 480);
const wxSize kUndrawnPlotSize(400, 300);

// The box takes the edited data and its looks, as one undoable step.
void StorePlot(ktDoc& doc, ktPlotBox& box, const std::shared_ptr<ktPlotData>& data, const wxString& step) {
    {
        // The braces end the scope before UpdateAllViews runs, so the views redraw once the
        // command is closed.
        ktDoc::CommandScope scope(&doc, step);
        box.GetDisplayProperties().SetPlotProperties(data->properties);
        box.SetPlot(data);
        scope.SetDiscard(false);
    }
    doc.UpdateAllViews();
}

void StoreTable(ktDoc& doc, ktTableBox& box, const std::shared_ptr<ktTableData>& data, const wxString& step) {
    {
        ktDoc::CommandScope scope(&doc, step);
        box.GetDisplayProperties().SetTableProperties(data->properties);
        box.SetTable(data);
        scope.SetDiscard(false);
    }
    doc.UpdateAllViews();
}

// A copy of the box's data with the box's own looks, as the box draws them.
std::shared_ptr<ktPlotData> CopyPlotData(const ktPlotBox& box) {
    // Dereferences the plot unchecked, so a caller must first rule out a box without one.
    auto copy = std::make_shared<ktPlotData>(*box.GetPlot());
    copy->properties = box.GetDisplayProperties().GetPlotProperties(kPlotDisplayKind);
    return copy;
}

std::shared_ptr<ktTableData> CopyTableData(const ktTableBox& box) {
    // Needs a table in the box, just as CopyPlotData needs a plot.
    auto copy = std::make_shared<ktTableData>(*box.GetTable());
    copy->properties = box.GetDisplayProperties().GetTableProperties(kTableDisplayKind);
    return copy;
}

}  // namespace

wxSize PlotBoxPixelSize(const ktPlotData& data) {
    const long width = std::lround(data.bounds.width * data.scaleX);
    const long height = std::lround(data.bounds.height * data.scaleY);
    // 20 units at 15 pixels each give 300. One side that rounds to zero replaces both, so 300 by
    // 0.4 yields 400 by 300, not 300 by 300.
    if (width <= 0 || height <= 0) return kUndrawnPlotSize;
    return wxSize(static_cast<int>(width), static_cast<int>(height));
}

bool IsOutputBox(const ktItemWeakRef& item) {
    // A box without data still counts here, while the editing functions return false for it.
    return ktItemLock<ktPlotBox>(item) || ktItemLock<ktTableBox>(item);
}

bool EditPlotBox(ktDoc& doc, const ktItemWeakRef& item) {
    const ktItemLock<ktPlotBox> box(item);
    if (!box || !box->GetPlot()) return false;
    const std::shared_ptr<ktPlotData> copy = CopyPlotData(*box);
    const wxSize pixelSize = PlotBoxPixelSize(*copy);
    ktPlotEditDialog dialog(&doc, nullptr, copy->GetDefaultTitle(), kEditWindowSize, copy, copy->bounds, pixelSize);
    if (dialog.ShowModal() != wxID_OK) return false;
    // OK stores the data and returns true without comparing it with the old, even if the user
    // altered nothing.
    StorePlot(doc, *box, dialog.GetData(), _("Edit Plot"));
    return true;
}

bool EditTableBox(ktDoc& doc, const ktItemWeakRef& item, const wxPrintData& printData) {
    const ktItemLock<ktTableBox> box(item);
    if (!box || !box->GetTable()) return false;
    const std::shared_ptr<ktTableData> copy = CopyTableData(*box);
    ktTableEditDialog dialog(&doc, nullptr, copy, copy->GetDefaultTitle(), kEditWindowSize);
    // Must precede ShowModal, which returns only once the window has closed.
    dialog.SetPrintData(printData);
    if (dialog.ShowModal() != wxID_OK) return false;
    StoreTable(doc, *box, dialog.GetData(), _("Edit Table"));
    return true;
}

bool EditOutputBoxProperties(ktDoc& doc, const ktItemWeakRef& item) {
    const wxString step = _("Set Properties");
    // A plot box without data fails this test and the table test below, and so ends at the final
    // false.
    if (const ktItemLock<ktPlotBox> plot(item); plot && plot->GetPlot()) {
        const std::shared_ptr<ktPlotData> copy = CopyPlotData(*plot);
        ktPlotPropertiesDialog dialog(nullptr, copy, PlotBoxPixelSize(*copy),
                                      _("Properties of ") + copy->GetDefaultTitle());
        if (dialog.ShowModal() != wxID_OK) return false;
        StorePlot(doc, *plot, dialog.GetData(), step);
        return true;
    }
    if (const ktItemLock<ktTableBox> table(item); table && table->GetTable()) {
        const std::shared_ptr<ktTableData> copy = CopyTableData(*table);
        ktTablePropertiesDialog dialog(nullptr, copy, _("Properties of ") + copy->GetDefaultTitle());
        if (dialog.ShowModal() != wxID_OK) return false;
        StoreTable(doc, *table, dialog.GetData(), step);
        return true;
    }
    return false;
}

}  // namespace qb
