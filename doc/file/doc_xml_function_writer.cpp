// The document writer's element of the curves given by formulas: "function" (pass 3, after
// the points and lines, before the loci), for function graphs, polar and parametric curves.
// The curve comes back through "Add Function" from its forms and domain.

#include "doc/file/doc_xml_output_visitor.h"

#include "doc/file/xml_output_stream.h"
#include "doc/items/curves/cartesian_function.h"
#include "doc/items/curves/parametric_curve.h"
#include "doc/items/function_variables.h"
#include "doc/items/curves/polar_function.h"
#include "engine/expr/nodes/function_application.h"
#include "engine/expr/sym_expression.h"

namespace qb {

namespace {
constexpr int kFunctionWriterPass = 3;

// The form as a stored value: the integer 0 when there is none.
ktValuePtr FunctionFormValue(const SymScalar& form) {
    return ktValuePtr(SymExpression(form.IsEmpty() ? SymScalar(0) : form));
}

// The user function a form applies at its top, when it has a body to write.
const FunctionApplication* GenericApplicationOf(const SymScalar& form) {
    if (form.IsEmpty()) return nullptr;
    const auto* application = form.As<FunctionApplication>();
    if (application == nullptr || application->Function().IsEmpty()) return nullptr;
    if (application->Function()->GetDefinition().IsEmpty()) return nullptr;
    return application;
}
}  // namespace

void ktDocXmlOutputVisitor::WriteGenericFunction(const wxString& part, const SymScalar& form) {
    const FunctionApplication* application = GenericApplicationOf(form);
    if (application == nullptr) return;
    const SymFunction& function = application->Function();
    // The body travels written in X, beside the argument it is applied to, so that the
    // reader can rebuild the function even before the variables section names it.
    const SymScalar body = function->GetDefinition()->EvaluateSymbolic(MakeFunctionParameterX());
    stream_->StartElement(wxS("function_generic"));
    stream_->WriteAttribute(wxS("Name"), wxString(function->NameText()));
    stream_->WriteAttribute(wxS("part"), part);
    WriteValue(wxS("x0"), ktValuePtr(SymExpression(application->Argument())), true);
    WriteValue(part, ktValuePtr(SymExpression(body)), true);
    stream_->EndElement();
}

void ktDocXmlOutputVisitor::VisitFunction(ktFunction& item, const ktItemWeakRef& self) {
    WriteFunctionElement(item, self, item.GetFunctionKind());
}

void ktDocXmlOutputVisitor::VisitCartesianFunction(ktCartesianFunction& item, const ktItemWeakRef& self) {
    WriteFunctionElement(item, self, ktFunction::kCartesianKind);
}

void ktDocXmlOutputVisitor::VisitParametricCurve(ktParametricCurve& item, const ktItemWeakRef& self) {
    WriteFunctionElement(item, self, ktFunction::kParametricKind);
}

void ktDocXmlOutputVisitor::VisitPolarFunction(ktPolarFunction& item, const ktItemWeakRef& self) {
    WriteFunctionElement(item, self, ktFunction::kPolarKind);
}

void ktDocXmlOutputVisitor::WriteFunctionElement(ktFunction& item, const ktItemWeakRef& self, int type) {
    if (!ShouldWrite(item, self, kFunctionWriterPass) || document_ == nullptr) return;
    stream_->StartElement(wxS("function"));
    stream_->WriteAttribute(wxS("id"), GetItemId(self));
    stream_->WriteAttribute(wxS("index"), static_cast<std::int32_t>(GetObjectIndex(self)));
    s_point anchor;
    if (!item.GetPosition(anchor)) anchor = s_point();
    stream_->WriteAttribute(wxS("x_pos"), anchor.x.GetValue());
    stream_->WriteAttribute(wxS("y_pos"), anchor.y.GetValue());
    stream_->WriteAttribute(wxS("draw_index"), static_cast<std::int32_t>(GetDrawIndex(self)));
    stream_->WriteAttribute(wxS("type"), static_cast<std::int32_t>(type));
    stream_->WriteAttribute(wxS("transform"), static_cast<std::int32_t>(item.IsTransformImage() ? 1 : 0));

    // The forms the curve is made from again: x(t), y(t) and the parameter t; a polar
    // curve keeps its angle and its radius as entered.
    SymScalar x(nullptr);
    SymScalar y(nullptr);
    SymScalar t(nullptr);
    item.GetXExpression(x);
    item.GetYExpression(y);
    item.GetParameter(t);
    if (!x.IsEmpty() && !y.IsEmpty() &&
        (GenericApplicationOf(x) != nullptr || GenericApplicationOf(y) != nullptr)) {
        WriteGenericFunction(wxS("EQX"), x);
        WriteGenericFunction(wxS("EQY"), y);
    }
    if (type == ktFunction::kPolarKind) {
        x = t;
        if (auto* polar = dynamic_cast<ktPolarFunction*>(&item)) polar->GetRadiusExpression(y);
    }
    WriteValue(wxS("t"), FunctionFormValue(t), true);
    WriteValue(wxS("y"), FunctionFormValue(y), true);
    WriteValue(wxS("x"), FunctionFormValue(x), true);
    WriteValue(wxS("start"), ktValuePtr(SymExpression(SymScalar(item.GetDomainStart()))), true);
    WriteValue(wxS("end"), ktValuePtr(SymExpression(SymScalar(item.GetDomainEnd()))), true);
    EndItemElement(item);
}

}  // namespace qb
