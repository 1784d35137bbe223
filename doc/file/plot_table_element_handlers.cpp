#include "doc/file/plot_table_element_handlers.h"

#include <wx/intl.h>

#include "doc/file/xml_attribute_map.h"
#include "doc/items/boxes/plot_box.h"
#include "doc/items/boxes/table_box.h"
#include "doc/items/variables.h"
#include "doc/model/doc.h"
#include "engine/expr/sym_expression.h"

namespace qb {

namespace {

// The box's corner and size; a value that is no number reads as 0 and is reported.
ktBoxRect PlotTableBoxRect(const ktDocXmlParser::ktDocXmlHandler& handler, XmlAttributeMap& attributes) {
    const s_point corner = handler.ReadPoint(attributes, L"x", L"y");
    ktBoxRect rect;
    rect.x = corner.x.GetValue();
    rect.y = corner.y.GetValue();
    rect.width = handler.ReadRealOr(attributes, L"width", 0.0);
    rect.height = handler.ReadRealOr(attributes, L"height", 0.0);
    return rect;
}

// The document's variable of that name. The variables section follows the items in the
// text, so while the items are read the document's records may not list a variable the
// engine already has: a copy of the records brought up to date from the engine answers
// then, leaving the document's own records as they are.
bool FindPlotTableVariable(ktDoc& document, const wxString& name, ktVariable& variable) {
    if (name.empty()) return false;
    const std::wstring text = name.ToStdWstring();
    if (document.GetVariables().GetVariable(text, variable)) return true;
    ktVariableContainer current(document.GetVariables());
    current.Refresh();
    return current.GetVariable(text, variable);
}

// The current result of the measurement, else of the expression, of that output name.
bool FindPlotTableOutput(ktDoc& document, const wxString& name, ktResult& result) {
    const std::wstring text = name.ToStdWstring();
    return document.FindMeasurementByName(text, result) || document.FindExpressionByName(text, result);
}

// The record's source, its variables and functions bound to the document's current ones
// (the table evaluates it by setting those variables' values): a scalar as it is, a vector
// or point coordinate by coordinate. Any other source is kept.
void RebindTableOutputSource(ktDoc& document, ktResult& result) {
    const SymExpression plain = result.GetSource().GetExpression();
    if (plain.IsScalar()) {
        SymScalar scalar = plain.AsScalar();
        document.ConsolidateUserNames(scalar);
        result.source = ktValuePtr(SymExpression(scalar));
        return;
    }
    const int32_t kind = plain.Kind();
    if (kind != kSymExpressionVector && kind != kSymExpressionPoint) return;
    const SymGeometryValueFactory* factory = RegisteredSymGeometryValueFactory();
    SymScalar x;
    SymScalar y;
    if (factory == nullptr || factory->coordinates == nullptr || factory->make == nullptr ||
        !factory->coordinates(*plain.Object(), x, y)) {
        return;
    }
    document.ConsolidateUserNames(x);
    document.ConsolidateUserNames(y);
    SymExpression rebuilt(factory->make(kind, x, y));
    if (!rebuilt.IsEmpty()) result.source = ktValuePtr(rebuilt);
}

// A box element whose variable is missing: no box, and an empty current item, so that the
// element's children (display properties, layers, columns) change no other item.
void DropPlotTableElement(ktDocXmlParser& parser, const wxString& element, const wxString& variable) {
    parser.RegisterItem(wxString(), ktItemWeakRef(), -1);
    parser.NoteDroppedElement(element, wxString::Format(wxS("the document has no variable \"%s\""), variable));
}

}  // namespace

void RegisterPlotTableElementHandlers(ktDocXmlParser& parser) {
    parser.RegisterHandler("plot", std::make_shared<DXH_Plot>(parser));
    parser.RegisterHandler("plot_layer", std::make_shared<DXH_PlotLayer>(parser));
    auto sizes = std::make_shared<ktPendingTableSizes>();
    parser.RegisterHandler("table", std::make_shared<DXH_Table>(parser, sizes));
    parser.RegisterHandler("table_column", std::make_shared<DXH_TableColumn>(parser, sizes));
    parser.RegisterHandler("table_row", std::make_shared<DXH_TableRow>(parser, sizes));
}

// --- Plots ----------------------------------------------------------------------------------

void DXH_Plot::StartElement(const XmlChString& name, XmlAttributeMap& attributes) {
    item_.reset();
    data_.reset();
    ktDocXmlParser& parser = *Parser();
    ktDoc* document = parser.GetDocument();
    if (document == nullptr) return;
    const wxString variableName = attributes[L"var"];
    ktVariable variable;
    if (!FindPlotTableVariable(*document, variableName, variable)) {
        DropPlotTableElement(parser, name, variableName);
        return;
    }
    // Every element fills a record of its own: two boxes never share their data.
    auto data = std::make_shared<ktPlotData>();
    data->SetVariable(variable);
    data->scaleX = ReadRealOr(attributes, L"x_scale", 0.0);
    data->scaleY = ReadRealOr(attributes, L"y_scale", 0.0);
    data->centreX = ReadRealOr(attributes, L"x_pan", 0.0);
    data->centreY = ReadRealOr(attributes, L"y_pan", 0.0);
    data->rangeStart = ReadRealOr(attributes, L"min", 0.0);
    data->rangeEnd = ReadRealOr(attributes, L"max", 0.0);
    // Bounds of 0 make the chart fit its view to the curves: a partial set would be a
    // view nobody chose.
    const wxString bx = attributes[L"boundary_x"];
    const wxString by = attributes[L"boundary_y"];
    const wxString bw = attributes[L"boundary_width"];
    const wxString bh = attributes[L"boundary_height"];
    if (!bx.empty() && !by.empty() && !bw.empty() && !bh.empty()) {
        data->bounds = ktPlotBounds{ReadRealOr(attributes, L"boundary_x", 0.0), ReadRealOr(attributes, L"boundary_y", 0.0),
                                    ReadRealOr(attributes, L"boundary_width", 0.0),
                                    ReadRealOr(attributes, L"boundary_height", 0.0)};
    }
    item_ = document->AddPlotBox(PlotTableBoxRect(*this, attributes), data);
    if (!item_.expired()) data_ = data;
    parser.RegisterItem(attributes[L"id"], item_, -1);
}

void DXH_Plot::EndElement(const XmlChString&, wxString) {
    const ktItemPtr item = item_.lock();
    const ktPlotDataPtr data = data_;
    item_.reset();
    data_.reset();
    if (!item || !data) return;
    ktDocXmlParser& parser = *Parser();
    ktDoc* document = parser.GetDocument();
    for (int i = 0; i < parser.ChildValueCount(wxS("plot_layer")); ++i) {
        ktResult output;
        // A name that matches nothing is dropped; the other layers keep their order.
        if (FindPlotTableOutput(*document, parser.GetChildValue(wxS("plot_layer"), i), output)) {
            data->AddOutput(output);
        }
    }
    // The looks a "plot_properties" child gave the box, or the kind's defaults.
    data->properties = item->GetDisplayProperties().GetPlotProperties(item->GetDisplayKind());
    if (auto* box = dynamic_cast<ktPlotBox*>(item.get())) box->SetPlot(data);
}

void DXH_PlotLayer::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    Parser()->AddChildValue(wxS("plot_layer"), attributes[L"layer_exp"]);
}

