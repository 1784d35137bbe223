// User functions in document texts: a function graph that applies a user function carries
// the function's body beside its own forms ("function_generic"), so that it is rebuilt
// with that body even from a text without a variables section; the user functions travel
// with their variables' values ("function_variable_component"); a paste never replaces a
// function the target already has, and a clipboard copy carries the functions its figures
// apply ("function_variables").

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "doc/file/doc_file_io.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/items/curves/cartesian_function.h"
#include "doc/items/function_variables.h"
#include "doc/model/doc.h"
#include "doc/model/results/background_evaluate_cancel.h"
#include "engine/algebra/numeric/graph.h"
#include "engine/expr/nodes/function_application.h"

namespace qb {
namespace test_function_elements {

std::vector<std::shared_ptr<ktCartesianFunction>> GraphsOf(const ktDoc& document) {
    std::vector<std::shared_ptr<ktCartesianFunction>> found;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
        if (auto graph = std::dynamic_pointer_cast<ktCartesianFunction>(item)) found.push_back(graph);
    return found;
}

// The height of the document's only function graph at x.
double GraphAt(ktDoc& document, double x) {
    document.Recompute(false);
    const auto graphs = GraphsOf(document);
    EXPECT_EQ(graphs.size(), 1u);
    if (graphs.empty()) return -999.0;
    const std::unique_ptr<Graph> graph = graphs[0]->CreateGraph();
    EXPECT_TRUE(graph);
    return graph ? graph->Y(HBReal(x)).GetValue() : -999.0;
}

// The value of the document's user function of that name at x; -999 without one.
double FunctionAt(ktDoc& document, const wchar_t* name, double x) {
    const auto& functions = document.GetFunctions().GetFunctions();
    const auto found = functions.find(name);
    if (found == functions.end() || found->second.GetFunction().IsEmpty()) return -999.0;
    return found->second.GetFunction()->EvaluateNumeric(HBReal(x)).GetValue();
}

// A hand-written document text around the elements.
std::string DocumentText(const std::string& elements) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><kt><document>" + elements + "</document></kt>";
}

// A stored scalar as the writer stores one: content MathML, read with evaluation.
std::string Scalar(const std::string& name, const std::string& content) {
    return "<symscalar name=\"" + name + "\" evaluate=\"1\"><![CDATA[<math>" + content + "</math>]]></symscalar>";
}

class FunctionElements : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallDocumentFileFormat();
        ktBackgroundEvaluateCancel::Install();
        document.SetDocIO(std::make_shared<ktDocFileIO>());
    }
    static SymScalar Parsed(const wchar_t* text) {
        SymScalar value;
        EXPECT_TRUE(ktDoc::ParseExpression(wxString(text), value, 1)) << wxString(text);
        return value;
    }
    // The user function typed in x, handed to the engine.
    static void Define(ktDoc& target, const wchar_t* name, const wchar_t* definition) {
        ktFunctionVariable& record = target.GetFunctions().GetOrAdd(name);
        record.SetName(HBName(name));
        record.SetDefinition(Parsed(definition), &target);
        ASSERT_TRUE(target.GetFunctions().ApplyVariable(name));
    }
    // The graph of the typed formula in t over the whole line.
    static ktItemWeakRef AddGraph(ktDoc& target, const wchar_t* formula) {
        ktDoc::FunctionDefinition definition;
        definition.kind = ktDoc::FunctionDefinition::kGraph;
        definition.variable = Parsed(L"t");
        definition.first = Parsed(formula);
        return target.AddFunction(definition);
    }
    static bool Load(ktDoc& target, const std::string& text, ktDocFileIO& io) {
        return io.LoadSnapshot(target, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    }
    static std::vector<unsigned char> Copy(ktDoc& source) {
        ktItemWeakList all;
        for (const ktItemPtr& item : source.GetItemSet()->DrawOrder().Items()) all.push_back(item);
        source.SelectItems(all, true, true);
        std::vector<unsigned char> bytes;
        ktDocFileIO io;
        EXPECT_TRUE(io.WriteClipboardData(source, bytes));
        return bytes;
    }

    ktDoc document;
};

