// The user's edits of a user function on the real engine and document: the functions are
// listed with their bodies, a new typed body moves every curve applying the function as
// one named step that undo takes back, and texts that cannot be a body change nothing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "doc/edit/function_edits.h"
#include "doc/file/doc_file_io.h"
#include "doc/items/curves/cartesian_function.h"
#include "doc/model/doc.h"
#include "doc/model/doc_xml_command_processor.h"
#include "doc/model/item_set.h"
#include "doc/model/results/background_evaluate_cancel.h"
#include "engine/algebra/numeric/graph.h"

namespace qb {
namespace {

class FunctionEdits : public ::testing::Test {
protected:
    void SetUp() override {
        InstallDocumentFileFormat();
        ktBackgroundEvaluateCancel::Install();
        document.SetDocIO(std::make_shared<ktDocFileIO>());
        // f(x) = x^2 + 1 and its graph y = f(t), as one step.
        ktDoc::CommandScope step(&document, wxS("Build"));
        Define(L"f", L"x^2+1");
        AddGraph(L"f(t)");
        step.SetDiscard(false);
    }

    static SymScalar Parsed(const wchar_t* text) {
        SymScalar value;
        EXPECT_TRUE(ktDoc::ParseExpression(wxString(text), value, 1)) << wxString(text);
        return value;
    }
    void Define(const wchar_t* name, const wchar_t* body) {
        ktFunctionVariable& record = document.GetFunctions().GetOrAdd(name);
        record.SetName(HBName(name));
        record.SetDefinition(Parsed(body), &document);
        ASSERT_TRUE(document.GetFunctions().ApplyVariable(name));
    }
    // The graph y = formula(t).
    void AddGraph(const wchar_t* formula) {
        ktDoc::FunctionDefinition graph;
        graph.kind = ktDoc::FunctionDefinition::kGraph;
        graph.variable = Parsed(L"t");
        graph.first = Parsed(formula);
        ASSERT_FALSE(document.AddFunction(graph).expired()) << wxString(formula);
    }
    // The height of the figure's (first) graph at x (found afresh: undo rebuilds the items).
    double GraphAt(double x) {
        document.Recompute(false);
        for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
            if (auto* graph = dynamic_cast<ktCartesianFunction*>(item.get())) {
                const std::unique_ptr<Graph> curve = graph->CreateGraph();
                return curve ? curve->Y(HBReal(x)).GetValue() : -999.0;
            }
        ADD_FAILURE() << "no graph";
        return -999.0;
    }
    ktFunctionEditor f() { return ktFunctionEditor(document, L"f"); }
    std::size_t Steps() { return document.GetCommandProcessor()->GetCount(); }
    wxString LastStep() { return document.GetCommandProcessor()->GetNames().back(); }

    ktDoc document;
};

TEST_F(FunctionEdits, ListsEveryFunctionWithItsBodyInX) {
    Define(L"g", L"3*x");
    // A function a typed formula applies before anyone defined it gets a provisional body.
    AddGraph(L"h(t)");

    const std::vector<ktFunctionRow> rows = ListUserFunctions(document);
    ASSERT_EQ(rows.size(), 3u);
    const wchar_t* names[] = {L"f", L"g", L"h"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].name, names[i]);
        EXPECT_NE(rows[i].body.find(L'X'), std::wstring::npos) << rows[i].body;
    }
    EXPECT_EQ(rows[0].body, f().GetBody());
}

