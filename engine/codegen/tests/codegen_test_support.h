#pragma once

// A small result with intermediate variables, shared by the code generator tests:
// s = x + pi, t = s*y, result t + (s)^2 / x, with x = 2 and y = 3.

#include <string>

#include "engine/expr/nodes/divide_rvalue.h"
#include "engine/expr/nodes/power_rvalue.h"
#include "engine/expr/nodes/product_rvalue.h"
#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/nodes/sum_rvalue.h"
#include "engine/expr/sym_scalar.h"

namespace qb::codegen_test {

inline SymScalar Var(const wchar_t* name, double value) {
    return SymScalar(std::wstring(name), HBReal(value));
}
inline SymScalar Sum(std::initializer_list<SymScalar> operands) {
    return SymScalar(new SumRValue(NaryRValue::OperandList(operands)));
}
inline SymScalar Product(std::initializer_list<SymScalar> operands) {
    return SymScalar(new ProductRValue(NaryRValue::OperandList(operands)));
}
inline SymScalar Named(const wchar_t* name, const SymScalar& definition) {
    return SymScalar(new RVIntermediateVariable(Var(name, 0.0), definition, 0));
}

struct SampleResult {
    SymScalar x = Var(L"x", 2.0);
    SymScalar y = Var(L"y", 3.0);
    SymScalar s = Named(L"s", Sum({x, PiConstant()}));
    SymScalar t = Named(L"t", Product({s, y}));
    // t + (s)^2 / x: t names s inside its definition, so s must come first.
    SymScalar result =
        Sum({t, SymScalar(new DivideRValue(SymScalar(new PowerRValue(s, SymScalar(2))), x))});
};

}  // namespace qb::codegen_test
