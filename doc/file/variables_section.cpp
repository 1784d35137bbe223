#include "doc/file/variables_section.h"

#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <system_error>

#include "doc/file/doc_file_io.h"
#include "doc/file/stored_expressions.h"
#include "doc/file/xml_attribute_map.h"
#include "doc/file/xml_output_stream.h"
#include "doc/items/curves/function.h"
#include "doc/items/function_variables.h"
#include "doc/items/curves/polar_function.h"
#include "doc/items/variables.h"
#include "doc/model/doc.h"
#include "engine/algebra/function_lookup_map.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/nodes/function_application.h"
#include "engine/expr/sym_expression.h"
#include "engine/expr/sym_scalar_list.h"

namespace qb {

namespace {
const wchar_t* const kAnimationModeTexts[] = {L"once", L"continuous", L"once_pingpong", L"continuous_pingpong"};
// A variable's value as a decimal that reads back to the same number. A constraint naming
// the variable writes it with fifteen digits, this section with the file's ten decimals:
// read back, the ten decimals won and the constraint then wrote other digits. The ten
// decimals stay wherever they read back exactly (a typed value); otherwise (a value the
// solve gave) as many digits as the number needs. Both forms read as before.
wxString ExactDecimal(double value) {
    std::array<char, 400> digits{};
    char* const first = digits.data();
    char* const last = first + digits.size();
    auto written = std::to_chars(first, last, value, std::chars_format::fixed, 10);
    double back = 0;
    const auto read = std::from_chars(first, written.ptr, back);
    if (read.ec != std::errc() || back != value) written = std::to_chars(first, last, value, std::chars_format::fixed);
    return wxString(first, static_cast<std::size_t>(written.ptr - first));
}

}  // namespace

wxString AnimationModeText(int mode) {
    if (mode < 0 || mode >= static_cast<int>(std::size(kAnimationModeTexts))) return wxString();
    return kAnimationModeTexts[mode];
}

int AnimationModeOfText(const wxString& text) {
    // "once" is mode 0 like every unknown text.
    for (int mode = 1; mode < static_cast<int>(std::size(kAnimationModeTexts)); ++mode)
        if (text == kAnimationModeTexts[mode]) return mode;
    return ktVariable::kOnce;
}

// --- Writing ---------------------------------------------------------------------------------

void ktDocFileIO::WriteVariable(const ktVariable& variable, wxXmlOutputStream& stream) {
    stream.StartElement(wxS("variable"));
    stream.WriteAttribute(wxS("name"), wxString(variable.GetName()));
    const double value = variable.GetValue().Value().GetValue();
    if (std::isfinite(value)) {
        stream.WriteAttribute(wxS("value"), ExactDecimal(value));
    } else {
        stream.WriteAttribute(wxS("value"), value);
    }
    stream.WriteAttribute(wxS("min"), variable.GetMinimum().GetValue());
    stream.WriteAttribute(wxS("max"), variable.GetMaximum().GetValue());
    stream.WriteAttribute(wxS("locked"), static_cast<std::int32_t>(variable.IsLocked() ? 1 : 0));
    stream.WriteAttribute(wxS("anim_dur"), static_cast<std::int32_t>(variable.GetAnimationDuration()));
    stream.WriteAttribute(wxS("anim_mode"), AnimationModeText(variable.GetAnimationMode()));
    stream.EndElement();
}

void ktDocFileIO::WriteAllVariables(const ktDoc& document, wxXmlOutputStream& stream) {
    // The container is ordered by name: the file lists the variables alphabetically.
    for (const auto& entry : document.GetVariables().WithEngineVariables()) WriteVariable(entry.second, stream);
}

void ktDocFileIO::WriteFunctionVariable(const ktFunctionVariable& variable, wxXmlOutputStream& stream) {
    const auto* application = variable.GetValue().As<FunctionApplication>();
    if (application == nullptr || application->Function().IsEmpty()) return;
    const SymFunction& function = application->Function();
    const SymFunction definition = function->GetDefinition();
    if (definition.IsEmpty()) return;
    // The body is written in X; the argument beside it.
    const SymScalar x = MakeFunctionParameterX();
    const SymScalar body = definition->EvaluateSymbolic(x);
    const wxString name(function->NameText());
    stream.StartElement(wxS("function_variable"));
    stream.WriteAttribute(wxS("Name"), name);
    WriteSymScalarElement(stream, wxS("x0"), SymExpression(application->Argument()), true);
    WriteSymScalarElement(stream, name, SymExpression(body), true);
    // The values of the body's variables, so that a reader sees them as written.
    OrderedSymScalarList used;
    body.VarListExcept(used, x);
    for (int32_t i = 0; i < used.Count(); ++i) {
        HBName component;
        if (!SymScalar::VariableName(*used.At(i), &component)) continue;
        stream.StartElement(wxS("function_variable_component"));
        stream.WriteAttribute(wxS("name"), wxString(component.GetText()));
        stream.WriteAttribute(wxS("value"), used.At(i)->Value().GetValue());
        stream.EndElement();
    }
    stream.EndElement();
}

void ktDocFileIO::WriteAllFunctionVariables(const ktDoc& document, wxXmlOutputStream& stream) {
    // By name, in character-code order (the container's).
    for (const auto& entry : document.GetFunctions().GetFunctions()) WriteFunctionVariable(entry.second, stream);
}

void ktDocFileIO::WriteVariablesSection(const ktDoc& document, wxXmlOutputStream& stream) {
    stream.WriteBanner(wxS("variables"), wxS("*"), 3);
    stream.StartElement(wxS("variables"));
    WriteAllVariables(document, stream);
    WriteAllFunctionVariables(document, stream);
    stream.EndElement();
}

void ktDocFileIO::WriteSelectionVariables(ktDoc& document, wxXmlOutputStream& stream) {
    if (!document.HasEngine()) return;
    // The engine collects over the objects carrying its mark, which is the selected state
    // of their items: clearing the marks here would deselect the user's figures.
    OrderedSymScalarList used;
    document.GetEngine()->CollectVariables(used);

    stream.WriteBanner(wxS("variables"), wxS("*"), 3);
    stream.StartElement(wxS("variables"));
    const ktVariableContainer::VariableMap variables = document.GetVariables().WithEngineVariables();
    for (int i = 0; i < used.Count(); ++i) {
        HBName name;
        if (!SymScalar::VariableName(*used.At(i), &name)) continue;
        const auto found = variables.find(name.GetText());
        if (found != variables.end()) WriteVariable(found->second, stream);
    }
    stream.EndElement();
}

void ktDocFileIO::WriteSelectionFunctionVariables(ktDoc& document, wxXmlOutputStream& stream) {
    stream.WriteBanner(wxS("function variables"), wxS("*"), 3);
    stream.StartElement(wxS("function_variables"));
    if (document.HasEngine()) {
        // The user functions the copied figures apply, found as the variables are (over
        // the objects the selection marks).
        std::vector<std::wstring> names;
        document.GetEngine()->CollectFunctionNames(names);
        // A curve given by formulas keeps its forms beside the values the engine lists:
        // the functions they apply are listed from the forms themselves.
        FunctionNameListFunctional listed(names);
        for (const ktItemWeakRef& selected : document.GetSelectedItems()) {
            const ktItemLock<ktFunction> function(selected);
            if (!function) continue;
            SymScalar forms[3] = {SymScalar(nullptr), SymScalar(nullptr), SymScalar(nullptr)};
            function->GetXExpression(forms[0]);
            function->GetYExpression(forms[1]);
            if (const auto* polar = dynamic_cast<const ktPolarFunction*>(function.Get()))
                polar->GetRadiusExpression(forms[2]);
            for (SymScalar& form : forms)
                if (!form.IsEmpty()) listed.Apply(form);
        }
        const ktFunctionContainer::FunctionMap& functions = document.GetFunctions().GetFunctions();
        for (const std::wstring& name : names) {
            const auto found = functions.find(name);
            if (found != functions.end()) WriteFunctionVariable(found->second, stream);
        }
    }
    stream.EndElement();
}

void ktDocFileIO::WriteSelectionVariablesSection(ktDoc& document, wxXmlOutputStream& stream) {
    stream.WriteBanner(wxS("variables"), wxS("*"), 3);
    stream.StartElement(wxS("variables"));
    WriteSelectionVariables(document, stream);
    WriteSelectionFunctionVariables(document, stream);
    stream.EndElement();
}

// --- Reading ---------------------------------------------------------------------------------

void RegisterVariableHandlers(ktDocXmlParser& parser) {
    parser.RegisterHandler("variables", std::make_shared<DXH_Variables>(parser));
    parser.RegisterHandler("variable", std::make_shared<DXH_Variable>(parser));
    auto components = std::make_shared<ktFunctionComponentTable>();
    parser.RegisterHandler("function_variable", std::make_shared<DXH_FunctionVariable>(parser, components));
    parser.RegisterHandler("function_variable_component",
                           std::make_shared<DXH_FunctionVariableComponent>(parser, components));
}

void DXH_Variables::StartElement(const XmlChString&, XmlAttributeMap&) {
    ktDoc* document = Parser()->GetDocument();
    if (document == nullptr || Parser()->GetPasteMode()) return;
    document->GetVariables().GetVariables().clear();
}

void DXH_Variables::EndElement(const XmlChString&, wxString) {
    if (ktDoc* document = Parser()->GetDocument()) document->SynchronizeVariables();
}

void DXH_Variable::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    ktDocXmlParser& parser = *Parser();
    ktDoc* document = parser.GetDocument();
    if (document == nullptr) return;
    const wxString text(attributes[L"name"]);
    if (parser.IsExistingVariableName(text)) return;
    ktVariableContainer::VariableMap& variables = document->GetVariables().GetVariables();
    if (parser.GetPasteMode() && variables.count(text.ToStdWstring()) != 0) return;

