// The applet writer: the whole Java source and the whole Mathematica module of a small
// model byte for byte, the preparation's lists (free variables, computed expressions,
// outputs that are variables or already computed), the edge cases of both texts, and a
// bracket check of the Mathematica module of a figure with every kind of export.

#include <gtest/gtest.h>

#include <string>

#include "engine/codegen/applet_writer.h"
#include "engine/codegen/tests/applet_test_support.h"

namespace qb {
namespace test_applet_writer {

using namespace applet_test;
using namespace codegen_test;

// The points A (dragged, captioned) and B = (bx, by), the segment AB, a slider on by
// and the output len = bx - ax.
class SmallModel : public ::testing::Test {
  protected:
    // A is added with its caption before the segment, which then finds it and lists only B as new.
    // This gives A the number 0, B the number 1 and the segment the number 2. The controls come
    // afterwards, so the drag handle and the slider refer to variables that the points already
    // use.
    void SetUp() override {
        const gobject& a = graph.Point(ax, ay);
        model->AddPoint(a, L"A");
        model->AddSegment(graph.Segment(a, graph.Point(bx, by)));
        model->AddDragHandle(ax, ay);
        model->AddSlider(by, HBReal(0.0), HBReal(4.0), L"b");
        // The output has a name of its own, len, and a different caption, so the texts below show
        // where each of the two is used: the name in identifiers, the caption in the label.
        model->AddTextOutput(Named(L"len", Minus(bx, ax)), L"length");
    }

