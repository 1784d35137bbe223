/*
 * Applies a shared function handle to one argument and passes naming, evaluation, simplification
 * and ordering on to that function. The handle may be empty, as in a default-constructed node, so
 * the methods that dereference it test for that first. Copies made by Rebuild and Derivative are
 * new nodes; Rebuild reuses the same function.
 */
#include "engine/expr/nodes/function_application.h"

#include "engine/expr/streams/hb_read_file.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/expr/shared_walk_memo.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/expr/wide_string.h"

namespace qb {

SymScalar FunctionApplication::Rebuild(const SymScalar& argument) const {
    return SymScalar(new FunctionApplication(function_, argument));
}

HBReal FunctionApplication::EvaluateFunction(const HBReal& argument) const {
    if (function_.IsEmpty()) return HBReal(HBReal::Kind::Indeterminate);
    return function_->EvaluateNumeric(argument);
}

std::wstring FunctionApplication::OwnName() const {
    return function_.IsEmpty() ? std::wstring() : function_->NameText();
}

std::wstring FunctionApplication::MapleName() const {
    return function_.IsEmpty() ? std::wstring() : function_->MapleName();
}

std::wstring FunctionApplication::ToText(int32_t digits) const {
    return OwnName() + Parenthesize(Argument().ToText(digits));
}

void FunctionApplication::WriteMathMLContent(std::wstring& out, int32_t digits) const {
    AppendOpenTag(out, L"apply");
    out += function_.ToMathMLContent(digits);
    Argument()->WriteMathMLContent(out, digits);
    AppendCloseTag(out, L"apply");
}

// The outer factor is the derivative function applied to the unchanged argument: f(x^2) gives
// f'(x^2) times the derivative of x^2. Without a function the result is 0.
SymScalar FunctionApplication::Derivative(const SymScalar& variable) const {
    if (function_.IsEmpty()) return SymScalar(0);
    const SymScalar outer(new FunctionApplication(function_->DerivativeFunction(), Argument()));
    return outer * DerivativeOfOperand(Argument(), variable);
}

// With no function there is nothing to apply, so the node returns itself.
SymScalar FunctionApplication::SimplifyNode() {
    if (function_.IsEmpty()) return Self();
    return function_->EvaluateSymbolic(Argument());
}

// Orders applications by function only; the arguments play no part here. An empty handle sorts
// before a filled one and two empty ones are equal, which also keeps the final Compare from
// dereferencing an empty handle.
int32_t FunctionApplication::CompareKind(const RValue& other) const {
    const FunctionApplication* theirs = other.As<FunctionApplication>();
    if (theirs == nullptr) return RValue::CompareKind(other);
    const SymFunction& a = function_;
    const SymFunction& b = theirs->function_;
    if (a.IsEmpty() || b.IsEmpty()) {
        if (a.IsEmpty() && b.IsEmpty()) return kCompareEqual;
        return a.IsEmpty() ? kCompareBefore : kCompareAfter;
    }
    return a->Compare(*b);
}

// The base part goes first and the function second; ReadBody relies on this order.
void FunctionApplication::WriteBody(HBWriteFile& stream) const {
    FixedArityRValue::WriteBody(stream);
    function_.WriteTo(stream);
}

void FunctionApplication::ReadBody(HBReadFile& stream) {
    FixedArityRValue::ReadBody(stream);
    // Read into a local so that function_ keeps its former value if reading throws or the handle
    // turns out empty.
    SymFunction function;
    function.ReadFrom(stream);
    if (function.IsEmpty()) {
        throw StreamFormatError("function application without a function in an expression image");
    }
    function_ = std::move(function);
}

// --- RValue -------------------------------------------------------------------------------

SymFunction RValue::GetAppliedFunction() const {
    // A node of another kind yields an empty handle, so callers must test IsEmpty before using the
    // result.
    const FunctionApplication* application = As<FunctionApplication>();
    return application != nullptr ? application->Function() : SymFunction();
}

}  // namespace qb
