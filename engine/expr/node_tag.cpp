/*
 * Turns a node tag into the name of its C++ class through a single switch, with an empty string
 * for a value that has no class.
 */
#include "engine/expr/node_tag.h"

namespace qb {

// The result points to a string literal: it stays valid for the whole run and must not be freed or
// written to. It is never null, so callers can print it directly and test for an empty first
// character to detect a tag without a class.
const char* NodeClassName(NodeTag tag) {
    // One line per tag, as a table.
    // clang-format off
    switch (tag) {
        // The names are spelled out because they cannot be derived from the enumerators by one
        // rule: some put RV in front, as here, while others put RValue behind, as in SumRValue.
        case NodeTag::Integer: return "RVInteger";
        case NodeTag::Rational: return "RVRational";
        case NodeTag::Real: return "RVReal";
        case NodeTag::Pi: return "RVPi";
        case NodeTag::InfiniteNumber: return "RVInfiniteNumber";
        case NodeTag::Indeterminate: return "RVIndeterminate";
        case NodeTag::Variable: return "RVVariable";
        case NodeTag::IntermediateVariable: return "RVIntermediateVariable";
        case NodeTag::Sum: return "SumRValue";
        case NodeTag::Product: return "ProductRValue";
        case NodeTag::List: return "ListRValue";
        case NodeTag::Difference: return "DifferenceRValue";
        case NodeTag::Power: return "PowerRValue";
        case NodeTag::Divide: return "DivideRValue";
        case NodeTag::BinarySum: return "BinarySumRValue";
        case NodeTag::BinaryProduct: return "BinaryProductRValue";
        case NodeTag::Equal: return "EqualRValue";
        case NodeTag::Inequality: return "InequalityRValue";
        case NodeTag::EvaluateAt: return "EvaluateAtRValue";
        case NodeTag::Derivative: return "DerivativeRValue";
        case NodeTag::UMinus: return "UMinusRValue";
        case NodeTag::Log: return "LogRValue";
        case NodeTag::Exp: return "ExpRValue";
        case NodeTag::Sin: return "SinRValue";
        case NodeTag::Cos: return "CosRValue";
        case NodeTag::Tan: return "TanRValue";
        case NodeTag::Sinh: return "SinhRValue";
        case NodeTag::Cosh: return "CoshRValue";
        case NodeTag::Tanh: return "TanhRValue";
        case NodeTag::ASin: return "ASinRValue";
        case NodeTag::ACos: return "ACosRValue";
        case NodeTag::ATan: return "ATanRValue";
        case NodeTag::ASinh: return "ASinhRValue";
        case NodeTag::ACosh: return "ACoshRValue";
        case NodeTag::ATanh: return "ATanhRValue";
        case NodeTag::Fabs: return "FabsRValue";
        case NodeTag::Signum: return "SignumRValue";
        case NodeTag::Sqrt: return "SqrtRValue";
        case NodeTag::ATan2: return "ATan2RValue";
        case NodeTag::Inert: return "InertRValue";
        case NodeTag::Error: return "RVError";
        case NodeTag::Assumption: return "RVAssumption";
        case NodeTag::ExpressionWithAssumptions: return "RVExpressionWithAssumptions";
        case NodeTag::Expand: return "ExpandRValue";
        case NodeTag::Simplify: return "SimplifyRValue";
        case NodeTag::GCD: return "GCDRValue";
        case NodeTag::ScalarPlusCount: return "RVScalarPlusCount";
        case NodeTag::EitherOr: return "EitherOrRValue";
        case NodeTag::Implicitize: return "ImplicitizeRValue";
        case NodeTag::IfZero: return "IfZeroRValue";
        // This name follows neither pattern, having no RV in front and no RValue behind.
        case NodeTag::FunctionApplication: return "FunctionApplication";
        case NodeTag::Solve: return "SolveRValue";
        case NodeTag::UnevaluatedSum: return "UnevaluatedSumRValue";
        case NodeTag::Integral: return "IntegralRValue";
        case NodeTag::IndefiniteIntegral: return "IndefiniteIntegralRValue";
        case NodeTag::LogicalAnd: return "LogicalAndRValue";
        case NodeTag::LogicalOr: return "LogicalOrRValue";
        case NodeTag::LogicalNot: return "LogicalNotRValue";
        case NodeTag::Piecewise: return "PiecewiseRValue";
        // There is deliberately no default label, which lets compilers that check enum switches
        // warn when a new enumerator has no line here. None leaves the switch and reaches the
        // empty string below, and so does a number cast to NodeTag that matches no enumerator,
        // such as 6, 9, 11 or 50.
        case NodeTag::None: break;
    }
    // clang-format on
    return "";
}

}  // namespace qb
