// The interactive export of a figure: the applet model filled from a real document (its
// drawn items, the inputs and outputs its applet settings show) and the texts the engine
// writes from it.

#include "doc/edit/tests/main_road_test_support.h"
#include "doc/model/applet_generator_visitor.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/codegen/applet_model.h"

#include <gtest/gtest.h>

#include <string>

namespace qb {
namespace test_applet_code {

class AppletCode : public ::testing::Test {
  protected:
    results_test_support::ResultsEnvironment environment;

    void SetUp() override { document.SetDocIO(std::make_shared<main_road_test::MainRoadFormat>()); }
    void TearDown() override { DestroyDefaultDisplayProperties(); }

    ktItemWeakRef Point(double x, double y) { return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); }
    static ktExportEntry Entry(const wchar_t* name, int uiType, bool shown) {
        ktExportEntry entry;
        entry.name = name;
        entry.label = wxString(name) + wxS(" here");
        entry.uiType = uiType;
        entry.shown = shown;
        return entry;
    }
    // The variable's slider range in the document and its value in the engine.
    void SetVariable(const wchar_t* name, double value, double minimum, double maximum) {
        ktVariableContainer& variables = document.GetVariables();
        variables.Refresh();
        ktVariable& variable = variables.FindVariable(name);
        ASSERT_EQ(variable.GetName(), name);
        variable.SetValue(SymScalar(HBReal(value)));
        ASSERT_TRUE(variables.ApplyVariable(name));
        variables.FindVariable(name).SetMinimum(HBReal(minimum));
        variables.FindVariable(name).SetMaximum(HBReal(maximum));
    }

    ktDoc document;
};

TEST_F(AppletCode, ADocumentWithoutAnEngineGivesNoText) {
    ktDoc empty;
    EXPECT_TRUE(empty.GetAppletCode(0).empty());
    EXPECT_TRUE(empty.GetAppletCode(1).empty());
    EXPECT_FALSE(empty.HasEngine());
}

// Two labelled points, their segment and a circle through them, one length held by a
// variable shown as a slider, and a measured length shown as a text field: the model holds
// the drawn geometry and the chosen controls, and both texts are written from it.
TEST_F(AppletCode, TheFigureAndTheChosenControlsReachTheApplet) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 0);
    ASSERT_FALSE(document.AddLineSegment(a, b).expired());
    ASSERT_FALSE(document.AddCircle(a, b).expired());
    ASSERT_FALSE(document.AddDistanceConstraint(a, b, ktValuePtr(std::wstring(L"len"))).expired());
    ktResultOptions options;
    options.name = HBName(L"m");
    options.KeepRequestedName = true;
    const ktItemWeakRef c = Point(0, 4);
    ASSERT_FALSE(document.AddDistanceMeasure(a, c, 1, nullptr, &options, false).expired());
    document.Recompute(false);
    SetVariable(L"len", 3.0, 1.0, 5.0);

    ktAppletSettings settings;
    settings.SetName(wxS("Figure"));
    settings.pixelSize = HBReal(0.1);
    settings.StoreInput(Entry(L"len", 1, true));
    settings.StoreOutput(Entry(L"m", 0, true));
    document.SetAppletSettings(settings);

    ktAppletGeneratorVisitor generator(&document, settings, ktAppletGeneratorVisitor::kJavaApplet);
    generator.Generate();
    const GeometryAppletModel* model = generator.GetModel();
    ASSERT_NE(model, nullptr);
    // Three labelled points, the segment and the circle.
    EXPECT_EQ(model->Geometry().Count(), 5);
    ASSERT_EQ(model->Inputs().Count(), 1);
    EXPECT_EQ(model->Inputs().At(0).Caption(), L"len here");
    ASSERT_EQ(model->Outputs().Count(), 1);
    EXPECT_EQ(model->Outputs().At(0).Caption(), L"m here");

    const wxString java = document.GetAppletCode(ktAppletGeneratorVisitor::kJavaApplet);
    const wxString mathematica = document.GetAppletCode(ktAppletGeneratorVisitor::kMathematica);
    EXPECT_NE(java.Find(wxS("Figure")), wxNOT_FOUND);
    EXPECT_FALSE(mathematica.empty());
    EXPECT_NE(java, mathematica);
    EXPECT_TRUE(document.GetAppletCode(7).empty());
}

// A slider's range takes in the variable's present value; an input or output that is not
// shown, or that is not a slider or text box, gets no control.
TEST_F(AppletCode, SliderRangesAndHiddenEntries) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 0);
    ASSERT_FALSE(document.AddDistanceConstraint(a, b, ktValuePtr(std::wstring(L"w"))).expired());
    document.Recompute(false);
    const struct {
        const char* name;
        double value;
        double minimum;
        double maximum;
        int uiType;
        bool shown;
        int controls;
        double lo;
        double hi;
    } cases[] = {
        {"empty range, 4", 4, 0, 0, 1, true, 1, 0, 6},
        {"empty range, 0", 0, 0, 0, 1, true, 1, 0, 1},
        {"range holds the value", 3, 1, 5, 1, true, 1, 1, 5},
        {"text box", 3, 1, 5, 2, true, 1, 0, 0},
        {"not shown", 3, 1, 5, 1, false, 0, 0, 0},
        {"hidden input of an old document", 3, 1, 5, 0, true, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetVariable(L"w", c.value, c.minimum, c.maximum);
        ktAppletSettings settings;
        settings.StoreInput(Entry(L"w", c.uiType, c.shown));
        ktAppletGeneratorVisitor generator(&document, settings, ktAppletGeneratorVisitor::kMathematica);
        generator.Generate();
        ASSERT_NE(generator.GetModel(), nullptr);
        ASSERT_EQ(generator.GetModel()->Inputs().Count(), c.controls);
        if (c.controls == 0 || c.uiType != 1) continue;
        const auto* slider = dynamic_cast<const SliderInputUIElement*>(&generator.GetModel()->Inputs().At(0));
        ASSERT_NE(slider, nullptr);
        EXPECT_DOUBLE_EQ(slider->Minimum().GetValue(), c.lo);
        EXPECT_DOUBLE_EQ(slider->Maximum().GetValue(), c.hi);
    }
}

}  // namespace test_applet_code
}  // namespace qb
