// What a copy of the selection takes along of the items that define others: the equation
// that defines a copied function graph, and a midpoint relation only with all its points.

#include <gtest/gtest.h>

#include <vector>

#include "doc/file/doc_file_io.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/values/equation_constraint.h"
#include "doc/items/curves/function.h"
#include "doc/items/values/midpoint_constraint.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/expr/sym_expression.h"

namespace qb {
namespace test_selection_copy_rules {

template <typename Kind>
std::size_t CopyRuleCount(const ktDoc& document) {
    std::size_t count = 0;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
        if (dynamic_cast<Kind*>(item.get()) != nullptr) ++count;
    return count;
}

class SelectionCopyRulesTest : public ::testing::Test {
  protected:
    void SetUp() override { InstallDocumentFileFormat(); }
    void TearDown() override {
        EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
        DestroyDefaultDisplayProperties();
    }
    // Copies the items selected alone and pastes them into a new document.
    void CopyInto(ktDoc& target, const ktItemWeakList& selected) {
        source.DeselectAll();
        source.SelectItems(selected, true, true);
        std::vector<unsigned char> bytes;
        ktDocFileIO io;
        ASSERT_TRUE(io.WriteClipboardData(source, bytes));
        ASSERT_TRUE(io.PasteData(target, bytes.data(), bytes.size(), true));
    }
    ktItemWeakRef Point(double x, double y) { return source.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); }

    results_test_support::ResultsEnvironment environment;
    ktDoc source;
};

TEST_F(SelectionCopyRulesTest, ACopiedGraphTakesTheEquationThatDefinesIt) {
    ktDoc::FunctionDefinition definition;
    ASSERT_TRUE(ktDoc::ParseVariableName(wxS("x"), definition.variable));
    ASSERT_TRUE(ktDoc::ParseExpression(wxS("x^2"), definition.first, 0));
    const ktItemWeakRef graph = source.AddFunction(definition);
    ktValuePtr equation(SymExpression(definition.first));
    const ktItemWeakRef defining = source.AddFunctionEquationConstraint(graph, equation, 0);
    ASSERT_FALSE(defining.expired());
    const ktItemWeakRef other = Point(3, 3);
    struct Case {
        const char* selection;
        ktItemWeakList items;
        std::size_t graphs, equations;
    };
    const Case cases[] = {
        {"the graph", {graph}, 1, 1},
        {"the graph and its equation", {graph, defining}, 1, 1},
        {"something else", {other}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        ktDoc target;
        CopyInto(target, c.items);
        EXPECT_EQ(CopyRuleCount<ktFunction>(target), c.graphs);
        EXPECT_EQ(CopyRuleCount<ktFunctionEquationConstraint>(target), c.equations);
    }
}

TEST_F(SelectionCopyRulesTest, AMidpointRelationGoesAlongOnlyWithAllThreePoints) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(4, 0);
    const ktItemWeakRef c = Point(2, 1);
    const ktItemWeakRef midpoint = source.AddMidpointConstraint(a, b, c);
    ASSERT_FALSE(midpoint.expired());
    struct Case {
        const char* selection;
        ktItemWeakList items;
        std::size_t points, midpoints;
    };
    const Case cases[] = {
        {"all three points", {a, b, c}, 3, 1},
        {"two points and the relation", {a, b, midpoint}, 2, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.selection);
        ktDoc target;
        CopyInto(target, row.items);
        EXPECT_EQ(CopyRuleCount<ktPoint>(target), row.points);
        EXPECT_EQ(CopyRuleCount<ktMidpointConstraint>(target), row.midpoints);
    }
}

}  // namespace test_selection_copy_rules
}  // namespace qb