TEST_F(FunctionElements, AGraphOfAUserFunctionCarriesItsBodyAndIsRebuiltWithIt) {
    Define(document, L"f", L"x^2+1");
    ASSERT_FALSE(AddGraph(document, L"f(t)").expired());
    ASSERT_DOUBLE_EQ(GraphAt(document, 2.0), 5.0);
    const std::string text = document_text::SnapshotText(document);
    const std::string generic = "<function_generic Name=\"f\" part=\"EQY\">";
    ASSERT_NE(text.find(generic), std::string::npos) << text;
    // Its argument and its body in X, before the curve's own forms.
    const std::size_t at = text.find(generic);
    const std::string element = text.substr(at, text.find("</function_generic>", at) - at);
    EXPECT_NE(element.find("name=\"x0\""), std::string::npos) << element;
    EXPECT_NE(element.find("name=\"EQY\""), std::string::npos) << element;

    // Without its variables section the text still gives the graph f with its body.
    const std::size_t variables = text.find("<variables>");
    ASSERT_NE(variables, std::string::npos);
    const std::string itemsOnly = text.substr(0, variables) + "</document></kt>";
    ktDoc read;
    ktDocFileIO io;
    ASSERT_TRUE(Load(read, itemsOnly, io));
    EXPECT_NEAR(GraphAt(read, 2.0), 5.0, 1e-9);
    EXPECT_NEAR(GraphAt(read, -3.0), 10.0, 1e-9);
    EXPECT_TRUE(io.GetLoadNotes().empty());

    // With it, the function record comes back too.
    ktDoc whole;
    ASSERT_TRUE(Load(whole, text, io));
    EXPECT_NEAR(GraphAt(whole, 2.0), 5.0, 1e-9);
    EXPECT_NEAR(FunctionAt(whole, L"f", 3.0), 10.0, 1e-9);
}

TEST_F(FunctionElements, HandWrittenGenericAndComponentElementsAreReadAsTheFormatSays) {
    const std::string applied = "<apply><fn><ci>g</ci></fn><ci>t</ci></apply>";
    const struct {
        const char* what;
        std::string generic;
        double at2;  // the graph's height at 2
    } cases[] = {
        {"a body in X", "<function_generic Name=\"g\" part=\"EQY\">" + Scalar("x0", "<ci>t</ci>") +
                            Scalar("EQY", "<apply><times/><cn>3</cn><ci>X</ci></apply>") + "</function_generic>",
         6.0},
        // Without a body the curve keeps the form of its own child, which names g alone.
        {"no body", "<function_generic Name=\"g\" part=\"EQY\">" + Scalar("x0", "<ci>t</ci>") + "</function_generic>",
         -1.0},
        // Applied to 2t: g(2t) = 3 * 2t.
        {"another argument", "<function_generic Name=\"g\" part=\"EQY\">" +
                                 Scalar("x0", "<apply><times/><cn>2</cn><ci>t</ci></apply>") +
                                 Scalar("EQY", "<apply><times/><cn>3</cn><ci>X</ci></apply>") + "</function_generic>",
         12.0},
    };
    for (const auto& c : cases) {
        const std::string text = DocumentText("<function id=\"1\" index=\"-1\" x_pos=\"0\" y_pos=\"0\" type=\"0\">" +
                                              c.generic + Scalar("t", "<ci>t</ci>") + Scalar("y", applied) +
                                              Scalar("x", "<ci>t</ci>") + "</function>");
        ktDoc read;
        ktDocFileIO io;
        ASSERT_TRUE(Load(read, text, io)) << c.what;
        ASSERT_EQ(GraphsOf(read).size(), 1u) << c.what;
        if (c.at2 >= 0.0) {
            EXPECT_NEAR(GraphAt(read, 2.0), c.at2, 1e-9) << c.what;
        } else {
            // A function without a body of its own: the engine gives it its default shape,
            // whatever that is, but not the body of another case.
            EXPECT_NE(GraphAt(read, 2.0), 6.0) << c.what;
        }
        // A function without "start" and "end" spans 0 to 0.
        EXPECT_EQ(GraphsOf(read)[0]->GetDomainStart(), HBReal(0.0)) << c.what;
        EXPECT_EQ(GraphsOf(read)[0]->GetDomainEnd(), HBReal(0.0)) << c.what;
    }
}

