/*
 * Answers the requests made of a held expression when it is a scalar, mostly by forwarding to the
 * stored SymScalar or its node. Texts for other systems go through HeldScalarText with a print
 * target. Simplification runs on an unshared copy, and the result is wrapped in a new holder.
 * UseVariableInstance and ZeroIndexes work on the stored handle itself.
 */
#include "engine/expr/sym_scalar_object.h"

#include "engine/expr/algebra_exception.h"
#include "engine/expr/function_program_writer.h"
#include "engine/expr/sym_scalar_list.h"

namespace qb {

namespace {

// A handle whose node nobody else holds, so that in-place simplification cannot
// change other expressions.
SymScalar Unshared(const SymScalar& x) {
    SymScalar copy = x;
    // The plain copy above still shares its node; this step gives it a structure of its own.
    copy.CopyStructure();
    return copy;
}

}  // namespace

std::wstring SymScalarObject::ToMathMLContent(int32_t digits) const {
    return scalar_.Node().ToMathMLContent(digits);
}

std::wstring SymScalarObject::ToMathematica() const {
    return HeldScalarText(PrintTarget::kMathematica, scalar_);
}
std::wstring SymScalarObject::ToMaple() const {
    return HeldScalarText(PrintTarget::kMaple, scalar_);
}
std::wstring SymScalarObject::ToMupad() const {
    return HeldScalarText(PrintTarget::kMupad, scalar_);
}
std::wstring SymScalarObject::ToDerive() const {
    return HeldScalarText(PrintTarget::kDerive, scalar_);
}
std::wstring SymScalarObject::ToMaxima() const {
    return HeldScalarText(PrintTarget::kMaxima, scalar_);
}
std::wstring SymScalarObject::ToNSpire() const {
    return HeldScalarText(PrintTarget::kNSpire, scalar_);
}

std::wstring SymScalarObject::ToMathMLWithDefinitions(const std::wstring& content,
                                                      int32_t digits) const {
    return scalar_.ToMathMLWithDefinitions(content, digits);
}

std::wstring SymScalarObject::ToText(int32_t digits) const { return scalar_.ToText(digits); }

SymExpression SymScalarObject::SimplifiedExpression() const {
    SymScalar copy = Unshared(scalar_);
    return SymExpression(copy.MutableNode().Simplify());
}

SymExpression SymScalarObject::SubstituteAndSimplify(const SymScalar& variable,
                                                     const SymScalar& replacement,
                                                     bool keep) const {
    // Unsharing comes after the substitution, so that Simplify cannot touch anything the result
    // may still share with scalar_ or replacement.
    SymScalar substituted = Unshared(scalar_.Node().Substitute(variable, replacement, keep));
    return SymExpression(substituted.MutableNode().Simplify());
}

SymExpression SymScalarObject::NumericExpression() const {
    return SymExpression(SymScalar(scalar_.Node().NumericValue()));
}

void SymScalarObject::VarList(OrderedSymScalarList& list) const { scalar_.VarList(list); }

std::unique_ptr<SymExpressionObject> SymScalarObject::ToDegreeTrigs() const {
    // The conversion works on a private copy and simplifies it, so scalar_ keeps its radian form.
    return std::make_unique<SymScalarObject>(scalar_.ConvertRadianTrigsToDegree());
}

std::unique_ptr<SymExpressionObject> SymScalarObject::ToRadianTrigs() const {
    return std::make_unique<SymScalarObject>(scalar_.ConvertDegreeTrigsToRadian());
}

std::unique_ptr<SymExpressionObject> SymScalarObject::SimplifyStage(int32_t options1,
                                                                    int32_t options2,
                                                                    int32_t flags,
                                                                    int32_t stage) const {
    return std::make_unique<SymScalarObject>(
        scalar_.SimplifyStage(options1, options2, flags, stage));
}

std::unique_ptr<SymExpressionObject> SymScalarObject::Clone() const {
    return std::make_unique<SymScalarObject>(scalar_);
}

void SymScalarObject::UseVariableInstance(const SymScalar& variable) {
    // Clones share the node, but they keep their own variable: the call either reassigns this
    // handle or copies the structure before replacing inside it.
    scalar_.UseVariableInstance(variable);
}

// No structure is copied first, so holders sharing these nodes see the reset too.
void SymScalarObject::ZeroIndexes() { scalar_.ZeroIndexes(); }

}  // namespace qb
