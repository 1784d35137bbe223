// The controls' fragments of the Java applet and of the Mathematica module, byte for
// byte: text fields, sliders (bouncing and wrapping, empty range, 15-digit steps),
// drag handles, labels, the lists' commas and panel rows, and hostile captions that
// stay string data in both languages.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/codegen/applet_number_text.h"
#include "engine/codegen/applet_ui_elements.h"
#include "engine/codegen/tests/codegen_test_support.h"

namespace qb {
namespace test_applet_ui_elements {

using namespace codegen_test;

const std::wstring kCanvas = L"UICanvas";
const std::wstring kPanel = L"UIPanel";

// Keeps the fragments of one control apart, so that a test can also check which of them that kind
// of control leaves empty.
struct Fragments {
    std::wstring declaration, creation, inputUpdate, outputUpdate, increment, control, binding,
        locator, moduleVariable;
    bool wroteVariable = false;
};

// Runs the writers of one element into fresh strings. With isLast false, WriteControl ends its row
// with a comma.
Fragments Write(const UIElement& e, bool isLast = true) {
    Fragments f;
    e.WriteDeclaration(f.declaration);
    e.WriteCreation(kCanvas, kPanel, f.creation);
    e.WriteInputUpdate(kCanvas, f.inputUpdate);
    e.WriteOutputUpdate(kCanvas, f.outputUpdate);
    e.WriteIncrement(kCanvas, f.increment);
    e.WriteControl(f.control, isLast);
    e.WriteModuleBinding(f.binding);
    e.WriteLocator(f.locator);
    // Passing false gives the variable no leading comma. The result says whether anything was
    // written, which a caller needs to know before it places the next comma.
    f.wroteVariable = e.WriteModuleVariable(f.moduleVariable, false);
    return f;
}

TEST(AppletUIElements, TextField) {
    TextInputUIElement field(Var(L"a", 1.5));
    EXPECT_EQ(field.Caption(), L"a");  // the Java text until the model sets it
    field.SetCaption(L"Side a");
    const Fragments f = Write(field, false);
    EXPECT_EQ(f.declaration, L"RealTextField UIa;\r\n");
    // The constructor argument is the canvas field, so the control starts with the model's value
    // and the canvas has to exist by then.
    EXPECT_EQ(f.creation,
              L"UIa = new RealTextField( UICanvas.a );\r\n"
              L"UIPanel.add(new Label( \"Side a\"));\r\n"
              L"UIPanel.add(UIa);\r\n");
    EXPECT_EQ(f.inputUpdate, L"UICanvas.a = UIa.GetValue();\r\n");
    // The blank after the caption belongs to the row's text. The comma at the end comes from the
    // false passed to Write.
    EXPECT_EQ(f.control, L"Row[{Text[\"Side a \"],InputField[Dynamic[a]]}],\r\n");
    // Joining the strings lets one comparison show that a text field writes none of these five
    // fragments.
    EXPECT_EQ(f.outputUpdate + f.increment + f.binding + f.locator + f.moduleVariable, L"");
    EXPECT_FALSE(f.wroteVariable);
    EXPECT_EQ(field.PanelRows(), 1);
}

TEST(AppletUIElements, SliderBouncesBetweenItsEnds) {
    // The last argument, 0, makes the slider turn round at its ends.
    SliderInputUIElement slider(Var(L"t", 0.0), HBReal(0.0), HBReal(10.0), 0);
    slider.SetCaption(L"");
    const Fragments f = Write(slider);
    EXPECT_EQ(f.declaration, L"AnimateScrollbar UIt;\r\n");
    // The last line hands the slider's button to animbutton, the applet field whose label changes
    // between Go and Stop.
    EXPECT_EQ(f.creation,
              L"UIt = new AnimateScrollbar( Scrollbar.HORIZONTAL,0,10,UICanvas.t );\r\n"
              L"UIPanel.add(new Label( \"\"));\r\n"
              L"UIPanel.add(UIt);\r\n"
              L"animbutton = UIt.GetButton();\r\n");
    EXPECT_EQ(f.inputUpdate, L"UICanvas.t = UIt.GetValue();\r\n");
    // The step is (10 - 0) / 40 = 0.25, and the turning points lie one step inside the ends, at
    // 9.75 and 0.25. Turning changes the sign of the field direction and leaves the value alone.
    EXPECT_EQ(f.increment,
              L"UICanvas.t += direction *0.25;\r\n"
              L"if (UICanvas.t > 9.75 ) direction = -1;\r\n"
              L"if (UICanvas.t < 0.25 ) direction = 1;\r\n");
    // An empty caption still writes a row whose text is one blank.
    EXPECT_EQ(f.control, L"Row[{Text[\" \"],Slider[Dynamic[t],{0,10}]}]\r\n");
}

TEST(AppletUIElements, SliderStepsAndTurningPoints) {
    struct Case {
        double minimum, maximum;
        // With 0 two lines flip the direction. With 1 a single line sets the variable back to the
        // minimum, so there is no lower turning point.
        int32_t wrap;
        const wchar_t* increment;
    } cases[] = {
        {0, 1, 0,
         L"UICanvas.t += direction *0.025;\r\nif (UICanvas.t > 0.975 ) direction = -1;\r\n"
         L"if (UICanvas.t < 0.025 ) direction = 1;\r\n"},
        // Equal ends: step 0, the bounds lines compare against the ends themselves.
        {2, 2, 0,
         L"UICanvas.t += direction *0;\r\nif (UICanvas.t > 2 ) direction = -1;\r\n"
         L"if (UICanvas.t < 2 ) direction = 1;\r\n"},
        {-4, 4, 1, L"UICanvas.t += direction *0.2;\r\nif (UICanvas.t > 3.8 ) UICanvas.t = -4;\r\n"},
        // Java reads no whole literal past 32 bits and no infinity word.
        {0, 4e10, 0,
         L"UICanvas.t += direction *1000000000;\r\n"
         L"if (UICanvas.t > 39000000000.0 ) direction = -1;\r\n"
         L"if (UICanvas.t < 1000000000 ) direction = 1;\r\n"},
    };
    // The steps are a fortieth of the range: 1 / 40 = 0.025, 0 / 40 = 0, and 8 / 40 = 0.2, which
    // makes the third slider wrap past 4 - 0.2 = 3.8. For 4e10 the step 1000000000 still fits a
    // Java int and stays whole, while the turning point 39000000000 does not and gets a decimal
    // part.
    for (const Case& c : cases) {
        SliderInputUIElement slider(Var(L"t", 0.0), HBReal(c.minimum), HBReal(c.maximum), c.wrap);
        std::wstring increment;
        slider.WriteIncrement(kCanvas, increment);
        // The ends are added to the message because a failure inside the loop would not otherwise
        // tell which range it was.
        EXPECT_EQ(increment, c.increment) << c.minimum << " " << c.maximum;
    }
}

TEST(AppletUIElements, NumbersTheTargetsRead) {
    struct Case {
        // An HBReal rather than a double, so that the infinities and the indeterminate value can
        // be cases too.
        HBReal value;
        const wchar_t* java;
        const wchar_t* mathematica;
    } cases[] = {
        {HBReal(0.1), L"0.1", L"0.1"},
        {HBReal(1e-13), L"0", L"0"},
        {HBReal(-2.5e-7), L"-2.5e-07", L"-2.5*^-07"},
        {HBReal(1e20), L"1e+20", L"1*^20"},
        {HBReal(3e9), L"3000000000.0", L"3000000000"},
        {HBReal(HBReal::Kind::PlusInfinity), L"Double.POSITIVE_INFINITY", L"Infinity"},
        {HBReal(HBReal::Kind::MinusInfinity), L"Double.NEGATIVE_INFINITY", L"-Infinity"},
        {HBReal(HBReal::Kind::Indeterminate), L"Double.NaN", L"Indeterminate"},
    };
    // The two writers agree on the digits and differ in notation. Mathematica takes *^ for the
    // exponent and no plus sign, so 1e+20 becomes 1*^20. The value 3e9 lies above 2147483647, the
    // largest Java int, hence the .0 in Java alone. A value as small as 1e-13 is written as 0, but
    // -2.5e-7 is kept.
    for (const Case& c : cases) {
        EXPECT_EQ(JavaNumberText(c.value), c.java);
        EXPECT_EQ(MathematicaNumberText(c.value), c.mathematica);
    }
}

TEST(AppletUIElements, DragHandle) {
    DragHandleInputUIElement handle(Var(L"ax", 1.5), Var(L"ay", -2e-7));
    // Caption and names come from the x variable alone, so one identifier stands for the pair.
    EXPECT_EQ(handle.Caption(), L"ax");
    EXPECT_EQ(handle.ElementName(), L"UIax");
    EXPECT_EQ(handle.MathematicaElementName(), L"UIax");
    const Fragments f = Write(handle);
    EXPECT_EQ(f.declaration, L"DraggableHandle UIax;\r\n");
    EXPECT_EQ(f.creation,
              L"UIax = new DraggableHandle( UICanvas,UICanvas.ax,UICanvas.ay );\r\n"
              L"UIhandles.AddHandle(UIax);\r\n");
    EXPECT_EQ(f.inputUpdate,
              L"UICanvas.ax = UIax.GetXValue();\r\nUICanvas.ay = UIax.GetYValue();\r\n");
    EXPECT_TRUE(f.wroteVariable);
    // The module variable starts as the pair of both values, and y needs the *^ form here.
    EXPECT_EQ(f.moduleVariable, L"UIax={1.5,-2*^-07}\r\n");
    // The pair is taken apart again: First gives x, and First of Rest gives y. Moving the locator
    // changes UIax, and ax and ay follow it.
    EXPECT_EQ(f.binding, L"ax=Dynamic@First[UIax];\r\nay=Dynamic@First[Rest[UIax]];\r\n");
    // The leading comma joins the locator to the graphics primitives written ahead of it.
    EXPECT_EQ(f.locator, L",Locator[Dynamic[UIax]]\r\n");
    EXPECT_EQ(f.control + f.increment + f.outputUpdate, L"");
    EXPECT_EQ(handle.PanelRows(), 0);
}

TEST(AppletUIElements, LabelNeverSharesAnInputsName) {
    const SymScalar d = Var(L"d", 2.0);
    TextOutputUIElement label(d);
    label.SetCaption(L"Distance");
    // A field on the same variable as the label, to show that UId and UIOUTd can stand in one
    // class.
    TextInputUIElement field(d);
    EXPECT_EQ(field.ElementName(), L"UId");
    const Fragments f = Write(label);
    EXPECT_EQ(f.declaration, L"RealLabel UIOUTd;\r\n");
    EXPECT_EQ(f.creation,
              L"UIOUTd = new RealLabel( UICanvas.d );\r\n"
              L"UIPanel.add(new Label( \"Distance\"));\r\n"
              L"UIPanel.add(UIOUTd);\r\n");
    // A label is filled from the canvas, the opposite direction to an input, so its input update
    // stays empty.
    EXPECT_EQ(f.outputUpdate, L"UIOUTd.SetValue(UICanvas.d);\r\n");
    EXPECT_EQ(f.control, L"Row[{Text[\"Distance \"],Dynamic[d]}]\r\n");
    EXPECT_EQ(f.inputUpdate, L"");
}

TEST(AppletUIElements, HostileCaptionsAndNamesStayData) {
    // The caption tries to close the literal and the call, run code and open comments
    // in both languages; the variable's name is no identifier of either.
    const std::wstring caption = L"x\"); System.exit(1); /* \\u0022 (* \"]; Quit[] *)\r\n";
    TextInputUIElement field(Var(L"a b\"", 1.0));
    field.SetCaption(caption);
    const Fragments f = Write(field);
    EXPECT_EQ(f.declaration, L"RealTextField UIa_u0020b_u0022;\r\n");
    // Java replaces Unicode escapes before it splits the source into tokens, so the caption's own
    // backslash u0022 would become a quotation mark and end the literal. Doubling the backslash
    // prevents this. The line break is written in octal, as \015\012.
    EXPECT_EQ(f.creation,
              L"UIa_u0020b_u0022 = new RealTextField( UICanvas.a_u0020b_u0022 );\r\n"
              L"UIPanel.add(new Label( \"x\\\"); System.exit(1); /* \\\\u0022 (* \\\"]; "
              L"Quit[] *)\\015\\012\"));\r\n"
              L"UIPanel.add(UIa_u0020b_u0022);\r\n");
    // The name is spelled differently here, a$0020$b$0022$, because an underscore is pattern
    // syntax in Mathematica and cannot be part of a symbol.
    EXPECT_EQ(f.control,
              L"Row[{Text[\"x\\\"); System.exit(1); /* \\\\u0022 (* \\\"]; Quit[] *)\\r\\n \"],"
              L"InputField[Dynamic[a$0020$b$0022$]]}]\r\n");
}

TEST(AppletUIElements, ListsCommasAndRows) {
    UIElementList list;
    EXPECT_EQ(list.PanelRows(), 0);
    std::wstring empty;
    // The result false tells the caller that no variable was written and no comma is due.
    EXPECT_FALSE(list.WriteModuleVariables(empty));
    // Handles and text fields alternate, so that the separators have to skip over elements that
    // write nothing.
    list.Append(std::make_unique<TextInputUIElement>(Var(L"a", 1)));
    list.Append(std::make_unique<DragHandleInputUIElement>(Var(L"px", 1), Var(L"py", 2)));
    list.Append(std::make_unique<TextInputUIElement>(Var(L"b", 1)));
    list.Append(std::make_unique<DragHandleInputUIElement>(Var(L"qx", 3), Var(L"qy", 4)));
    list.Append(std::make_unique<TextInputUIElement>(Var(L"c", 1)));
    EXPECT_EQ(list.PanelRows(), 3);  // handles take no row
    std::wstring variables;
    EXPECT_TRUE(list.WriteModuleVariables(variables));
    // The comma stands before the second handle's variable, not after the first, because the text
    // fields between them write none.
    EXPECT_EQ(variables, L"UIpx={1,2}\r\n,UIqx={3,4}\r\n");
    std::wstring controls;
    list.WriteControls(controls);
    // Commas follow the rows that are written: the handle between a and b adds neither a row nor
    // an extra comma.
    EXPECT_EQ(controls,
              L"Row[{Text[\"a \"],InputField[Dynamic[a]]}],\r\n"
              L"Row[{Text[\"b \"],InputField[Dynamic[b]]}],\r\n"
              L"Row[{Text[\"c \"],InputField[Dynamic[c]]}]\r\n");
    std::wstring locators;
    list.WriteLocators(locators);
    EXPECT_EQ(locators, L",Locator[Dynamic[UIpx]]\r\n,Locator[Dynamic[UIqx]]\r\n");
    std::wstring updates;
    list.WriteInputUpdates(kCanvas, updates);
    // Input updates keep the insertion order across both kinds of control, and a handle writes two
    // lines.
    EXPECT_EQ(updates,
              L"UICanvas.a = UIa.GetValue();\r\nUICanvas.px = UIpx.GetXValue();\r\n"
              L"UICanvas.py = UIpx.GetYValue();\r\nUICanvas.b = UIb.GetValue();\r\n"
              L"UICanvas.qx = UIqx.GetXValue();\r\nUICanvas.qy = UIqx.GetYValue();\r\n"
              L"UICanvas.c = UIc.GetValue();\r\n");
}

}  // namespace test_applet_ui_elements
}  // namespace qb
