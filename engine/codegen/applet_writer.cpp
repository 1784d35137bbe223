// The applet writer's preparation and the Java applet source.

#include "engine/codegen/applet_writer.h"

#include "engine/codegen/applet_number_text.h"
#include "engine/codegen/c_code_generators.h"
#include "engine/expr/code_names.h"

namespace qb {

namespace {

// Builds the Java applet source by appending text to one string, which each step only extends. A
// run starts with Prepare, which gathers the expressions to compute and the free variables they
// need; the canvas class then declares a field for each entry of both lists, so its text cannot be
// written before them. The applet class reaches those fields and the canvas methods through names
// that both classes take from the same accessors. In the generated program an update reads the
// controls, recomputes the geometry, repaints and then refreshes the outputs.
void Line(std::wstring& out, const std::wstring& text) {
    out += text;
    out += L"\r\n";
}

// Each literal becomes a line of its own, so {"}", " "} appends a brace line and a line with one
// blank. Text put together at run time goes through Line instead.
void Lines(std::wstring& out, std::initializer_list<const wchar_t*> lines) {
    for (const wchar_t* line : lines) Line(out, line);
}

// The class name as a Java identifier (the export names the file after it); the
// Mathematica document's empty name stays empty.
std::wstring JavaClassName(const std::wstring& name) {
    return name.empty() ? std::wstring() : CodeName(PrintTarget::kJava, name);
}

}  // namespace

// The model is held by reference and must outlive the writer. The name is converted once, here, so
// that the derived names agree: an identifier Foo gives FooCanvas, FooGraphics and FooBB.
AppletWriter::AppletWriter(const AppletModel& model, const std::wstring& className)
    : model_(model), className_(JavaClassName(className)) {}

// --- Preparation ---------------------------------------------------------------------------

bool AppletWriter::Prepare() {
    // A second run on the same writer starts from empty lists; otherwise it would add to the
    // results of the first.
    computed_.Clear();
    freeVariables_.Clear();
    outputExpressions_.Clear();
    model_.CollectExpressions(computed_);
    model_.CollectOutputExpressions(outputExpressions_);
    // The plain variables of the computed expressions are the applet's free variables;
    // the intermediate variables found on the way are GeometryRecalc's own locals.
    SymScalarList locals;
    // This pass runs before the outputs join the list, which puts the geometry's own variables
    // first. The generator works on the list's own elements, so computed_ is consolidated in
    // place.
    JavaAppletCodeGenerator().CollectVariables(computed_, freeVariables_, locals);
    // An output that is a free variable is shown from its field as it is; any other
    // output is computed with the geometry, once per node.
    for (const SymScalar& output : ListElements(outputExpressions_)) {
        // With a as the free variable and a, e, e as outputs, a is skipped and the node e is
        // appended once.
        if (freeVariables_.Contains(output)) continue;
        if (!computed_.ContainsNode(output)) computed_.Append(output);
    }
    // Has to follow the loop above, because it searches the computed expressions with the outputs
    // already among them.
    AddVariablesOfOutputsAndInputs();
    return true;
}

void AppletWriter::AddVariablesOfOutputsAndInputs() {
    // The canvas declares a field only for the free variables; an output may depend on
    // a variable no drawn object uses, and a control may drive one, and the Java text
    // refers to both. They follow the geometry's variables, in order of discovery.
    SymScalarList locals;
    // The same collection again over the longer list. It appends only variables not yet present,
    // so the order found by the first pass is kept.
    JavaAppletCodeGenerator().CollectVariables(computed_, freeVariables_, locals);
    for (int32_t i = 0; i < Inputs().Count(); ++i) {
        const UIElement& input = Inputs().At(i);
        std::vector<SymScalar> variables = {input.Variable()};
        // A drag handle drives two variables, one per coordinate; the base interface gives the
        // first, and the cast is needed to reach the second.
        if (const auto* handle = dynamic_cast<const DragHandleInputUIElement*>(&input)) {
            variables.push_back(handle->Y());
        }
        for (const SymScalar& v : variables) {
            // Both lists become fields of the canvas class, so a variable present in both would be
            // declared twice and the Java text would not compile.
            if (v->IsPlainVariable() && !freeVariables_.Contains(v) && !computed_.Contains(v)) {
                freeVariables_.Append(v);
            }
        }
    }
}

bool AppletWriter::WriteJavaApplet(std::wstring& out) {
    if (!Prepare()) return false;
    WriteAppletClass(out);
    WriteCanvasClass(out);
    return true;
}

// --- Applet class ----------------------------------------------------------------------------

void AppletWriter::WriteAppletClass(std::wstring& out) const {
    Lines(out, {L"import java.applet.*;", L"import java.awt.*;", L"import java.util.*;", L" "});
    // Runnable is what lets the action handler pass the applet itself to new Thread(this).
    Line(out, L"public class " + className_ + L" extends Applet implements Runnable");
    Line(out, L"{");
    Line(out, L"DraggableHandleList " + HandlesName() + L";");
    WriteThreadMembers(out);
    WriteMouseHandlers(out);
    WriteFieldDeclarations(out);
    WriteInit(out);
    WriteActionHandler(out);
    WriteEventHandler(out);
    WriteDoUpdate(out);
    WriteDoIncrement(out);
    WriteUpdateInputs(out);
    WriteUpdateOutputs(out);
    Line(out, L"}");
    Line(out, L"  ");
}

void AppletWriter::WriteThreadMembers(std::wstring& out) const {
    // The generated loop runs as long as runner is set, so clearing that field ends the animation.
    // With a sleep of 200 ms per turn it makes at most five steps a second.
    Lines(out,
          {L"private Thread runner;", L"int direction = 1;", L"Button animbutton;",
           L"public void start()", L"{", L"}", L" ", L"public void stop()", L"{",
           L"if (runner != null && runner.isAlive()) runner.stop();", L"runner = null;", L"}", L" ",
           L"public void run()", L"{", L"while (runner != null)", L"{", L"DoIncrement();"});
    Line(out, CanvasName() + L".repaint();");
    Lines(out, {L"try { Thread.sleep(200);} catch(InterruptedException e) {}", L"}", L"}", L" "});
}

void AppletWriter::WriteMouseHandlers(std::wstring& out) const {
    const std::wstring repaint = CanvasName() + L".repaint();";
    // The event word is pasted into both names, so Down gives mouseDown calling OnMouseDown. The
    // canvas is repainted only when the handle list reports true.
    for (const wchar_t* event : {L"Down", L"Up"}) {
        Line(out, L"public boolean mouse" + std::wstring(event) + L"(Event evt, int x, int y)");
        Line(out, L"{");
        Line(out, L"if (" + HandlesName() + L".OnMouse" + event + L"(x,y)) " + repaint);
        Lines(out, {L"return true;", L"}", L" "});
    }
    Line(out, L"public boolean mouseDrag(Event evt, int x, int y)");
    Line(out, L"{");
    Line(out, L"if (" + HandlesName() + L".OnMouseDrag(x,y)) ");
    Lines(out, {L"{", L"UpdateInputs();"});
    // A drag recomputes the figure but, unlike DoUpdate, leaves the bounds alone, so the scale
    // does not shift while a handle is being moved.
    Line(out, CanvasName() + L".ComputeGeometry();");
    Line(out, repaint);
    Lines(out, {L"UpdateOutputs();", L"}", L"return true;", L"}", L" "});
}

void AppletWriter::WriteFieldDeclarations(std::wstring& out) const {
    // The controls are fields and not locals of init, because the update methods refer to them
    // later.
    Inputs().WriteDeclarations(out);
    Outputs().WriteDeclarations(out);
    Line(out, CanvasClassName() + L"  " + CanvasName() + L";");
    Line(out, L"Panel " + PanelName() + L";");
}

void AppletWriter::WriteInit(std::wstring& out) const {
    Lines(out, {L"public void init()", L"{"});
    Line(out, L"resize( " + std::to_wstring(appletWidth_) + L" , " +
                  std::to_wstring(appletHeight_) + L" );");
    Line(out, CanvasName() + L" = new " + CanvasClassName() + L"();");
    Line(out, HandlesName() + L" = new DraggableHandleList();");
    // Applet and canvas share one handle list: the mouse handlers change it through the applet's
    // field and paint draws it through the canvas's field.
    Line(out, CanvasName() + L"." + CanvasHandlesField() + L" = " + HandlesName() + L";");
    Line(out, L"setLayout(new BorderLayout()); ");
    Line(out, L"add(\"Center\"," + CanvasName() + L");");
    WritePanelSetup(out);
    // The creation text is given the canvas and panel names, so both objects must already have
    // been created above.
    Inputs().WriteCreations(CanvasName(), PanelName(), out);
    Outputs().WriteCreations(CanvasName(), PanelName(), out);
    // The position text carries its own Java quotes, so the default gives add("South",UIPanel).
    Line(out, L"add(" + panelPosition_ + L"," + PanelName() + L");");
    // The first update comes last, since it uses the controls, the canvas and the handles made
    // above.
    Lines(out, {L"DoUpdate();", L"}"});
}

void AppletWriter::WritePanelSetup(std::wstring& out) const {
    // Three input rows and two output rows give GridLayout( 5 , 2). With no controls the text has
    // 0 rows, which Java accepts as long as the columns are not 0 too.
    const int32_t rows = Inputs().PanelRows() + Outputs().PanelRows();
    Line(out, PanelName() + L" = new Panel();");
    Line(out, PanelName() + L".setLayout(new GridLayout( " + std::to_wstring(rows) + L" , 2));");
}

void AppletWriter::WriteActionHandler(std::wstring& out) const {
    // The button's label serves as the state: Go starts a thread only if none is set, and Stop
    // clears it. DoUpdate follows for an action from any control.
    Lines(out, {L"public boolean action(Event evt, Object arg)",
                L"{",
                L"if (arg.equals(\"Go\"))",
                L"{",
                L"if (runner == null)",
                L"{",
                L"runner = new Thread(this);",
                L"runner.start();",
                L"}",
                L"animbutton.setLabel(\"Stop\");",
                L"}",
                L"else if (arg.equals(\"Stop\"))",
                L"{",
                L"if (runner != null && runner.isAlive()) runner.stop();",
                L"runner = null;",
                L"animbutton.setLabel(\"Go\");",
                L"}",
                L"DoUpdate();",
                L"return true;",
                L"}",
                L" "});
}

void AppletWriter::WriteEventHandler(std::wstring& out) const {
    // Scrollbars do not arrive through action, so their events are caught here. The rest must go
    // on to super.handleEvent, which is what dispatches to action and the mouse methods.
    Lines(out, {L"public boolean handleEvent(Event evt)", L"{",
                L"if (evt.id == Event.WINDOW_DESTROY) System.exit(0);",
                L"else if (evt.id == Event.SCROLL_ABSOLUTE", L"|| evt.id == Event.SCROLL_LINE_DOWN",
                L"|| evt.id == Event.SCROLL_LINE_UP", L"|| evt.id == Event.SCROLL_PAGE_DOWN",
                L"|| evt.id == Event.SCROLL_PAGE_UP)", L"{", L"DoUpdate();", L"return true;", L"}",
                L"return super.handleEvent(evt);", L"}", L" "});
}

void AppletWriter::WriteDoUpdate(std::wstring& out) const {
    // The order matters: inputs first, then the geometry that depends on them, then bounds taken
    // from the new figure; the outputs come last and see the recomputed values.
    Lines(out, {L"void DoUpdate()", L"{", L"UpdateInputs();"});
    Line(out, CanvasName() + L".ComputeGeometry();");
    Line(out, CanvasName() + L".ResetBounds();");
    Line(out, CanvasName() + L".repaint();");
    Lines(out, {L"UpdateOutputs();", L"}", L" "});
}

void AppletWriter::WriteDoIncrement(std::wstring& out) const {
    Lines(out, {L"void DoIncrement()", L"{"});
    // The step comes from the model's increments and not from the controls, so UpdateInputs is not
    // called here.
    model_.WriteIncrements(CanvasName(), out);
    Line(out, CanvasName() + L".ComputeGeometry();");
    Line(out, CanvasName() + L".repaint();");
    Lines(out, {L"}", L" "});
}

void AppletWriter::WriteUpdateInputs(std::wstring& out) const {
    // The method is written even when there are no inputs, because DoUpdate and mouseDrag call it
    // regardless.
    Lines(out, {L"public void UpdateInputs()", L"{"});
    Inputs().WriteInputUpdates(CanvasName(), out);
    Line(out, L"}");
}

void AppletWriter::WriteUpdateOutputs(std::wstring& out) const {
    Lines(out, {L"public void UpdateOutputs()", L"{"});
    Outputs().WriteOutputUpdates(CanvasName(), out);
    Line(out, L"}");
}

// --- Canvas class ----------------------------------------------------------------------------

void AppletWriter::WriteCanvasClass(std::wstring& out) {
    // Not public, since a Java source file may hold only one public top-level class and the applet
    // takes that place.
    Line(out, L"class " + CanvasClassName() + L" extends RealCanvas");
    Line(out, L"{");
    Line(out, L" \tboolean bounds_computed = false; ");
    Line(out, L" \tpublic DraggableHandleList " + CanvasHandlesField() + L";");
    Line(out, L"  ");
    // Free variables and computed expressions become public fields, so the applet can set them and
    // GeometryRecalc needs no parameters.
    for (const SymScalar& variable : ListElements(freeVariables_))
        WriteVariableField(variable, out);
    Line(out, L"  ");
    for (const SymScalar& expression : ListElements(computed_)) WriteVariableField(expression, out);
    Line(out, L"  ");
    model_.WriteCanvasFields(out);
    WritePaint(out);
    WriteResetBounds(out);
    WriteComputeGeometry(out);
    Line(out, L"}");
}

void AppletWriter::WriteVariableField(const SymScalar& expression, std::wstring& out) const {
    // The current value becomes the field's initial value. Java has no numeric literal for an
    // infinity or NaN, so such a value is written as 0.
    const HBReal value = expression.Value();
    Line(out, L"public double " + expression->ToJava() + L" = " +
                  (value.IsFinite() ? JavaNumberText(value) : std::wstring(L"0")) + L";");
}

void AppletWriter::WritePaint(std::wstring& out) const {
    const std::wstring graphics = GraphicsName();
    Line(out, L"public void paint(Graphics " + graphics + L")");
    // The first paint sets the bounds before anything is drawn; the flag keeps later paints from
    // doing so again.
    Lines(out, {L"{", L"if (!bounds_computed)", L"\t{", L"\t\tbounds_computed = true;",
                L"\t\tResetBounds();", L"\t}"});
    // The figure is drawn before the handles, which therefore lie on top of it.
    model_.WriteDrawing(graphics, out);
    Line(out, CanvasHandlesField() + L".Draw(" + graphics + L");");
    Lines(out, {L"}", L"  "});
}

void AppletWriter::WriteResetBounds(std::wstring& out) const {
    const std::wstring box = BoxName();
    Lines(out, {L"public void ResetBounds()", L"{", L"int i;"});
    Line(out, L"DoubleBoundingBox " + box + L" = new DoubleBoundingBox ();");
    model_.WriteBoundsExtension(box, out);
    Line(out, L"SetSlackBounds(" + box + L".xmin , " + box + L".ymin , " + box + L".xmax , " + box +
                  L".ymax , 0.075);");
    // Comes after the new bounds are set, so that the handles react to the new mapping and not to
    // the previous one.
    Line(out, CanvasHandlesField() + L".OnMappingChanged();");
    Line(out, L"}");
}

void AppletWriter::WriteComputeGeometry(std::wstring& out) {
    // The generator takes computed_ as a modifiable list, which is why this method and
    // WriteCanvasClass are not const.
    JavaAppletCodeGenerator().WriteProcedure(L"GeometryRecalc", computed_, out);
    Lines(out, {L"void ComputeGeometry()", L"{"});
    model_.WriteComputation(out);
    // GeometryRecalc is called last, after the model's own computation text, so it works on
    // whatever that text has set.
    Lines(out, {L"GeometryRecalc();", L"}"});
}

// --- The engine's generators ---------------------------------------------------------------

std::wstring GenerateJavaApplet(const AppletModel& model, const std::wstring& className) {
    std::wstring text;
    // The writer lives for this one run. Its result can be ignored because Prepare, the only step
    // that could end the run early, always returns true.
    AppletWriter(model, className).WriteJavaApplet(text);
    return text;
}

std::wstring GenerateMathematicaApplet(const AppletModel& model, const std::wstring& prefix) {
    std::wstring text;
    AppletWriter(model, prefix).WriteMathematicaModule(text);
    return text;
}

}  // namespace qb
