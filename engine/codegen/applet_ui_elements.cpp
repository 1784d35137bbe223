/*
 * Writes the source fragments that tie figure variables to controls, in Java and in Mathematica.
 * The base class supplies empty defaults, so a control overrides just the fragments it has, and
 * UIElementList asks its elements for one kind of fragment at a time. In Java the data runs from
 * canvas field to control at creation, from control to canvas on an input update, and from canvas
 * to control on an output update. The fragments of one element refer to each other by its element
 * name, so that name must not change between requests.
 */
#include "engine/codegen/applet_ui_elements.h"

#include "engine/codegen/applet_number_text.h"
#include "engine/codegen/code_text.h"

namespace qb {

// --- UIElement -----------------------------------------------------------------------------

UIElement::UIElement(SymScalar variable)
    : variable_(std::move(variable)),
      caption_(variable_->ToJava()),
      elementName_(L"UI" + variable_->ToJava()) {}

// Printed anew on each call, whereas the element name was built from this text once, in the
// constructor.
std::wstring UIElement::JavaText() const { return variable_->ToJava(); }
std::wstring UIElement::MathematicaText() const { return variable_->ToMathematica(0); }
std::wstring UIElement::MathematicaElementName() const { return L"UI" + MathematicaText(); }

void UIElement::WriteDeclaration(std::wstring&) const {}
void UIElement::WriteCreation(const std::wstring&, const std::wstring&, std::wstring&) const {}
void UIElement::WriteInputUpdate(const std::wstring&, std::wstring&) const {}
void UIElement::WriteOutputUpdate(const std::wstring&, std::wstring&) const {}
void UIElement::WriteIncrement(const std::wstring&, std::wstring&) const {}
// Returning false tells the list that no variable was written, so the next one gets no comma on
// this element's account.
bool UIElement::WriteModuleVariable(std::wstring&, bool) const { return false; }
void UIElement::WriteControl(std::wstring&, bool) const {}
void UIElement::WriteModuleBinding(std::wstring&) const {}
void UIElement::WriteLocator(std::wstring&) const {}
int32_t UIElement::PanelRows() const { return 1; }

// The label goes in before the control, so the caption precedes it in the panel. The caption
// passes through CodeStringLiteral, so a quote in it cannot end the Java string.
void UIElement::WriteLabelAndAdd(const std::wstring& panel, std::wstring& out) const {
    AppendLine(out, panel + L".add(new Label( " + CodeStringLiteral(CodeLanguage::kJava, caption_) +
                        L"));");
    AppendLine(out, panel + L".add(" + elementName_ + L");");
}

// The space is joined to the caption before escaping, so it lies inside the literal and separates
// caption and control.
void UIElement::WriteRow(const std::wstring& control, bool isLast, std::wstring& out) const {
    AppendLine(out, L"Row[{Text[" + CodeStringLiteral(CodeLanguage::kMathematica, caption_ + L" ") +
                        L"]," + control + L"}]" + (isLast ? L"" : L","));
}

// --- Output --------------------------------------------------------------------------------

OutputUIElement::OutputUIElement(SymScalar variable) : UIElement(std::move(variable)) {
    // Replaces the name set by the base constructor. A variable t used both as input and as output
    // gives the fields UIt and UIOUTt, which would otherwise be declared twice under one name.
    SetElementName(L"UIOUT" + JavaText());
}

void OutputUIElement::WriteOutputUpdate(const std::wstring& canvas, std::wstring& out) const {
    AppendLine(out, ElementName() + L".SetValue(" + canvas + L"." + JavaText() + L");");
}

// --- Text field ----------------------------------------------------------------------------

void TextInputUIElement::WriteDeclaration(std::wstring& out) const {
    AppendLine(out, L"RealTextField " + ElementName() + L";");
}

void TextInputUIElement::WriteCreation(const std::wstring& canvas, const std::wstring& panel,
                                       std::wstring& out) const {
    // The field starts from the variable's value on the canvas, so the generated code must have
    // created the canvas by then.
    AppendLine(out,
               ElementName() + L" = new RealTextField( " + canvas + L"." + JavaText() + L" );");
    WriteLabelAndAdd(panel, out);
}

void TextInputUIElement::WriteInputUpdate(const std::wstring& canvas, std::wstring& out) const {
    AppendLine(out, canvas + L"." + JavaText() + L" = " + ElementName() + L".GetValue();");
}

void TextInputUIElement::WriteControl(std::wstring& out, bool isLast) const {
    // Dynamic around the bare variable makes the field work both ways: it shows the value, and an
    // entry assigns it.
    WriteRow(L"InputField[Dynamic[" + MathematicaText() + L"]]", isLast, out);
}

// --- Slider --------------------------------------------------------------------------------

HBReal SliderInputUIElement::Step() const {
    // A range from 0 to 10 gives 0.25. WriteIncrement uses this both as the distance moved and as
    // the margin at the ends.
    return (maximum_ - minimum_) * HBReal::Reciprocal(HBReal(40.0));
}

void SliderInputUIElement::WriteDeclaration(std::wstring& out) const {
    AppendLine(out, L"AnimateScrollbar " + ElementName() + L";");
}

void SliderInputUIElement::WriteCreation(const std::wstring& canvas, const std::wstring& panel,
                                         std::wstring& out) const {
    AppendLine(out, ElementName() + L" = new AnimateScrollbar( Scrollbar.HORIZONTAL," +
                        JavaNumberText(minimum_) + L"," + JavaNumberText(maximum_) + L"," + canvas +
                        L"." + JavaText() + L" );");
    WriteLabelAndAdd(panel, out);
    // animbutton is not declared by WriteDeclaration, so the surrounding Java source has to
    // declare it.
    AppendLine(out, L"animbutton = " + ElementName() + L".GetButton();");
}

void SliderInputUIElement::WriteInputUpdate(const std::wstring& canvas, std::wstring& out) const {
    AppendLine(out, canvas + L"." + JavaText() + L" = " + ElementName() + L".GetValue();");
}

// Moves first, then tests one step inside the end. For 0 to 10 the step is 0.25 and the upper
// limit 9.75: a value of at most 9.75 can reach 10 but not pass it, and anything above 9.75 turns
// the direction to -1. Below 0.25 it turns back to 1. The surrounding source must declare
// direction.
void SliderInputUIElement::WriteIncrement(const std::wstring& canvas, std::wstring& out) const {
    const HBReal step = Step();
    const std::wstring v = canvas + L"." + JavaText();
    AppendLine(out, v + L" += direction *" + JavaNumberText(step) + L";");
    const std::wstring upper = L"if (" + v + L" > " + JavaNumberText(maximum_ - step) + L" ) ";
    if (wrap_ == 0) {
        AppendLine(out, upper + L"direction = -1;");
        AppendLine(out,
                   L"if (" + v + L" < " + JavaNumberText(minimum_ + step) + L" ) direction = 1;");
    } else {
        // With wrap, a value above the limit is set to the minimum within the same step, and
        // direction is left alone.
        AppendLine(out, upper + v + L" = " + JavaNumberText(minimum_) + L";");
    }
}

void SliderInputUIElement::WriteControl(std::wstring& out, bool isLast) const {
    WriteRow(L"Slider[Dynamic[" + MathematicaText() + L"],{" + MathematicaNumberText(minimum_) +
                 L"," + MathematicaNumberText(maximum_) + L"}]",
             isLast, out);
}

// --- Drag handle ---------------------------------------------------------------------------

void DragHandleInputUIElement::WriteDeclaration(std::wstring& out) const {
    AppendLine(out, L"DraggableHandle " + ElementName() + L";");
}

// The panel goes unused: the handle is given the canvas and its two starting coordinates and is
// registered with UIhandles, which must exist before this line runs. No label is written, so the
// caption does not appear.
void DragHandleInputUIElement::WriteCreation(const std::wstring& canvas, const std::wstring&,
                                             std::wstring& out) const {
    AppendLine(out, ElementName() + L" = new DraggableHandle( " + canvas + L"," + canvas + L"." +
                        x_->ToJava() + L"," + canvas + L"." + y_->ToJava() + L" );");
    AppendLine(out, L"UIhandles.AddHandle(" + ElementName() + L");");
}

void DragHandleInputUIElement::WriteInputUpdate(const std::wstring& canvas,
                                                std::wstring& out) const {
    AppendLine(out, canvas + L"." + x_->ToJava() + L" = " + ElementName() + L".GetXValue();");
    AppendLine(out, canvas + L"." + y_->ToJava() + L" = " + ElementName() + L".GetYValue();");
}

// The variable holds both coordinates as one pair, such as UIx={1,2}, because a Locator works on a
// point. The comma leads instead of trailing, since an element cannot know whether a later one
// will write.
bool DragHandleInputUIElement::WriteModuleVariable(std::wstring& out, bool writtenBefore) const {
    if (writtenBefore) out += L",";
    AppendLine(out, MathematicaElementName() + L"={" + MathematicaNumberText(x_.Value()) + L"," +
                        MathematicaNumberText(y_.Value()) + L"}");
    return true;
}

// Makes x and y follow the pair held in the module variable. For {1,2}, First gives 1, and First
// of Rest, which is {2}, gives 2.
void DragHandleInputUIElement::WriteModuleBinding(std::wstring& out) const {
    const std::wstring handle = MathematicaElementName();
    AppendLine(out, x_->ToMathematica(0) + L"=Dynamic@First[" + handle + L"];");
    AppendLine(out, y_->ToMathematica(0) + L"=Dynamic@First[Rest[" + handle + L"]];");
}

void DragHandleInputUIElement::WriteLocator(std::wstring& out) const {
    // Dragging the locator changes the pair that WriteModuleBinding reads, so both must use the
    // same name. The leading comma means the fragment has to follow another argument.
    AppendLine(out, L",Locator[Dynamic[" + MathematicaElementName() + L"]]");
}

// --- Label ---------------------------------------------------------------------------------

void TextOutputUIElement::WriteDeclaration(std::wstring& out) const {
    AppendLine(out, L"RealLabel " + ElementName() + L";");
}

void TextOutputUIElement::WriteCreation(const std::wstring& canvas, const std::wstring& panel,
                                        std::wstring& out) const {
    AppendLine(out, ElementName() + L" = new RealLabel( " + canvas + L"." + JavaText() + L" );");
    WriteLabelAndAdd(panel, out);
}

// Dynamic outside an input control only displays the value, so the reader cannot change it here.
void TextOutputUIElement::WriteControl(std::wstring& out, bool isLast) const {
    WriteRow(L"Dynamic[" + MathematicaText() + L"]", isLast, out);
}

// --- List ----------------------------------------------------------------------------------

UIElement& UIElementList::Append(std::unique_ptr<UIElement> element) {
    // The argument is empty after the move, so the element is returned through the list. The
    // reference stays valid as the vector grows, because just the owning pointers move. A null
    // element must not be passed, since it is dereferenced at once.
    elements_.push_back(std::move(element));
    return *elements_.back();
}

void UIElementList::WriteDeclarations(std::wstring& out) const {
    for (const auto& e : elements_) e->WriteDeclaration(out);
}
void UIElementList::WriteCreations(const std::wstring& canvas, const std::wstring& panel,
                                   std::wstring& out) const {
    for (const auto& e : elements_) e->WriteCreation(canvas, panel, out);
}
void UIElementList::WriteInputUpdates(const std::wstring& canvas, std::wstring& out) const {
    for (const auto& e : elements_) e->WriteInputUpdate(canvas, out);
}
void UIElementList::WriteOutputUpdates(const std::wstring& canvas, std::wstring& out) const {
    for (const auto& e : elements_) e->WriteOutputUpdate(canvas, out);
}
void UIElementList::WriteIncrements(const std::wstring& canvas, std::wstring& out) const {
    for (const auto& e : elements_) e->WriteIncrement(canvas, out);
}
void UIElementList::WriteControls(std::wstring& out) const {
    for (size_t i = 0; i < elements_.size(); ++i) {
        elements_[i]->WriteControl(out, i + 1 == elements_.size());
    }
}
void UIElementList::WriteModuleBindings(std::wstring& out) const {
    for (const auto& e : elements_) e->WriteModuleBinding(out);
}
// The flag is set by an element that wrote, not by position. For a text field followed by handles
// a and b, the text field writes nothing, a starts without a comma and b with one.
bool UIElementList::WriteModuleVariables(std::wstring& out) const {
    bool written = false;
    for (const auto& e : elements_) {
        if (e->WriteModuleVariable(out, written)) written = true;
    }
    return written;
}
void UIElementList::WriteLocators(std::wstring& out) const {
    for (const auto& e : elements_) e->WriteLocator(out);
}
// A slider, a text field and a drag handle give 1 + 1 + 0 = 2 rows; an empty list gives 0.
int32_t UIElementList::PanelRows() const {
    int32_t rows = 0;
    for (const auto& e : elements_) rows += e->PanelRows();
    return rows;
}

}  // namespace qb
