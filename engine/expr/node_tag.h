#pragma once

// Type tags of the expression nodes. A node's tag is what code tests to recognise
// its kind and what the expression byte image stores, so the numbers are fixed.
// Tags 6, 9, 11 and 50 belong to no node class; the byte image uses 6 for a minus
// infinity. Cheap to include: no other engine header.

#include <cstdint>

namespace qb {

enum class NodeTag : int32_t {
    None = 0,  // RValue itself and the abstract arity bases
    Integer = 1,
    Rational = 2,
    Real = 3,
    Pi = 4,
    InfiniteNumber = 5,
    Indeterminate = 7,
    Variable = 8,
    IntermediateVariable = 10,
    Sum = 12,
    Product = 13,
    List = 14,
    Difference = 15,
    Power = 16,
    Divide = 17,
    BinarySum = 18,
    BinaryProduct = 19,
    Equal = 20,
    Inequality = 21,
    EvaluateAt = 22,
    Derivative = 23,
    UMinus = 24,
    Log = 25,
    Exp = 26,
    Sin = 27,
    Cos = 28,
    Tan = 29,
    Sinh = 30,
    Cosh = 31,
    Tanh = 32,
    ASin = 33,
    ACos = 34,
    ATan = 35,
    ASinh = 36,
    ACosh = 37,
    ATanh = 38,
    Fabs = 39,
    Signum = 40,
    Sqrt = 41,
    ATan2 = 42,
    Inert = 43,
    Error = 44,
    Assumption = 45,
    ExpressionWithAssumptions = 46,
    Expand = 47,
    Simplify = 48,
    GCD = 49,
    ScalarPlusCount = 51,
    EitherOr = 52,
    Implicitize = 53,
    IfZero = 54,
    FunctionApplication = 55,
    Solve = 56,
    UnevaluatedSum = 57,
    Integral = 58,
    IndefiniteIntegral = 59,
    LogicalAnd = 60,
    LogicalOr = 61,
    LogicalNot = 62,
    Piecewise = 63,
};

// The stream code of a minus infinity (a plus infinity is written as
// NodeTag::InfiniteNumber).
inline constexpr int32_t kNegativeInfinityStreamTag = 6;

// Highest tag in use.
inline constexpr int32_t kLastNodeTag = 63;

constexpr int32_t ToInt(NodeTag tag) { return static_cast<int32_t>(tag); }

// True when some node class carries this tag (1..63 except 6, 9, 11 and 50).
constexpr bool IsNodeClassTag(int32_t tag) {
    return tag >= 1 && tag <= kLastNodeTag && tag != 6 && tag != 9 && tag != 11 && tag != 50;
}

// The number of operands of a node class by its tag: 1 to 4 for the fixed-arity
// kinds, -1 for the n-ary kinds (sum, product, list, piecewise), 0 for leaves and
// for tags of no class. A node class's tag determines its arity base.
// The elementary functions of one real argument: logarithm, exponential, the trigonometric
// and hyperbolic functions and their inverses, the absolute value and the square root.
constexpr bool IsElementaryFunctionTag(NodeTag tag) {
    switch (tag) {
        case NodeTag::Log:
        case NodeTag::Exp:
        case NodeTag::Sin:
        case NodeTag::Cos:
        case NodeTag::Tan:
        case NodeTag::Sinh:
        case NodeTag::Cosh:
        case NodeTag::Tanh:
        case NodeTag::ASin:
        case NodeTag::ACos:
        case NodeTag::ATan:
        case NodeTag::ASinh:
        case NodeTag::ACosh:
        case NodeTag::ATanh:
        case NodeTag::Fabs:
        case NodeTag::Sqrt:
            return true;
        default:
            return false;
    }
}

constexpr int32_t ArityOfTag(NodeTag tag) {
    switch (tag) {
        case NodeTag::Sum:
        case NodeTag::Product:
        case NodeTag::List:
        case NodeTag::Piecewise:
            return -1;
        case NodeTag::Difference:
        case NodeTag::Power:
        case NodeTag::Divide:
        case NodeTag::BinarySum:
        case NodeTag::BinaryProduct:
        case NodeTag::Equal:
        case NodeTag::Inequality:
        case NodeTag::EvaluateAt:
        case NodeTag::Derivative:
        case NodeTag::ATan2:
        case NodeTag::GCD:
        case NodeTag::EitherOr:
        case NodeTag::Solve:
        case NodeTag::IndefiniteIntegral:
        case NodeTag::LogicalAnd:
        case NodeTag::LogicalOr:
            return 2;
        case NodeTag::Implicitize:
        case NodeTag::IfZero:
            return 3;
        case NodeTag::UnevaluatedSum:
        case NodeTag::Integral:
            return 4;
        case NodeTag::UMinus:
        case NodeTag::Log:
        case NodeTag::Exp:
        case NodeTag::Sin:
        case NodeTag::Cos:
        case NodeTag::Tan:
        case NodeTag::Sinh:
        case NodeTag::Cosh:
        case NodeTag::Tanh:
        case NodeTag::ASin:
        case NodeTag::ACos:
        case NodeTag::ATan:
        case NodeTag::ASinh:
        case NodeTag::ACosh:
        case NodeTag::ATanh:
        case NodeTag::Fabs:
        case NodeTag::Signum:
        case NodeTag::Sqrt:
        case NodeTag::Inert:
        case NodeTag::Assumption:
        case NodeTag::ExpressionWithAssumptions:
        case NodeTag::Expand:
        case NodeTag::Simplify:
        case NodeTag::ScalarPlusCount:
        case NodeTag::FunctionApplication:
        case NodeTag::LogicalNot:
            return 1;
        default:
            return 0;
    }
}

// The class name of a tag ("SumRValue", "RVInteger"), or "" for a tag of no class.
// For messages and test output.
const char* NodeClassName(NodeTag tag);

}  // namespace qb