TEST_F(FunctionEdits, ANewBodyMovesTheGraphAsOneStepThatUndoTakesBack) {
    ASSERT_NEAR(GraphAt(2.0), 5.0, 1e-9);
    const struct {
        const char* typed;
        double at2;  // the graph's height at 2 afterwards
    } cases[] = {
        {"x^2+3", 7.0},
        {"X^3", 8.0},       // written in X, as the list shows bodies
        {" 4*x - 1 ", 7.0},
    };
    for (const auto& c : cases) {
        const std::size_t steps = Steps();
        EXPECT_EQ(f().SetBody(wxString::FromUTF8(c.typed)), ktFunctionEditor::Result::kChanged) << c.typed;
        EXPECT_NEAR(GraphAt(2.0), c.at2, 1e-9) << c.typed;
        EXPECT_EQ(Steps(), steps + 1) << c.typed;
        EXPECT_EQ(LastStep(), wxS("Set Function Value"));
    }
    ASSERT_TRUE(document.Undo());
    EXPECT_NEAR(GraphAt(2.0), 8.0, 1e-9);
    EXPECT_NE(f().GetBody().find(L"X"), std::wstring::npos) << "the record follows the undo";
    ASSERT_TRUE(document.Undo());
    ASSERT_TRUE(document.Undo());
    EXPECT_NEAR(GraphAt(2.0), 5.0, 1e-9);
    ASSERT_TRUE(document.Redo());
    EXPECT_NEAR(GraphAt(2.0), 7.0, 1e-9);
}

TEST_F(FunctionEdits, ABodyThatIsAnotherFunctionsApplicationIsABody) {
    Define(L"g", L"3*x");
    EXPECT_EQ(f().SetBody(wxS("g(x)")), ktFunctionEditor::Result::kChanged);
    EXPECT_NEAR(GraphAt(2.0), 6.0, 1e-9);
    EXPECT_NE(f().GetBody().find(L'g'), std::wstring::npos) << f().GetBody();
}

// diff(diff(diff((x+1)*(x+2)*...*(x+62),x),x),x): a derivative far too large to compute.
std::string TooLargeDerivative() {
    std::string product = "(x+1)";
    for (int k = 2; k <= 62; ++k) product += "*(x+" + std::to_string(k) + ")";
    return "diff(diff(diff(" + product + ",x),x),x)";
}

TEST_F(FunctionEdits, TextsThatCannotBeTheBodyChangeNothing) {
    // g applies f: f may then not apply g.
    Define(L"g", L"2*f(x)");
    const std::wstring body = f().GetBody();
    const std::size_t steps = Steps();
    const std::string tooLarge = TooLargeDerivative();
    const struct {
        const char* typed;
        ktFunctionEditor::Result result;
    } cases[] = {
        {"", ktFunctionEditor::Result::kNotParsed},
        {"x+*", ktFunctionEditor::Result::kNotParsed},
        {"1,2", ktFunctionEditor::Result::kNotParsed},
        {"f(x)+1", ktFunctionEditor::Result::kSelfApplied},
        {"g(x)", ktFunctionEditor::Result::kSelfApplied},
        {"x^2+1", ktFunctionEditor::Result::kUnchanged},
        {tooLarge.c_str(), ktFunctionEditor::Result::kRefused},
    };
    for (const auto& c : cases) {
        const ktFunctionEditor::Result result = f().SetBody(wxString::FromUTF8(c.typed));
        EXPECT_EQ(result, c.result) << c.typed;
        EXPECT_EQ(f().GetBody(), body) << c.typed;
        EXPECT_NEAR(GraphAt(2.0), 5.0, 1e-9) << c.typed;
        if (result != ktFunctionEditor::Result::kUnchanged) {
            EXPECT_FALSE(f().Explain(result).empty()) << c.typed;
        }
    }
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(f().Explain(ktFunctionEditor::Result::kSelfApplied),
              wxS("The function f was not changed: its body may not apply f itself."));
    EXPECT_EQ(ktFunctionEditor(document, L"none").SetBody(wxS("x")), ktFunctionEditor::Result::kNoFunction);
    ktFunctionEditor editor = f();
    ASSERT_EQ(editor.SetBody(wxString::FromUTF8(TooLargeDerivative())), ktFunctionEditor::Result::kRefused);
    EXPECT_EQ(editor.Explain(ktFunctionEditor::Result::kRefused),
              wxS("The function's new body was not taken: the derivative is too large to compute."));
}

}  // namespace
}  // namespace qb