// --- Tables ---------------------------------------------------------------------------------

void DXH_Table::StartElement(const XmlChString& name, XmlAttributeMap& attributes) {
    item_.reset();
    data_.reset();
    sizes_->columnWidths.clear();
    sizes_->rowHeights.clear();
    ktDocXmlParser& parser = *Parser();
    ktDoc* document = parser.GetDocument();
    if (document == nullptr) return;
    auto data = std::make_shared<ktTableData>();
    // A row count beyond what the table dialog allows would have the box compute (and
    // hold) that many rows of cells: a damaged or hostile text gets the dialog's limit.
    const int rows = ReadIntegerOr(attributes, L"rows", 0);
    data->rows = rows < 0 ? 0 : (rows > kMaxRows ? kMaxRows : rows);
    data->scrollX = ReadIntegerOr(attributes, L"scroll_x", 0);
    data->scrollY = ReadIntegerOr(attributes, L"scroll_y", 0);
    data->start = ReadRealOr(attributes, L"min", 0.0);
    data->end = ReadRealOr(attributes, L"max", 0.0);
    const wxString variableName = attributes[L"var"];
    ktVariable variable;
    if (!FindPlotTableVariable(*document, variableName, variable)) {
        DropPlotTableElement(parser, name, variableName);
        return;
    }
    data->SetVariable(variable);
    item_ = document->AddTableBox(PlotTableBoxRect(*this, attributes), data);
    if (!item_.expired()) data_ = data;
    parser.RegisterItem(attributes[L"id"], item_, -1);
}

void DXH_Table::EndElement(const XmlChString&, wxString) {
    const ktItemPtr item = item_.lock();
    const ktTableDataPtr data = data_;
    item_.reset();
    data_.reset();
    if (!item || !data) return;
    ktDocXmlParser& parser = *Parser();
    ktDoc* document = parser.GetDocument();
    for (int i = 0; i < parser.ChildValueCount(wxS("table_column")); ++i) {
        ktResult output;
        // A name that matches nothing is dropped and the later columns close up.
        if (!FindPlotTableOutput(*document, parser.GetChildValue(wxS("table_column"), i), output)) continue;
        RebindTableOutputSource(*document, output);
        data->AddOutput(output);
    }
    for (const auto& [column, width] : sizes_->columnWidths) {
        if (width != ktTableData::kDefaultColumnWidth) data->columnWidths[column] = width;
    }
    for (const auto& [row, height] : sizes_->rowHeights) {
        if (height != ktTableData::kDefaultRowHeight) data->rowHeights[row] = height;
    }
    // The looks a "table_properties" child gave the box, or the kind's defaults.
    data->properties = item->GetDisplayProperties().GetTableProperties(item->GetDisplayKind());
    if (auto* box = dynamic_cast<ktTableBox*>(item.get())) box->SetTable(data);
}

void DXH_TableColumn::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    Parser()->AddChildValue(wxS("table_column"), attributes[L"name"]);
    int column = 0;
    int width = 0;
    // A column number or width that is no integer leaves the column's width alone.
    if (ReadInteger(attributes[L"index"], column) && ReadInteger(attributes[L"width"], width)) {
        sizes_->columnWidths[column] = width;
    }
}

void DXH_TableRow::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    int row = 0;
    int height = 0;
    if (ReadInteger(attributes[L"index"], row) && ReadInteger(attributes[L"height"], height)) {
        sizes_->rowHeights[row] = height;
    }
}

}  // namespace qb
