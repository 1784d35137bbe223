#include "doc/items/boxes/table_cells.h"

#include <charconv>
#include <cmath>

#include <wx/intl.h>

#include "doc/items/boxes/output_variables.h"
#include "engine/expr/rvalue.h"
#include "engine/expr/sym_expression.h"

namespace qb {

namespace {

// "%f" whatever the program's locale: six decimals and a decimal point.
wxString FormatTableNumber(double value) {
    char buffer[400];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return wxString::FromAscii(buffer, static_cast<size_t>(written.ptr - buffer));
}

wxString InfinityText(bool negative) {
    const wxString infinity(wxUniChar(0x221E));
    return negative ? wxS("-") + infinity : infinity;
}

wxString FormatTableValue(const HBReal& value) {
    switch (value.GetKind()) {
        case HBReal::Kind::PlusInfinity:
            return InfinityText(false);
        case HBReal::Kind::MinusInfinity:
            return InfinityText(true);
        case HBReal::Kind::Indeterminate:
            return wxGetTranslation("Indeterminate");
        case HBReal::Kind::Finite:
            break;
    }
    // A finite-kind number may still hold an IEEE infinity or NaN: show them as the
    // engine's own kinds rather than as "inf" or "nan".
    const double number = value.GetValue();
    if (std::isnan(number)) return wxGetTranslation("Indeterminate");
    if (std::isinf(number)) return InfinityText(number < 0.0);
    return FormatTableNumber(number);
}

// The output's expression simplified once, on a private copy of its structure so that
// the stored output stays as it was (its variable nodes stay shared).
SymScalar SimplifiedForTable(const SymScalar& expression) {
    SymScalar copy = expression;
    copy.CopyStructure();
    return copy.MutableNode().Simplify();
}

}  // namespace

ktTableCells ComputeTableCells(const ktTableData& data) {
    ktTableCells cells;
    const int outputCount = data.GetOutputCount();
    cells.labels.push_back(data.GetVariableName());
    for (int i = 0; i < outputCount; ++i) cells.labels.push_back(data.GetOutputName(i));

    const int rowCount = data.rows > 0 ? data.rows : 0;
    cells.rows.assign(static_cast<size_t>(rowCount), std::vector<wxString>(static_cast<size_t>(outputCount) + 1));
    const double step = rowCount > 1 ? (data.end - data.start) / (rowCount - 1) : 0.0;

    const ktVariable variable = data.GetVariable();
    for (int i = 0; i < outputCount; ++i) {
        const SymExpression first = data.GetOutputSource(i).GetExpression();
        if (!first.IsScalar()) continue;
        const SymScalar expression = SimplifiedForTable(first.AsScalar());
        // The variable node the expression really holds: an output that was not rebound
        // to the document's variable still follows the row's value. The node is usually
        // the document's own variable: each row is evaluated without giving the node the
        // row's value for good, so filling a table does not move the figure's variable.
        SymScalar node = variable.GetValue();
        FindNamedVariable(expression, variable.GetHBName(), node);
        for (int j = 0; j < rowCount; ++j) {
            const double x = j * step + data.start;
            std::vector<wxString>& row = cells.rows[static_cast<size_t>(j)];
            row[0] = FormatTableNumber(x);
            row[static_cast<size_t>(i) + 1] = FormatTableValue(expression.EvaluateAt(node, HBReal(x)));
        }
    }
    return cells;
}

wxString FormatTableCells(const ktTableCells& cells) {
    wxString text;
    auto appendLine = [&text](const std::vector<wxString>& line) {
        for (size_t c = 0; c < line.size(); ++c) {
            if (c > 0) text += wxS('\t');
            text += line[c];
        }
        text += wxS('\n');
    };
    appendLine(cells.labels);
    for (const std::vector<wxString>& row : cells.rows) appendLine(row);
    return text;
}

}  // namespace qb