    const int locked = ReadIntegerOr(attributes, L"locked", 0);
    ktVariable variable(HBName(text.ToStdWstring()), SymScalar(HBReal(ReadRealOr(attributes, L"value", 0.0))),
                        locked != 0);
    // The stored range, not the one the constructor derives from the value.
    variable.SetMinimum(HBReal(ReadRealOr(attributes, L"min", 0.0)));
    variable.SetMaximum(HBReal(ReadRealOr(attributes, L"max", 1.0)));
    variable.SetAnimationDuration(ReadIntegerOr(attributes, L"anim_dur", ktVariable::kDefaultAnimationDuration));
    variable.SetAnimationMode(AnimationModeOfText(attributes[L"anim_mode"]));
    variables[variable.GetName()] = variable;
}

void DXH_FunctionVariable::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    components_->clear();
    name_ = attributes[L"Name"];
    Parser()->ClearExpressions();
}

void DXH_FunctionVariableComponent::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    (*components_)[attributes[L"name"]] = ReadRealOr(attributes, L"value", 0.0);
}

void DXH_FunctionVariable::EndElement(const XmlChString&, wxString) {
    ktDocXmlParser& parser = *Parser();
    ktDoc* document = parser.GetDocument();
    if (document == nullptr || name_.empty()) return;
    if (parser.IsExistingFunctionVariableName(name_)) return;
    if (parser.GetPasteMode() && document->GetFunctions().GetFunctions().count(name_.ToStdWstring()) != 0) return;
    SymExpression body = parser.GetValue(name_).GetExpression();
    const SymExpression argument = parser.GetValue(wxS("x0")).GetExpression();
    if (!body.IsScalar() || !argument.IsScalar()) return;
    // The body's variables carry the values they had when the function was written (the
    // table is ordered by name); a component the body does not use changes nothing.
    for (const auto& [component, value] : *components_) {
        const SymScalar variable(component.ToStdWstring(), HBReal(value));
        body = body.Object()->SubstituteAndSimplify(variable, variable, false);
        if (!body.IsScalar()) return;
    }
    const HBName name(name_.ToStdWstring());
    const SymFunction definition(new SymFunctionBody(body.AsScalar(), MakeFunctionParameterX()));
    const SymFunction function(new SymGenericFunction(name, definition));
    const ktFunctionVariable variable(name, SymScalar(new FunctionApplication(function, argument.AsScalar())));
    document->GetFunctions().SetVariable(name_.ToStdWstring(), variable);
}

}  // namespace qb