TEST_F(FunctionElements, ComponentsGiveTheBodysVariablesTheirValuesTheLaterOfTwoWinning) {
    const std::string body = Scalar("h", "<apply><plus/><apply><times/><ci>a</ci><ci>X</ci></apply><ci>b</ci></apply>");
    const struct {
        const char* what;
        std::string components;
        double at2;  // h(2) = a*2 + b
    } cases[] = {
        {"both", "<function_variable_component name=\"a\" value=\"3\"/>"
                 "<function_variable_component name=\"b\" value=\"0.5\"/>",
         6.5},
        {"the later a", "<function_variable_component name=\"a\" value=\"3\"/>"
                        "<function_variable_component name=\"b\" value=\"1\"/>"
                        "<function_variable_component name=\"a\" value=\"5\"/>",
         11.0},
        {"an unused name and an invalid value",
         "<function_variable_component name=\"zz\" value=\"9\"/>"
         "<function_variable_component name=\"a\" value=\"2\"/>"
         "<function_variable_component name=\"b\" value=\"oops\"/>",
         4.0},
    };
    for (const auto& c : cases) {
        const std::string text = DocumentText("<variables><function_variable Name=\"h\">" +
                                              Scalar("x0", "<ci>X</ci>") + body + c.components +
                                              "</function_variable></variables>");
        ktDoc read;
        ktDocFileIO io;
        ASSERT_TRUE(Load(read, text, io)) << c.what;
        EXPECT_NEAR(FunctionAt(read, L"h", 2.0), c.at2, 1e-9) << c.what;
    }
    // Components outside a function variable change nothing, and a function variable
    // without a body is passed over.
    ktDoc stray;
    ktDocFileIO io;
    ASSERT_TRUE(Load(stray,
                     DocumentText("<variables><function_variable_component name=\"a\" value=\"7\"/>"
                                  "<function_variable Name=\"k\">" + Scalar("x0", "<ci>X</ci>") +
                                  "</function_variable></variables>"),
                     io));
    EXPECT_EQ(stray.GetFunctions().GetFunctions().count(L"k"), 0u);
}

TEST_F(FunctionElements, AClipboardCopyCarriesItsFunctionsAndAPasteKeepsTheTargetsOwn) {
    ktDoc source;
    Define(source, L"f", L"x^2");
    Define(source, L"unused", L"7*x");
    ASSERT_FALSE(AddGraph(source, L"f(t)+1").expired());
    const std::vector<unsigned char> bytes = Copy(source);
    // Collecting what the copy uses leaves the user's selection as it was.
    EXPECT_EQ(source.GetSelectionCount(), 1);
    const std::string copied = document_text::Narrow(bytes);
    const std::size_t section = copied.find("<function_variables>");
    ASSERT_NE(section, std::string::npos) << copied;
    EXPECT_NE(copied.find("function variables"), std::string::npos) << "its banner";
    EXPECT_NE(copied.find("<function_variable Name=\"f\">", section), std::string::npos) << copied;
    EXPECT_EQ(copied.find("Name=\"unused\""), std::string::npos) << "only the functions the copy applies";

    // Into a document without f: the graph and f come along.
    ktDoc empty;
    ktDocFileIO io;
    ASSERT_TRUE(io.PasteData(empty, bytes.data(), bytes.size(), true));
    EXPECT_NEAR(FunctionAt(empty, L"f", 3.0), 9.0, 1e-9);
    EXPECT_NEAR(GraphAt(empty, 3.0), 10.0, 1e-9);

    // Into a document with its own f and a figure: its f stays, and so does its graph.
    ktDoc target;
    Define(target, L"f", L"2*x");
    ASSERT_FALSE(AddGraph(target, L"f(t)").expired());
    ASSERT_TRUE(io.PasteData(target, bytes.data(), bytes.size(), true));
    EXPECT_NEAR(FunctionAt(target, L"f", 3.0), 6.0, 1e-9);
    target.Recompute(false);
    const auto graphs = GraphsOf(target);
    ASSERT_EQ(graphs.size(), 2u);
    for (const auto& graph : graphs) {
        const std::unique_ptr<Graph> numeric = graph->CreateGraph();
        ASSERT_TRUE(numeric);
        // The target's own graph 2t, the pasted one through the target's f: 2t + 1.
        const double at3 = numeric->Y(HBReal(3.0)).GetValue();
        EXPECT_TRUE(std::fabs(at3 - 6.0) < 1e-9 || std::fabs(at3 - 7.0) < 1e-9) << at3;
    }
}

}  // namespace test_function_elements
}  // namespace qb
