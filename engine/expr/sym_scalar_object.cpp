#include "engine/expr/sym_scalar_object.h"

#include "engine/expr/algebra_exception.h"
#include "engine/expr/sym_scalar_list.h"

namespace qb {

namespace {

// The texts of other algebra systems need the definitions of the intermediate variables
// written by their code generators, the typeset layout needs the layout builders and the
// staged simplification needs the substitute-and-simplify routines: until those exist
// these operations answer with this error rather than with a plausible but wrong value.
[[noreturn]] void Missing(const char* what) {
    throw NotImplementedError(std::string("scalar expression value: ") + what);
}

// A handle whose node nobody else holds, so that in-place simplification cannot
// change other expressions.
SymScalar Unshared(const SymScalar& x) {
    SymScalar copy = x;
    copy.CopyStructure();
    return copy;
}

}  // namespace

std::wstring SymScalarObject::ToMathMLContent(int32_t digits) const {
    return scalar_.Node().ToMathMLContent(digits);
}

std::wstring SymScalarObject::ToMathematica() const { Missing("Mathematica text"); }
std::wstring SymScalarObject::ToMaple() const { Missing("Maple text"); }
std::wstring SymScalarObject::ToMupad() const { Missing("MuPAD text"); }
std::wstring SymScalarObject::ToDerive() const { Missing("Derive text"); }
std::wstring SymScalarObject::ToMaxima() const { Missing("Maxima text"); }
std::wstring SymScalarObject::ToNSpire() const { Missing("TI-Nspire text"); }

std::wstring SymScalarObject::ToMathMLWithDefinitions(const std::wstring& content,
                                                      int32_t digits) const {
    return scalar_.ToMathMLWithDefinitions(content, digits);
}

std::wstring SymScalarObject::ToText(int32_t digits) const { return scalar_.ToText(digits); }

MUIRef SymScalarObject::BuildLayout(const LayoutOptions&) const { Missing("typeset layout"); }

SymExpression SymScalarObject::SimplifiedExpression() const {
    SymScalar copy = Unshared(scalar_);
    return SymExpression(copy.MutableNode().Simplify());
}

SymExpression SymScalarObject::SubstituteAndSimplify(const SymScalar& variable,
                                                     const SymScalar& replacement,
                                                     bool keep) const {
    SymScalar substituted = Unshared(scalar_.Node().Substitute(variable, replacement, keep));
    return SymExpression(substituted.MutableNode().Simplify());
}

SymExpression SymScalarObject::NumericExpression() const {
    return SymExpression(SymScalar(scalar_.Node().NumericValue()));
}

void SymScalarObject::VarList(OrderedSymScalarList& list) const { scalar_.VarList(list); }

std::unique_ptr<SymExpressionObject> SymScalarObject::ToDegreeTrigs() const {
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
    scalar_.UseVariableInstance(variable);
}

void SymScalarObject::ZeroIndexes() { scalar_.ZeroIndexes(); }

}  // namespace qb
