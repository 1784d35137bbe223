// Tangencies and tangents in a real document with the real engine and the real file
// format: each add is one step that undo and redo take back and bring again (compared as
// document text, read back on every comparison), and the "tangency" elements come back
// from a saved file with their related items and point of tangency.

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "doc/file/doc_file_io.h"
#include "doc/file/item_element_handlers.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/items/circle.h"
#include "doc/items/curves/function.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/items/tangency.h"
#include "doc/model/doc.h"
#include "doc/model/results/background_evaluate_cancel.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/graph/graph_type_codes.h"

namespace qb {
namespace test_tangency_files {

template <typename Kind>
std::vector<std::shared_ptr<Kind>> TangencyFileItemsOf(const ktDoc& document) {
    std::vector<std::shared_ptr<Kind>> found;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
        if (auto kind = std::dynamic_pointer_cast<Kind>(item)) found.push_back(kind);
    return found;
}

class TangencyFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallDocumentFileFormat();
        ktBackgroundEvaluateCancel::Install();
        document.SetDocIO(std::make_shared<ktDocFileIO>());
    }

    // The document's text as a reading of it writes it again.
    std::string Text() {
        document.Recompute(false);
        std::vector<unsigned char> bytes;
        ktDocFileIO io;
        EXPECT_TRUE(io.WriteSnapshot(document, bytes));
        ktDoc reading;
        EXPECT_TRUE(io.LoadSnapshot(reading, bytes.data(), bytes.size()));
        return document_text::WithReferencesNumbered(document_text::SnapshotText(reading));
    }
    std::size_t Entries() { return document.GetCommandProcessor()->GetCount(); }

    // The action changes the document text in one undo entry named `name`; undo gives the
    // text before back, redo the text after.
    void Step(const wxString& name, const std::function<void()>& action) {
        document_text::ExpectOneUndoableStep(
            document, [this] { return Text(); }, name, action, [&](const std::string& after) {
                EXPECT_NE(after.find("<tangency "), std::string::npos) << name;
            });
    }

    ktItemWeakRef PointNamed(const std::wstring& name) {
        for (const auto& point : TangencyFileItemsOf<ktPoint>(document))
            if (point->GetEngineObject().GetNameText() == name) return point;
        return {};
    }
    ktItemWeakRef CircleAbout(const std::wstring& centre) {
        for (const auto& circle : TangencyFileItemsOf<ktCircle>(document))
            if (circle->GetCenterObject() == document.GetEngineObject(PointNamed(centre)).get()) return circle;
        return {};
    }
    ktItemWeakRef LineY3() {
        const auto lines = TangencyFileItemsOf<ktLineInfinite>(document);
        return lines.empty() ? ktItemWeakRef() : ktItemWeakRef(lines.front());
    }
    ktItemWeakRef Graph() {
        const auto graphs = TangencyFileItemsOf<ktFunction>(document);
        return graphs.empty() ? ktItemWeakRef() : ktItemWeakRef(graphs.front());
    }

    // A (0, 0), B (2, 0), C (10, 0), D (11, 0), E (10, 5), F (2, 1) on the graph; circles about A through
    // B and about C through D; the line y = 3; the graph of y = x^2 / 4 with its equation.
    void DrawFigure() {
        ktDoc::CommandScope step(&document, wxS("Draw"));
        step.SetDiscard(false);
        for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {2, 0}, {10, 0}, {11, 0}, {10, 5}, {2, 1}})
            document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0));
        document.AddCircle(PointNamed(L"A"), PointNamed(L"B"));
        document.AddCircle(PointNamed(L"C"), PointNamed(L"D"));
        document.AddLineInfinite(s_line(HBReal(0.0), HBReal(1.0), HBReal(-3.0)), {});
        ktDoc::FunctionDefinition definition;
        definition.variable = SymScalar(std::wstring(L"x"), HBReal(0.0));
        definition.first = definition.variable * definition.variable * SymScalar(HBReal(0.25));
        const ktItemWeakRef graph = document.AddFunction(definition);
        ktValuePtr equation{SymExpression(definition.first)};
        document.AddFunctionEquationConstraint(graph, equation, ktFunction::kCartesianKind);
        document.AddIncidence(PointNamed(L"F"), graph);
    }

    results_test_support::ResultsEnvironment environment;
    ktDoc document;
};

TEST_F(TangencyFiles, TangenciesAreOneStepEachAndComeBackFromAFile) {
    DrawFigure();
    Step(wxS("Add Tangency"), [&] { ASSERT_FALSE(document.AddTangency(LineY3(), CircleAbout(L"A"), {}).expired()); });
    Step(wxS("Add Tangent to Curve"),
         [&] { ASSERT_FALSE(document.AddTangentToCurve(CircleAbout(L"C"), PointNamed(L"E")).expired()); });
    Step(wxS("Add Tangent to Curve"),
         [&] { ASSERT_FALSE(document.AddTangentToCurve(Graph(), PointNamed(L"F")).expired()); });

    // Saved and opened again: the three tangencies relate the same kinds of objects, and
    // the tangent of the graph keeps F as its point of tangency.
    std::vector<unsigned char> bytes;
    ktDocFileIO io;
    ASSERT_TRUE(io.WriteSnapshot(document, bytes));
    ktDoc opened;
    ASSERT_TRUE(io.LoadSnapshot(opened, bytes.data(), bytes.size()));
    opened.Recompute(false);
    const auto tangencies = TangencyFileItemsOf<ktTangency>(opened);
    ASSERT_EQ(tangencies.size(), 3u);
    int curveTangents = 0;
    for (const auto& tangency : tangencies) {
        ASSERT_TRUE(tangency->GetTangencyObject());
        EXPECT_TRUE(tangency->GetFirstObject());
        EXPECT_TRUE(tangency->GetSecondObject());
        if (tangency->GetEngineObject()->type_code() != gtype::kCurveTangent) continue;
        ++curveTangents;
        const HBGObject point = tangency->GetTangentPointObject();
        ASSERT_TRUE(point);
        EXPECT_EQ(point.GetNameText(), L"F");
    }
    EXPECT_EQ(curveTangents, 1);
    EXPECT_FALSE(opened.GetFailureReport());
}

TEST_F(TangencyFiles, ATangencyWhosePointIsUnknownIsStillAdded) {
    DrawFigure();
    ASSERT_FALSE(document.AddTangentToCurve(Graph(), PointNamed(L"F")).expired());
    std::vector<unsigned char> bytes;
    ktDocFileIO io;
    ASSERT_TRUE(io.WriteSnapshot(document, bytes));
    // The point of the tangency names an id no element registered.
    static const std::regex point(R"re((<tangency [^>]*point=")\d+")re");
    const std::string text = document_text::Narrow(bytes);
    std::smatch found;
    ASSERT_TRUE(std::regex_search(text, found, point));
    const std::string edited = found.prefix().str() + found[1].str() + "12345\"" + found.suffix().str();
    std::vector<unsigned char> wide;
    for (const char c : edited) {
        wide.push_back(static_cast<unsigned char>(c));
        wide.push_back(0);
    }
    ktDoc opened;
    ASSERT_TRUE(io.LoadSnapshot(opened, wide.data(), wide.size()));
    const auto tangencies = TangencyFileItemsOf<ktTangency>(opened);
    ASSERT_EQ(tangencies.size(), 1u);
    // Without its point, the tangency of a curve touches it at a new point.
    EXPECT_TRUE(tangencies[0]->GetTangentPointObject());
    EXPECT_TRUE(tangencies[0]->GetExtraItem().expired());
}

}  // namespace test_tangency_files
}  // namespace qb
