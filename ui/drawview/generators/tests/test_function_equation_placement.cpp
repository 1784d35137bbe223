// The equation of a function graph placed by its generator: the label hangs from the curve
// point nearest to where the user picked the curve and sits at the picked point; other
// equations keep the default placement.

#include <gtest/gtest.h>

#include <wx/app.h>

#include <cmath>
#include <memory>

#include "doc/file/doc_file_io.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/values/equation.h"
#include "doc/items/values/function_equation_measure.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/generators/measure_generators.h"

namespace qb {
namespace test_function_equation_placement {

class FunctionEquationPlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        document.SetDocIO(std::make_shared<ktDocFileIO>());
        view.SetDocument(&document);
    }
    void TearDown() override {
        EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
        while (wxAppConsole::GetInstance()->HasPendingEvents()) wxAppConsole::GetInstance()->ProcessPendingEvents();
        view.SetDocument(nullptr);
        DestroyDefaultDisplayProperties();
    }
    // The graph of y = x^2 on [-2, 2], picked at `anchor`, with its implicit equation.
    ktItemWeakRef GraphEquationPickedAt(double x, double y) {
        ktDoc::FunctionDefinition definition;
        EXPECT_TRUE(ktDoc::ParseVariableName(wxS("x"), definition.variable));
        EXPECT_TRUE(ktDoc::ParseExpression(wxS("x^2"), definition.first, 0));
        definition.start = HBReal(-2.0);
        definition.end = HBReal(2.0);
        const ktItemWeakRef graph = document.AddFunction(definition);
        graph.lock()->SetAnchorPoint(s_point(HBReal(x), HBReal(y)));
        return document.AddEquationMeasure(graph, ktEquation::kImplicitForm, 0, nullptr, nullptr, 1, false);
    }

    results_test_support::ResultsEnvironment environment;
    ktDoc document;
    ktDrawView view;
};

TEST_F(FunctionEquationPlacementTest, TheLabelHangsFromTheNearestCurvePointAndSitsWherePicked) {
    // A graph's curve point for a picked point lies straight below or above it: its
    // parameter is the picked abscissa.
    struct Case {
        double x, y;
        double parameter;
    };
    for (const Case& c : {Case{1.0, 1.0, 1.0}, Case{0.0, 2.0, 0.0}, Case{-1.5, 0.5, -1.5}}) {
        SCOPED_TRACE(c.y);
        const ktItemLock<ktFunctionEquationMeasure> measure(GraphEquationPickedAt(c.x, c.y));
        ASSERT_TRUE(measure);
        ktDrawView::EquationMeasureGenerator(1, 0).Place(&view, measure.GetReference());
        const ktFunctionEquationMeasureAttachment* attachment = measure->GetFunctionAttachment();
        EXPECT_NEAR(attachment->GetParameter().GetValue(), c.parameter, 1e-9);
        const s_point position = measure->GetAttachedPosition(false);
        EXPECT_NEAR(position.x.GetValue(), c.x, 1e-9);
        EXPECT_NEAR(position.y.GetValue(), c.y, 1e-9);
    }
}

TEST_F(FunctionEquationPlacementTest, AnEquationOfACircleKeepsTheDefaultPlacement) {
    const ktItemWeakRef centre = document.AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0));
    const ktItemWeakRef circle =
        document.AddCircle(centre, document.AddPoint(s_point(HBReal(2.0), HBReal(0.0)), HBReal(0.0)));
    circle.lock()->SetAnchorPoint(s_point(HBReal(0.0), HBReal(2.0)));
    const ktItemWeakRef measure =
        document.AddEquationMeasure(circle, ktEquation::kImplicitForm, 0, nullptr, nullptr, 1, false);
    ASSERT_FALSE(measure.expired());
    ktDrawView::EquationMeasureGenerator(1, 0).Place(&view, measure);
    const s_point position = ktItemLock<ktEquationMeasure>(measure)->GetAttachedPosition(false);
    EXPECT_NEAR(position.x.GetValue(), 0.0, 1e-9);
    EXPECT_NEAR(position.y.GetValue(), 2.0, 1e-9);
}

}  // namespace test_function_equation_placement
}  // namespace qb
