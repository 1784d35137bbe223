// A generated applet runs: the Java source of a figure with every kind of export is
// compiled by the JDK together with our support sources, and a small driver makes the
// canvas class headless (the applet class needs a display; the canvas does not), sets
// new values of the free variables, recomputes, and prints every computed field and
// the locus samples. Each must equal the engine's value of its expression at the same
// values to 1e-9 relative. Skipped when no JDK is installed.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/codegen/applet_writer.h"
#include "engine/codegen/tests/applet_test_support.h"
#include "engine/codegen/tests/process_test_support.h"

namespace qb {
namespace test_applet_java_runs {

using namespace applet_test;
using namespace process_test;

void ExpectClose(double actual, double expected, const std::wstring& what) {
    EXPECT_NEAR(actual, expected, 1e-9 * std::max(1.0, std::fabs(expected))) << Utf8(what);
}

TEST(AppletJava, GeneratedAppletCompilesAndReproducesTheEngineValues) {
    QB_REQUIRE_TOOL("javac", "a JDK");
    QB_REQUIRE_TOOL("java", "a JDK");
    ScratchDirectory dir;
    ASSERT_TRUE(dir.Ok());

    ExportFigure figure;
    AppletWriter writer(*figure.model, L"Demo");
    std::wstring java;
    ASSERT_TRUE(writer.WriteJavaApplet(java));
    const std::filesystem::path support(QB_JAVA_SUPPORT_DIR);
    WriteFile(dir / "Demo.java",
              Utf8(java) + ReadFile(support / "Utility.j") + ReadFile(support / "RealCanv.j"));

    const std::vector<SymScalar> free = ListElements(writer.FreeVariables());
    const std::vector<SymScalar> computed = ListElements(writer.ComputedExpressions());
    // New values of ax, ay, bx, by, s, t, θ, then k (only an output uses it) and u
    // (only a control uses it).
    const std::vector<double> values = {-0.75, 2.5, 3.25, -1.5, 1.75, 6.5, 0.3, 2.5, 4.0};
    ASSERT_EQ(JavaNames(writer.FreeVariables()), L"ax ay bx by s t theta k u ");

    std::wstring driver =
        L"public class Driver {\n"
        L"  public static void main(String[] args) {\n"
        L"    DemoCanvas c = new DemoCanvas();\n";
    for (const SymScalar& e : computed)
        driver += L"    System.out.println(\"QB \" + c." + e->ToJava() + L");\n";
    for (size_t i = 0; i < free.size(); ++i) {
        driver += L"    c." + free[i]->ToJava() + L" = " + std::to_wstring(values[i]) + L";\n";
    }
    driver += L"    c.ComputeGeometry();\n";
    for (const SymScalar& e : computed)
        driver += L"    System.out.println(\"QB \" + c." + e->ToJava() + L");\n";
    driver +=
        L"    for (int i = 0; i < 50; i++)\n"
        L"      System.out.println(\"QB \" + c.JGOB9X[i] + \" QB \" + c.JGOB9Y[i]);\n"
        L"    c.handles = new DraggableHandleList();\n"
        L"    c.ResetBounds();\n"
        L"    System.out.println(\"QB \" + c.worldXMin + \" QB \" + c.worldXMax);\n"
        L"  }\n"
        L"}\n";
    WriteFile(dir / "Driver.java", Utf8(driver));

    const std::string path = dir.Path().string();
    const std::string compile = "cd '" + path +
                                "' && javac -encoding UTF-8 -nowarn Demo.java Driver.java "
                                ">javac.log 2>&1 && echo QB 1";
    ASSERT_EQ(MarkedNumbers(RunCommand(compile)).size(), 1u)
        << ReadFile(dir / "javac.log") << Utf8(java);
    const std::vector<double> printed =
        MarkedNumbers(RunCommand("cd '" + path + "' && java -Djava.awt.headless=true Driver"));
    ASSERT_EQ(printed.size(), 2 * computed.size() + 100 + 2);

    // The fields as declared: the figure's present values.
    size_t k = 0;
    for (const SymScalar& e : computed)
        ExpectClose(printed[k++], e.Value().GetValue(), e->ToJava());
    // Recomputed at the new values.
    std::vector<HBReal> at;
    for (double v : values) at.emplace_back(v);
    for (const SymScalar& e : computed) {
        ExpectClose(printed[k++], e.EvaluateAtMany(free, at).GetValue(), e->ToJava());
    }
    // The locus: the traced midpoint at θ = 6 i / 49, the parameter restored afterwards.
    for (int i = 0; i < 50; ++i) {
        at[6] = HBReal(6.0 * i / 49.0);
        ExpectClose(printed[k++], figure.tracedX.EvaluateAtMany(free, at).GetValue(), L"locus x");
        ExpectClose(printed[k++], figure.tracedY.EvaluateAtMany(free, at).GetValue(), L"locus y");
    }
    // The bounds hold every drawn object, the circle included, with slack.
    const double radius = std::hypot(3.25 - -0.75, -1.5 - 2.5);
    EXPECT_LT(printed[k], -0.75 - radius);
    EXPECT_GT(printed[k + 1], -0.75 + radius);
}

}  // namespace test_applet_java_runs
}  // namespace qb
