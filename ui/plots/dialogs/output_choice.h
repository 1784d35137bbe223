#pragma once

// What the plot and table dialogs offer and what they copy, without any window: the
// document's variables, the outputs (named measurements and expressions) that depend on a
// chosen variable, the selection kept across a change of variable, the variable's range as
// text, and the records a chart or a value table keeps of the chosen outputs.
//
// The dialogs show this state in their controls; tests and the scripted dialog runner use
// it directly, so the rules are the same whichever way the choices are made.

#include <string>
#include <vector>

#include <wx/string.h>

#include "doc/items/variables.h"
#include "doc/model/results/result.h"

namespace qb {

class ktDoc;
class ktVisualOutputData;

// Which outputs a dialog offers: a chart takes every output whose value uses the
// variable; a table leaves out measurements whose source is no plain scalar (equations).
enum class ktOutputUse { kPlot, kTable };

// What the output list, the range fields and the OK button show for one variable.
struct ktOutputListState {
    // Measurements first, then expressions, each in name order.
    std::vector<std::wstring> entries;
    // Indices of the selected entries, ascending.
    std::vector<int> selected;
    // The variable's slider range in its number format; empty for an unknown variable.
    std::wstring start;
    std::wstring end;
    // OK is offered only when there is something to choose.
    bool okEnabled = false;
};

class ktOutputChoice {
public:
    explicit ktOutputChoice(ktDoc& doc) : doc_(doc) {}

    // The document's variables in the order of its variable container (by name).
    std::vector<std::wstring> GetVariableNames() const;
    // Whether the document has a variable of that name.
    bool HasVariable(const std::wstring& name) const;

    // The outputs whose current value is a scalar that uses the variable: measurements
    // first, then expressions, each in name order.
    std::vector<std::wstring> GetOutputsUsing(const std::wstring& variable, ktOutputUse use) const;

    // The state after the variable was chosen: the outputs using it, the remembered
    // texts selected again where they are still offered (else the first entry), the
    // variable's range.
    ktOutputListState ForVariable(const std::wstring& variable, const std::vector<std::wstring>& remembered,
                                  ktOutputUse use) const;

    // The named output (a measurement, else an expression) as a complete record under its
    // own name, its value a private copy in which the variable is the variable's own node,
    // so that setting the variable's value evaluates it. False for an unknown name.
    bool MakeBoundOutput(const std::wstring& name, const ktVariable& variable, ktResult& record) const;
    // Appends the bound record of every name that is found, in order; how many were added.
    int AppendOutputs(ktVisualOutputData& data, const std::vector<std::wstring>& names,
                      const ktVariable& variable) const;

    ktDoc& GetDocument() const { return doc_; }

private:
    ktDoc& doc_;
};

// The texts of the entries at the indices, in order; indices out of range are skipped.
std::vector<std::wstring> EntriesAt(const std::vector<std::wstring>& entries, const std::vector<int>& indices);

// A limit field: the whole text (blanks around it aside) read as a floating-point
// number in the program's own notation (a point for the decimals, as the range is shown).
bool ReadLimitText(const wxString& text, double& value);
// A number in the variable's number format, as its slider range is shown.
std::wstring FormatLimit(double value, const ktVariable& variable);

}  // namespace qb
