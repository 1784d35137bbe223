#pragma once

// A real document with variables and outputs that depend on them, for the tests of the
// plot and table dialogs and of the tools that run them:
//   k  holds the points A (0, 0) and B apart (a distance constraint); the symbolic radius
//      "d" and the implicit equation "q" of the circle about A through B use it
//   t  an engine variable at 2, used by the expressions "e" = t^2 and "f" = k*t
//   w  an engine variable at 1 that nothing uses
//   "g" = 3 uses no variable.

#include <memory>
#include <string>

#include <wx/app.h>

#include "doc/file/doc_file_io.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/boxes/expression.h"
#include "doc/items/symbolic_result.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/variable_engine.h"
#include "engine/constraint/variable_graph.h"
#include "engine/notation/layout/mui_string.h"

namespace qb {
namespace output_document_test {

class OutputDocument {
public:
    // The document's undo steps are written in the program's own file format.
    OutputDocument() {
        InstallDocumentFileFormat();
        document.SetDocIO(std::make_shared<ktDocFileIO>());
    }
    ~OutputDocument() {
        document.StopAllEvaluations();
        DestroyDefaultDisplayProperties();
    }
    OutputDocument(const OutputDocument&) = delete;
    OutputDocument& operator=(const OutputDocument&) = delete;

    // Builds the figure, evaluates its results and starts a fresh undo history.
    void Build() {
        a = document.AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0));
        b = document.AddPoint(s_point(HBReal(2.0), HBReal(0.0)), HBReal(0.0));
        SymScalar k;
        ktDoc::ParseVariableName(wxS("k"), k);
        document.AddDistanceConstraint(a, b, ktValuePtr(SymExpression(k)));
        EngineVariable(L"t", 2.0);
        EngineVariable(L"w", 1.0);
        document.Recompute(false);
        document.GetVariables().Refresh();

        const ktItemWeakRef circle = document.AddCircle(a, b);
        const ktItemWeakRef radius =
            document.AddCircleRadiusMeasure(circle, ktItemSymbolicResult::kSymbolicMode, nullptr, nullptr, false);
        document.RenameResult(radius, wxS("d"));
        // The implicit form: one relation in x and y.
        const ktItemWeakRef equation = document.AddEquationMeasure(circle, 1, ktItemSymbolicResult::kSymbolicMode,
                                                                   nullptr, nullptr, 0, false);
        document.RenameResult(equation, wxS("q"));
        Expression(L"t^2", L"e");
        Expression(L"k*t", L"f");
        Expression(L"3", L"g");
        Evaluate();
        document.ClearUndoHistory();
    }

    // Starts the symbolic evaluations, as a redraw does, and delivers them when done.
    void Evaluate() {
        document.Recompute(false);
        results_test_support::WaitForNoRunningEvaluations();
        while (wxAppConsole::GetInstance()->HasPendingEvents()) wxAppConsole::GetInstance()->ProcessPendingEvents();
    }

    // The engine's own node of the variable.
    SymScalar VariableNode(const wchar_t* name) {
        ktVariable variable;
        document.GetVariables().GetVariable(name, variable);
        return variable.GetValue();
    }

    ktDoc document;
    ktItemWeakRef a;
    ktItemWeakRef b;

private:
    void EngineVariable(const wchar_t* name, double value) {
        const SymScalar variable{std::wstring(name), HBReal(value)};
        if (gvariable* vertex = document.GetEngine()->VariableGraph()->GetOrCreateVariable(variable)) {
            vertex->set_value(HBReal(value));
        }
    }
    void Expression(const wchar_t* text, const wchar_t* name) {
        const ktValuePtr value{std::wstring(text)};
        ktItemLock<ktExpression> expression(document.AddExpression(
            s_point(HBReal(0.0), HBReal(0.0)), MUIRef(new MUIString(text)), 0, &value, nullptr, 0));
        if (expression) expression->GetResultGenerator().SetOutputName(HBName(std::wstring(name)));
    }
};

}  // namespace output_document_test
}  // namespace qb