    // Members are initialised in the order of declaration, and the order matters here: graph has
    // to be built before model, whose initialiser takes it. On destruction the model goes first.
    SymScalar ax = Var(L"ax", 1), ay = Var(L"ay", 2), bx = Var(L"bx", 4), by = Var(L"by", 2);
    FakeGraph graph;
    std::unique_ptr<GeometryAppletModel> model = CreateAppletModel(graph);
};

TEST_F(SmallModel, JavaApplet) {
    // The parts depend on each other by name. The canvas declares the free variables ax, ay, bx
    // and by, then the computed values with their starting numbers, such as len = 4 - 1 = 3. The
    // controls are built from these fields, UpdateInputs writes the inputs back, GeometryRecalc
    // computes the values in list order, and UpdateOutputs reads the result. The layout has 2
    // rows, for the slider and the label, because the handle takes none. The slider's range of 4
    // gives the step 4 / 40 = 0.1.
    EXPECT_EQ(
        GenerateJavaApplet(*model, L"Small"),
        L"import java.applet.*;\r\n"
        L"import java.awt.*;\r\n"
        L"import java.util.*;\r\n"
        L" \r\n"
        L"public class Small extends Applet implements Runnable\r\n"
        L"{\r\n"
        L"DraggableHandleList UIhandles;\r\n"
        L"private Thread runner;\r\n"
        L"int direction = 1;\r\n"
        L"Button animbutton;\r\n"
        L"public void start()\r\n"
        L"{\r\n"
        L"}\r\n"
        L" \r\n"
        L"public void stop()\r\n"
        L"{\r\n"
        L"if (runner != null && runner.isAlive()) runner.stop();\r\n"
        L"runner = null;\r\n"
        L"}\r\n"
        L" \r\n"
        L"public void run()\r\n"
        L"{\r\n"
        L"while (runner != null)\r\n"
        L"{\r\n"
        L"DoIncrement();\r\n"
        L"UICanvas.repaint();\r\n"
        L"try { Thread.sleep(200);} catch(InterruptedException e) {}\r\n"
        L"}\r\n"
        L"}\r\n"
        L" \r\n"
        L"public boolean mouseDown(Event evt, int x, int y)\r\n"
        L"{\r\n"
        L"if (UIhandles.OnMouseDown(x,y)) UICanvas.repaint();\r\n"
        L"return true;\r\n"
        L"}\r\n"
        L" \r\n"
        L"public boolean mouseUp(Event evt, int x, int y)\r\n"
        L"{\r\n"
        L"if (UIhandles.OnMouseUp(x,y)) UICanvas.repaint();\r\n"
        L"return true;\r\n"
        L"}\r\n"
        L" \r\n"
        L"public boolean mouseDrag(Event evt, int x, int y)\r\n"
        L"{\r\n"
        L"if (UIhandles.OnMouseDrag(x,y)) \r\n"
        L"{\r\n"
        L"UpdateInputs();\r\n"
        L"UICanvas.ComputeGeometry();\r\n"
        L"UICanvas.repaint();\r\n"
        L"UpdateOutputs();\r\n"
        L"}\r\n"
        L"return true;\r\n"
        L"}\r\n"
        L" \r\n"
        L"DraggableHandle UIax;\r\n"
        L"AnimateScrollbar UIby;\r\n"
        L"RealLabel UIOUTlen;\r\n"
        L"SmallCanvas  UICanvas;\r\n"
        L"Panel UIPanel;\r\n"
        L"public void init()\r\n"
        L"{\r\n"
        L"resize( 400 , 400 );\r\n"
        L"UICanvas = new SmallCanvas();\r\n"
        L"UIhandles = new DraggableHandleList();\r\n"
        L"UICanvas.handles = UIhandles;\r\n"
        L"setLayout(new BorderLayout()); \r\n"
        L"add(\"Center\",UICanvas);\r\n"
        L"UIPanel = new Panel();\r\n"
        L"UIPanel.setLayout(new GridLayout( 2 , 2));\r\n"
        L"UIax = new DraggableHandle( UICanvas,UICanvas.ax,UICanvas.ay );\r\n"
        L"UIhandles.AddHandle(UIax);\r\n"
        L"UIby = new AnimateScrollbar( Scrollbar.HORIZONTAL,0,4,UICanvas.by );\r\n"
        L"UIPanel.add(new Label( \"b\"));\r\n"
        L"UIPanel.add(UIby);\r\n"
        L"animbutton = UIby.GetButton();\r\n"
        L"UIOUTlen = new RealLabel( UICanvas.len );\r\n"
        L"UIPanel.add(new Label( \"length\"));\r\n"
        L"UIPanel.add(UIOUTlen);\r\n"
        L"add(\"South\",UIPanel);\r\n"
        L"DoUpdate();\r\n"
        L"}\r\n"
        L"public boolean action(Event evt, Object arg)\r\n"
        L"{\r\n"
        L"if (arg.equals(\"Go\"))\r\n"
        L"{\r\n"
        L"if (runner == null)\r\n"
        L"{\r\n"
        L"runner = new Thread(this);\r\n"
        L"runner.start();\r\n"
        L"}\r\n"
        L"animbutton.setLabel(\"Stop\");\r\n"
        L"}\r\n"
        L"else if (arg.equals(\"Stop\"))\r\n"
        L"{\r\n"
        L"if (runner != null && runner.isAlive()) runner.stop();\r\n"
        L"runner = null;\r\n"
        L"animbutton.setLabel(\"Go\");\r\n"
        L"}\r\n"
        L"DoUpdate();\r\n"
        L"return true;\r\n"
        L"}\r\n"
        L" \r\n"
        L"public boolean handleEvent(Event evt)\r\n"
        L"{\r\n"
        L"if (evt.id == Event.WINDOW_DESTROY) System.exit(0);\r\n"
        L"else if (evt.id == Event.SCROLL_ABSOLUTE\r\n"
        L"|| evt.id == Event.SCROLL_LINE_DOWN\r\n"
        L"|| evt.id == Event.SCROLL_LINE_UP\r\n"
        L"|| evt.id == Event.SCROLL_PAGE_DOWN\r\n"
        L"|| evt.id == Event.SCROLL_PAGE_UP)\r\n"
        L"{\r\n"
        L"DoUpdate();\r\n"
        L"return true;\r\n"
        L"}\r\n"
        L"return super.handleEvent(evt);\r\n"
        L"}\r\n"
        L" \r\n"
        L"void DoUpdate()\r\n"
        L"{\r\n"
        L"UpdateInputs();\r\n"
        L"UICanvas.ComputeGeometry();\r\n"
        L"UICanvas.ResetBounds();\r\n"
        L"UICanvas.repaint();\r\n"
        L"UpdateOutputs();\r\n"
        L"}\r\n"
        L" \r\n"
        L"void DoIncrement()\r\n"
        L"{\r\n"
        L"UICanvas.by += direction *0.1;\r\n"
        L"if (UICanvas.by > 3.9 ) direction = -1;\r\n"
        L"if (UICanvas.by < 0.1 ) direction = 1;\r\n"
        L"UICanvas.ComputeGeometry();\r\n"
        L"UICanvas.repaint();\r\n"
        L"}\r\n"
        L" \r\n"
        L"public void UpdateInputs()\r\n"
        L"{\r\n"
        L"UICanvas.ax = UIax.GetXValue();\r\n"
        L"UICanvas.ay = UIax.GetYValue();\r\n"
        L"UICanvas.by = UIby.GetValue();\r\n"
        L"}\r\n"
        L"public void UpdateOutputs()\r\n"
        L"{\r\n"
        L"UIOUTlen.SetValue(UICanvas.len);\r\n"
        L"}\r\n"
        L"}\r\n"
        L"  \r\n"
        L"class SmallCanvas extends RealCanvas\r\n"
        L"{\r\n"
        L" \tboolean bounds_computed = false; \r\n"
        L" \tpublic DraggableHandleList handles;\r\n"
        L"  \r\n"
        L"public double ax = 1;\r\n"
        L"public double ay = 2;\r\n"
        L"public double bx = 4;\r\n"
        L"public double by = 2;\r\n"
        L"  \r\n"
        L"public double JGOB0X = 1;\r\n"
        L"public double JGOB0Y = 2;\r\n"
        L"public double JGOB1X = 4;\r\n"
        L"public double JGOB1Y = 2;\r\n"
        L"public double len = 3;\r\n"
        L"  \r\n"
        L"public void paint(Graphics SmallGraphics)\r\n"
        L"{\r\n"
        L"if (!bounds_computed)\r\n"
        L"\t{\r\n"
        L"\t\tbounds_computed = true;\r\n"
        L"\t\tResetBounds();\r\n"
        L"\t}\r\n"
        L"SmallGraphics.setColor(new Color(0,0,0));\r\n"
        L"DrawString(SmallGraphics , JGOB0X , JGOB0Y , \"A\");\r\n"
        L"SmallGraphics.setColor(new Color(0,0,0));\r\n"
        L"DrawCircle(SmallGraphics , JGOB0X , JGOB0Y , 0.000000 , 1,1);\r\n"
        L"SmallGraphics.setColor(new Color(0,0,0));\r\n"
        L"DrawCircle(SmallGraphics , JGOB1X , JGOB1Y , 0.000000 , 1,1);\r\n"
        L"SmallGraphics.setColor(new Color(0,0,0));\r\n"
        L"DrawLine(SmallGraphics , JGOB0X , JGOB0Y , JGOB1X , JGOB1Y,1 );\r\n"
        L"handles.Draw(SmallGraphics);\r\n"
        L"}\r\n"
        L"  \r\n"
        L"public void ResetBounds()\r\n"
        L"{\r\n"
        L"int i;\r\n"
        L"DoubleBoundingBox SmallBB = new DoubleBoundingBox ();\r\n"
        L"SmallBB.Extend(JGOB0X , JGOB0Y);\r\n"
        L"SmallBB.Extend(JGOB1X , JGOB1Y);\r\n"
        L"SetSlackBounds(SmallBB.xmin , SmallBB.ymin , SmallBB.xmax , SmallBB.ymax , 0.075);\r\n"
        L"handles.OnMappingChanged();\r\n"
        L"}\r\n"
        L"void GeometryRecalc(\r\n"
        L"){\r\n"
        L"    JGOB0X = ax;\r\n"
        L"    JGOB0Y = ay;\r\n"
        L"    JGOB1X = bx;\r\n"
        L"    JGOB1Y = by;\r\n"
        L"    len = ((bx)-(ax));\r\n"
        L"}\r\n"
        L"void ComputeGeometry()\r\n"
        L"{\r\n"
        L"GeometryRecalc();\r\n"
        L"}\r\n"
        L"}\r\n"
        L"");
}

TEST_F(SmallModel, MathematicaModule) {
    // The module's list opens with the handle's pair, then has the free variables with their
    // values and the computed names without any. The assignments follow, and those from the handle
    // come last, which ties ax and ay to UIax in place of their starting numbers. The captioned
    // point writes its text alone here, whereas the Java applet draws both the text and a circle.
    // The closing brackets end, in turn, the primitives, Graphics, Show, Column and DynamicModule.
    EXPECT_EQ(GenerateMathematicaApplet(*model),
              L"Panel@DynamicModule[ {\r\n"
              L"UIax={1,2}\r\n"
              L",ax=1, ay=2, bx=4, by=2, JGOB0X, JGOB0Y, JGOB1X, JGOB1Y, len},    JGOB0X =Dynamic@ "
              L"ax;\r\n"
              L"    JGOB0Y =Dynamic@ ay;\r\n"
              L"    JGOB1X =Dynamic@ bx;\r\n"
              L"    JGOB1Y =Dynamic@ by;\r\n"
              L"    len =Dynamic@ ((bx)-(ax));\r\n"
              L"ax=Dynamic@First[UIax];\r\n"
              L"ay=Dynamic@First[Rest[UIax]];\r\n"
              L"Column@{\r\n"
              L"Row[{Text[\"b \"],Slider[Dynamic[by],{0,4}]}]\r\n"
              L",Row[{Text[\"length \"],Dynamic[len]}]\r\n"
              L",Dynamic@Show[Graphics[{\r\n"
              L"RGBColor[0/255,0/255,0/255],\r\n"
              L"Text[\"A\" , {JGOB0X,JGOB0Y},{1,1}],\r\n"
              L"RGBColor[0/255,0/255,0/255],\r\n"
              L"Point[{JGOB1X , JGOB1Y}],\r\n"
              L"RGBColor[0/255,0/255,0/255],\r\n"
              L"Line[{{JGOB0X , JGOB0Y},{JGOB1X , JGOB1Y }}]\r\n"
              L",Locator[Dynamic[UIax]]\r\n"
              L"}]]}]");
}

TEST_F(SmallModel, PreparationListsFreeVariablesThenComputedValues) {
    AppletWriter writer(*model, L"Small");
    EXPECT_TRUE(writer.Prepare());
    // Free variables appear in the order in which the geometry first uses them. The handle and the
    // slider use the same variables and add no second entries.
    EXPECT_EQ(JavaNames(writer.FreeVariables()), L"ax ay bx by ");
    // The segment has no expressions of its own, so the two points are followed directly by the
    // output len.
    EXPECT_EQ(JavaNames(writer.ComputedExpressions()), L"JGOB0X JGOB0Y JGOB1X JGOB1Y len ");
    // A second run starts afresh.
    EXPECT_TRUE(writer.Prepare());
    // Were the lists not emptied at the start of Prepare, these five names would appear twice and
    // the class would declare its fields twice.
    EXPECT_EQ(JavaNames(writer.ComputedExpressions()), L"JGOB0X JGOB0Y JGOB1X JGOB1Y len ");
    // The helper names are built from the class name, which keeps the names in one applet's text
    // in step with each other.
    EXPECT_EQ(writer.CanvasClassName(), L"SmallCanvas");
    EXPECT_EQ(writer.GraphicsName(), L"SmallGraphics");
    EXPECT_EQ(writer.BoxName(), L"SmallBB");
    // The position carries its own quotation marks because it goes into the call
    // add("South",UIPanel) as it stands.
    EXPECT_EQ(writer.PanelPosition(), L"\"South\"");
}

TEST(AppletWriter, OutputsThatAreVariablesOrComputedAlready) {
    FakeGraph graph;
    auto model = CreateAppletModel(graph);
    const SymScalar u = Var(L"u", 2);
    // The product is named w and serves both as the point's y coordinate and as an output. With u
    // = 2 its value is 4.
    const SymScalar shown = Named(L"w", Product({u, u}));
    model->AddPoint(graph.Point(u, shown), L"");
    model->AddTextOutput(u, L"u");                 // a free variable: shown from its field
    model->AddTextOutput(shown, L"w");             // not computed yet: appended
    model->AddTextOutput(shown, L"again");         // the same node: not appended twice
    model->AddTextOutput(Var(L"u", 2), L"equal");  // equal to a free variable: dropped
    AppletWriter writer(*model, L"Demo");
    writer.Prepare();
    EXPECT_EQ(JavaNames(writer.FreeVariables()), L"u ");
    // JGOB0Y and w have the same value but are separate entries, since the point's coordinate has
    // its own name and the output is looked up under w.
    EXPECT_EQ(JavaNames(writer.ComputedExpressions()), L"JGOB0X JGOB0Y w ");
    std::wstring java;
    writer.WriteJavaApplet(java);
    // The blocks are separated by a line of two blanks: the free variables first, then the
    // computed values. Starting numbers are already worked out, so JGOB0Y and w both begin at 4.
    EXPECT_NE(java.find(L"  \r\npublic double u = 2;\r\n  \r\npublic double JGOB0X = 2;\r\n"
                        L"public double JGOB0Y = 4;\r\npublic double w = 4;\r\n  \r\n"),
              std::wstring::npos);
    // The first and the last occurrence are at the same place, so the field is declared once. A
    // second declaration would not compile in Java. The check above has already shown that the
    // text is present, so the two searches cannot agree merely by both finding nothing.
    EXPECT_EQ(java.find(L"public double u = 2;"), java.rfind(L"public double u = 2;"));
}

TEST(AppletWriter, FieldsOfValuesJavaCannotReadAreZero) {
    FakeGraph graph;
    auto model = CreateAppletModel(graph);
    // The value kinds that are not finite are given through HBReal, with the name passed as an
    // explicit wide string.
    const SymScalar far(std::wstring(L"far"), HBReal(HBReal::Kind::MinusInfinity));
    const SymScalar undefined(std::wstring(L"nan"), HBReal(HBReal::Kind::Indeterminate));
    model->AddPoint(graph.Point(far, Var(L"tiny", 1e-13)), L"");
    model->AddPoint(graph.Point(Var(L"big", 5e10), undefined), L"");
    const std::wstring java = GenerateJavaApplet(*model, L"Demo");
    // Starting values are treated differently from the numbers in a control: an infinite or
    // undefined variable starts at 0 rather than at Double.NEGATIVE_INFINITY or Double.NaN. The
    // value 1e-13 is also written as 0, and 5e10 gets a decimal part because it does not fit a
    // Java int.
    EXPECT_NE(java.find(L"public double far = 0;\r\npublic double tiny = 0;\r\n"
                        L"public double big = 50000000000.0;\r\npublic double nan = 0;\r\n"),
              std::wstring::npos);
}

TEST(AppletWriter, ModuleValuesAreNumbersMathematicaReads) {
    // "1e-07" would read as 1 e - 7 in Mathematica.
    FakeGraph graph;
    auto model = CreateAppletModel(graph);
    const SymScalar far(std::wstring(L"far"), HBReal(HBReal::Kind::PlusInfinity));
    model->AddPoint(graph.Point(Var(L"small", 2.5e-7), far), L"");
    const std::wstring text = GenerateMathematicaApplet(*model);
    // Here the infinite variable keeps its value as the word Infinity, unlike the Java field,
    // which starts at 0. The list begins directly with small, since there is no handle whose
    // variable would need a comma after it.
    EXPECT_NE(text.find(L"{\r\nsmall=2.5*^-07, far=Infinity, JGOB0X, JGOB0Y},"),
              std::wstring::npos)
        << text.substr(0, 80);
}

TEST(AppletWriter, ModelsWithoutPanelControls) {
    FakeGraph graph;
    auto model = CreateAppletModel(graph);
    std::wstring java = GenerateJavaApplet(*model, L"Demo");
    // A GridLayout may have 0 rows as long as its number of columns is not 0, so an empty panel
    // can be laid out without a special case.
    EXPECT_NE(java.find(L"UIPanel.setLayout(new GridLayout( 0 , 2));\r\nadd(\"South\",UIPanel);"),
              std::wstring::npos);
    EXPECT_NE(java.find(L"Panel UIPanel;\r\npublic void init()"), std::wstring::npos);
    // The update methods are written with empty bodies, because DoUpdate calls both of them
    // whatever controls the model has.
    EXPECT_NE(java.find(L"public void UpdateInputs()\r\n{\r\n}\r\npublic void UpdateOutputs()\r\n"
                        L"{\r\n}\r\n}\r\n  \r\nclass DemoCanvas extends RealCanvas\r\n"),
              std::wstring::npos);
    // The text starts at the first import with nothing ahead of it; that line has 21 characters
    // and its line break 2 more.
    EXPECT_EQ(java.substr(0, 23), L"import java.applet.*;\r\n");
    // The last 25 characters are the recalculation call with its line break, 19 in all, and two
    // closing braces of 3 each, for ComputeGeometry and the canvas class. Without a locus no
    // sampling loop follows the call.
    EXPECT_EQ(java.substr(java.size() - 25), L"GeometryRecalc();\r\n}\r\n}\r\n");
    // Two drag handles and nothing else: still no panel rows.
    model->AddDragHandle(Var(L"px", 0), Var(L"py", 0));
    // The same model is extended after it has been generated once, so the next call has to read
    // the controls anew.
    model->AddDragHandle(Var(L"qx", 0), Var(L"qy", 0));
    java = GenerateJavaApplet(*model, L"Demo");
    EXPECT_NE(java.find(L"GridLayout( 0 , 2)"), std::wstring::npos);
}

TEST(AppletWriter, ClassNamesAreIdentifiers) {
    FakeGraph graph;
    auto model = CreateAppletModel(graph);
    AppletWriter writer(*model, L"My applet\"{");
    // Characters that a Java identifier cannot hold become _u and four hexadecimal digits: the
    // blank is 0020, the quotation mark 0022 and the brace 007B.
    EXPECT_EQ(writer.ClassName(), L"My_u0020applet_u0022_u007B");
    std::wstring java;
    writer.WriteJavaApplet(java);
    EXPECT_NE(java.find(L"public class My_u0020applet_u0022_u007B extends Applet implements "
                        L"Runnable\r\n"),
              std::wstring::npos);
    // The ending Canvas is attached to the escaped name, so the declaration matches the class that
    // the applet creates.
    EXPECT_NE(java.find(L"class My_u0020applet_u0022_u007BCanvas extends RealCanvas"),
              std::wstring::npos);
}

// Brackets of the three kinds close in order outside string literals.
bool BalancedBrackets(const std::wstring& text) {
    // Used as a stack: the last character is the innermost bracket still open.
    std::wstring open;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (inString) {
            if (c == L'\\') {
                // Steps over the escaped character as well, so that an escaped quotation mark does
                // not end the string. A backslash at the very end of the text leaves inString set,
                // and the result is then false.
                ++i;
            } else if (c == L'"') {
                inString = false;
            }
            // Brackets inside a string are data and must not reach the stack, or a caption with a
            // single parenthesis would fail the check.
            continue;
        }
        if (c == L'"') {
            inString = true;
        } else if (c == L'(' || c == L'[' || c == L'{') {
            open += c;
        } else if (c == L')' || c == L']' || c == L'}') {
            const wchar_t expected = c == L')' ? L'(' : c == L']' ? L'[' : L'{';
            // The empty test has to come first, since back() on an empty string is undefined. For
            // {[}] the brace finds [ on top where it expects {, so crossed pairs fail even though
            // their counts agree.
            if (open.empty() || open.back() != expected) return false;
            open.pop_back();
        }
    }
    // Leftover open brackets and an unfinished string both count as unbalanced.
    return open.empty() && !inString;
}

// Covers the combinations that the small model lacks, above all a locus, which needs module
// variables of its own and an extra argument of Show.
TEST(AppletWriter, MathematicaModuleOfTheWholeFigure) {
    ExportFigure figure;
    const std::wstring text = GenerateMathematicaApplet(*figure.model);
    EXPECT_TRUE(BalancedBrackets(text));
    // These two lines test the checker itself, with one bracket too many and with crossed pairs;
    // otherwise a checker that accepted everything would go unnoticed.
    EXPECT_FALSE(BalancedBrackets(text + L"]"));
    EXPECT_FALSE(BalancedBrackets(L"{[}]"));
    // The handle's point, then the locus's variables, then the generator's list: one
    // comma between groups, no empty entry.
    EXPECT_EQ(text.substr(0, 71),
              L"Panel@DynamicModule[ {\r\nUIax={1,1}\r\n,JGOB9T,JGOB9F\r\n,ax=1, ay=1, bx=5, ");
    // The last primitive before the locators carries no comma, although the locus
    // after its traced point draws none.
    EXPECT_NE(text.find(L"Point[{JGOB8X , JGOB8Y}]\r\n,Locator[Dynamic[UIax]]\r\n}],"
                        L"ParametricPlot[JGOB9F[JGOB9T],{JGOB9T,0,6}]\r\n]}]"),
              std::wstring::npos);
    // The hostile caption is one string literal.
    EXPECT_NE(text.find(L"Text[\"A\\\"); System.exit(1); /* \\\\u0022 (* \\\"]; Quit[] "
                        L"*)\\r\\n\" , {JGOB0X,JGOB0Y},{1,1}]"),
              std::wstring::npos);
    // After the plot three brackets remain, which close Show, Column and DynamicModule.
    EXPECT_EQ(text.substr(text.size() - 3), L"]}]");
}

TEST(AppletWriter, MathematicaEdgeCases) {
    // The rows switch the parts of a model on and off, because the commas in the module depend on
    // which groups are present. The first row has no group, the second only handles, the third
    // everything but handles.
    struct Case {
        // Printed with a failure, so that the message names the case in words.
        const char* what;
        int handles;
        bool slider, output, geometry;
        const wchar_t* expected;
    } cases[] = {
        {"nothing computed: the list is closed", 0, false, false, false,
         L"Panel@DynamicModule[ {\r\n},Column@{\r\nDynamic@Show[Graphics[{\r\n}]]}]"},
        {"only handles: the line after Column@{ starts with a comma", 2, false, false, false,
         L"Panel@DynamicModule[ {\r\nUIp0={0,1}\r\n,UIp1={1,2}\r\n},p0=Dynamic@First[UIp0];\r\n"
         L"q0=Dynamic@First[Rest[UIp0]];\r\np1=Dynamic@First[UIp1];\r\n"
         L"q1=Dynamic@First[Rest[UIp1]];\r\nColumn@{\r\n,Dynamic@Show[Graphics[{\r\n"
         L",Locator[Dynamic[UIp0]]\r\n,Locator[Dynamic[UIp1]]\r\n}]]}]"},
        {"no handles: no comma before the generator's list", 0, true, true, true,
         L"Panel@DynamicModule[ {\r\nk=0, m=3, JGOB0X, JGOB0Y, out},    JGOB0X =Dynamic@ k;\r\n"
         L"    JGOB0Y =Dynamic@ m;\r\n    out =Dynamic@ (k*m);\r\nColumn@{\r\n"
         L"Row[{Text[\"k \"],Slider[Dynamic[k],{-1,1}]}]\r\n,Row[{Text[\"out \"],Dynamic[out]}]"
         L"\r\n,Dynamic@Show[Graphics[{\r\nRGBColor[0/255,0/255,0/255],\r\n"
         L"Point[{JGOB0X , JGOB0Y}]\r\n}]]}]"},
    };
    // A new graph and model for each row, so that object numbers begin again at JGOB0 and no
    // control is carried over.
    for (const Case& c : cases) {
        FakeGraph graph;
        auto model = CreateAppletModel(graph);
        const SymScalar k = Var(L"k", 0), m = Var(L"m", 3);
        for (int i = 0; i < c.handles; ++i) {
            // The starting values make the handles distinguishable: number 0 begins at {0,1} and
            // number 1 at {1,2}. The temporary strings behind c_str() live until the end of the
            // whole statement, so the pointers stay valid during the call.
            model->AddDragHandle(Var((L"p" + std::to_wstring(i)).c_str(), i),
                                 Var((L"q" + std::to_wstring(i)).c_str(), i + 1));
        }
        // The point comes first and uses k and m, which lists both as free variables in that
        // order. The slider on k then adds a control but no further variable.
        if (c.geometry) model->AddPoint(graph.Point(k, m), L"");
        if (c.slider) model->AddSlider(k, HBReal(-1.0), HBReal(1.0), L"k");
        // The product is neither a free variable nor a coordinate of the point, so it is appended
        // to the computed values as out.
        if (c.output) model->AddTextOutput(Named(L"out", Product({k, m})), L"out");
        const std::wstring text = GenerateMathematicaApplet(*model);
        EXPECT_EQ(text, c.expected) << c.what;
        // The exact comparison cannot tell whether the expected text is itself well formed; this
        // check covers a bracket missing from both.
        EXPECT_TRUE(BalancedBrackets(text)) << c.what;
    }
}

}  // namespace test_applet_writer
}  // namespace qb
