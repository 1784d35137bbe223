#pragma once

// Readers of plot and table boxes ("plot" with its "plot_layer" children, "table" with its
// "table_column" and "table_row" children). The box is made at the element's start, around
// a data record of its own, so that the display-property children that follow apply to it;
// its outputs are found at the end, by the output names the children list, among the
// measurements and expressions read before (they stand in earlier passes of the file).
//
// A box whose "var" names no variable of the document is not made: the element then starts
// an empty current item, so that its children change nothing else, and the load report
// says why.

#include <map>
#include <memory>

#include "doc/file/doc_xml_parser.h"
#include "doc/items/item_reference.h"
#include "doc/items/boxes/visual_output_data.h"

namespace qb {

// Registers the handlers of this file on the parser.
void RegisterPlotTableElementHandlers(ktDocXmlParser& parser);

// "plot": the box over "x", "y", "width" and "height", its chart's scales, pans and variable
// range, and its view bounds when all four "boundary_" attributes are given (otherwise the
// chart fits itself to its curves). Missing or invalid numbers read as 0.
class DXH_Plot final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
    void EndElement(const XmlChString& name, wxString text) override;

  private:
    ktItemWeakRef item_;
    ktPlotDataPtr data_;
};

// "plot_layer": one output name ("layer_exp") for the enclosing plot.
class DXH_PlotLayer final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
};

// The column widths and row heights the children of one "table" leave for it, by column
// and row number. Shared by the three table handlers of one reader.
struct ktPendingTableSizes {
    std::map<int, int> columnWidths;
    std::map<int, int> rowHeights;
};

// "table": the box, the grid's rows (at most kMaxRows), scroll position and variable range.
// Its columns are its outputs in the order the children name them; a name that matches no
// measurement or expression is dropped and the later columns close up.
class DXH_Table final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    // The most rows a table is given: a document cannot make the program compute more
    // cells than the table dialog allows.
    static constexpr int kMaxRows = 5000;

    DXH_Table(ktDocXmlParser& parser, std::shared_ptr<ktPendingTableSizes> sizes)
        : ktDocXmlHandler(parser), sizes_(std::move(sizes)) {}
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
    void EndElement(const XmlChString& name, wxString text) override;

  private:
    std::shared_ptr<ktPendingTableSizes> sizes_;
    ktItemWeakRef item_;
    ktTableDataPtr data_;
};

// "table_column": one output name, and the width of column "index" when it carries one.
class DXH_TableColumn final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    DXH_TableColumn(ktDocXmlParser& parser, std::shared_ptr<ktPendingTableSizes> sizes)
        : ktDocXmlHandler(parser), sizes_(std::move(sizes)) {}
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;

  private:
    std::shared_ptr<ktPendingTableSizes> sizes_;
};

// "table_row": the height of row "index".
class DXH_TableRow final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    DXH_TableRow(ktDocXmlParser& parser, std::shared_ptr<ktPendingTableSizes> sizes)
        : ktDocXmlHandler(parser), sizes_(std::move(sizes)) {}
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;

  private:
    std::shared_ptr<ktPendingTableSizes> sizes_;
};

}  // namespace qb
