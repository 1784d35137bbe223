// The document writer's elements of plot and table boxes (the last pass): the box, the
// view or grid state of its data, one child per output naming it, and the display
// properties, which carry the chart's or grid's looks.
//
// Outputs are stored by output name only: the reader finds the measurement or expression
// of that name, written in an earlier pass, and takes its current result.

#include <cstdint>

#include "doc/file/doc_xml_output_visitor.h"
#include "doc/file/xml_output_stream.h"
#include "doc/items/boxes/plot_box.h"
#include "doc/items/boxes/table_box.h"

namespace qb {

namespace {
std::int32_t PlotTableWrittenInteger(int value) { return static_cast<std::int32_t>(value); }
}  // namespace

void ktDocXmlOutputVisitor::VisitPlotBox(ktPlotBox& item, const ktItemWeakRef& self) {
    if (document_ == nullptr || !ShouldWrite(item, self, kPlotsAndTablesPass)) return;
    const ktPlotDataPtr plot = item.GetPlot();
    if (!plot) return;
    const ktBoxRect& box = item.GetRect();
    stream_->StartElement(wxS("plot"));
    stream_->WriteAttribute(wxS("id"), GetItemId(self));
    stream_->WriteAttribute(wxS("x"), box.x);
    stream_->WriteAttribute(wxS("y"), box.y);
    stream_->WriteAttribute(wxS("width"), box.width);
    stream_->WriteAttribute(wxS("height"), box.height);
    stream_->WriteAttribute(wxS("x_scale"), plot->scaleX);
    stream_->WriteAttribute(wxS("y_scale"), plot->scaleY);
    stream_->WriteAttribute(wxS("x_pan"), plot->centreX);
    stream_->WriteAttribute(wxS("y_pan"), plot->centreY);
    stream_->WriteAttribute(wxS("var"), wxString(plot->GetVariableName()));
    stream_->WriteAttribute(wxS("min"), plot->rangeStart);
    stream_->WriteAttribute(wxS("max"), plot->rangeEnd);
    stream_->WriteAttribute(wxS("boundary_x"), plot->bounds.x);
    stream_->WriteAttribute(wxS("boundary_y"), plot->bounds.y);
    stream_->WriteAttribute(wxS("boundary_width"), plot->bounds.width);
    stream_->WriteAttribute(wxS("boundary_height"), plot->bounds.height);
    for (int i = 0; i < plot->GetOutputCount(); ++i) {
        stream_->StartElement(wxS("plot_layer"));
        stream_->WriteAttribute(wxS("layer_exp"), wxString(plot->GetOutputName(i)));
        stream_->EndElement();
    }
    EndItemElement(item);
}

void ktDocXmlOutputVisitor::VisitTableBox(ktTableBox& item, const ktItemWeakRef& self) {
    if (document_ == nullptr || !ShouldWrite(item, self, kPlotsAndTablesPass)) return;
    const ktTableDataPtr table = item.GetTable();
    if (!table) return;
    const ktBoxRect& box = item.GetRect();
    stream_->StartElement(wxS("table"));
    stream_->WriteAttribute(wxS("id"), GetItemId(self));
    stream_->WriteAttribute(wxS("x"), box.x);
    stream_->WriteAttribute(wxS("y"), box.y);
    stream_->WriteAttribute(wxS("width"), box.width);
    stream_->WriteAttribute(wxS("height"), box.height);
    stream_->WriteAttribute(wxS("var"), wxString(table->GetVariableName()));
    stream_->WriteAttribute(wxS("max"), table->end);
    stream_->WriteAttribute(wxS("min"), table->start);
    stream_->WriteAttribute(wxS("rows"), PlotTableWrittenInteger(table->rows));
    stream_->WriteAttribute(wxS("scroll_x"), PlotTableWrittenInteger(table->scrollX));
    stream_->WriteAttribute(wxS("scroll_y"), PlotTableWrittenInteger(table->scrollY));
    // A column's "index" is the column number its width is kept under; 80 and 25 are
    // what a column or row without an entry shows, so they are never stored.
    for (int j = 0; j < table->GetOutputCount(); ++j) {
        stream_->StartElement(wxS("table_column"));
        stream_->WriteAttribute(wxS("name"), wxString(table->GetOutputName(j)));
        stream_->WriteAttribute(wxS("index"), static_cast<std::uint32_t>(j));
        const int width = table->GetColumnWidth(j);
        if (width != ktTableData::kDefaultColumnWidth) stream_->WriteAttribute(wxS("width"), PlotTableWrittenInteger(width));
        stream_->EndElement();
    }
    // The grid has one column more than there are outputs (the variable's comes first), so
    // the widths under the outputs' indexes miss the last column. A widened last column gets
    // a column element of its own without a name: readers drop a name that matches no output
    // and keep its width, so the width survives and no output is added.
    const int lastColumn = table->GetOutputCount();
    const int lastWidth = table->GetColumnWidth(lastColumn);
    if (lastColumn > 0 && lastWidth != ktTableData::kDefaultColumnWidth) {
        stream_->StartElement(wxS("table_column"));
        stream_->WriteAttribute(wxS("name"), wxString());
        stream_->WriteAttribute(wxS("index"), static_cast<std::uint32_t>(lastColumn));
        stream_->WriteAttribute(wxS("width"), PlotTableWrittenInteger(lastWidth));
        stream_->EndElement();
    }
    // Only the stored heights can differ from the default: walking them (in row order)
    // rather than every row keeps a long table's write short.
    for (const auto& [i, height] : table->rowHeights) {
        if (i < 0 || i >= table->rows || height == ktTableData::kDefaultRowHeight) continue;
        stream_->StartElement(wxS("table_row"));
        stream_->WriteAttribute(wxS("index"), PlotTableWrittenInteger(i));
        stream_->WriteAttribute(wxS("height"), PlotTableWrittenInteger(height));
        stream_->EndElement();
    }
    EndItemElement(item);
}

}  // namespace qb
