/*
 * Turns a type tag into a new expression node on the heap, either empty for the stream reader to
 * fill or already holding operands or a value. Create checks the tag, then asks the table of test
 * overrides, then falls to a switch over the built-in classes. MakeWithOperands builds on Create
 * and installs the operands through the arity bases, while the makers for leaves and trigonometric
 * nodes call constructors directly. Nodes are returned as raw pointers, so the caller has to take
 * them over. The override table is the only state kept between calls.
 */
#include "engine/expr/rvalue_factory.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/expr/algebra_exception.h"
#include "engine/expr/arity_rvalue.h"
#include "engine/expr/nodes/assumption_rvalue.h"
#include "engine/expr/nodes/atan2_rvalue.h"
#include "engine/expr/nodes/binary_operators.h"
#include "engine/expr/nodes/derivative_rvalue.h"
#include "engine/expr/nodes/difference_rvalue.h"
#include "engine/expr/nodes/divide_rvalue.h"
#include "engine/expr/nodes/either_or_rvalue.h"
#include "engine/expr/nodes/evaluate_at_rvalue.h"
#include "engine/expr/nodes/function_application.h"
#include "engine/expr/nodes/function_rvalue.h"
#include "engine/expr/nodes/gcd_rvalue.h"
#include "engine/expr/nodes/if_zero_rvalue.h"
#include "engine/expr/nodes/implicitize_rvalue.h"
#include "engine/expr/nodes/inert_rvalue.h"
#include "engine/expr/nodes/integral_rvalue.h"
#include "engine/expr/nodes/inverse_trig_rvalue.h"
#include "engine/expr/nodes/list_rvalue.h"
#include "engine/expr/nodes/logic_rvalue.h"
#include "engine/expr/nodes/piecewise_rvalue.h"
#include "engine/expr/nodes/power_rvalue.h"
#include "engine/expr/nodes/product_rvalue.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/rv_real.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/nodes/rv_variable.h"
#include "engine/expr/nodes/solve_rvalue.h"
#include "engine/expr/nodes/special_unary_rvalue.h"
#include "engine/expr/nodes/sum_rvalue.h"
#include "engine/expr/nodes/trig_rvalue.h"
#include "engine/expr/nodes/uminus_rvalue.h"
#include "engine/expr/nodes/unevaluated_sum_rvalue.h"

namespace qb {

namespace {

// Every tag of a node class has its case below; reaching this is a programming error
// (a class tag added without its case).
[[noreturn]] void ThrowNoCase(int32_t tag) {
    const char* name = NodeClassName(static_cast<NodeTag>(tag));
    throw std::logic_error(std::string("RValueFactory::Create: no case for node kind ") + name +
                           " (tag " + std::to_string(tag) + ")");
}

// Indexed by the tag's number, hence the extra slot for index 0. Slots start null, which means no
// override. The table belongs to the process and not to a thread, so an override affects creation
// everywhere until it is put back.
std::array<RValueFactory::Creator, kLastNodeTag + 1> gTestCreators{};

}  // namespace

// The order of the checks matters: minus infinity first, then the class test that rejects unusable
// tags with null, then the test override, and last the built-in class.
RValue* RValueFactory::Create(int32_t tag) {
    // Both infinities are one class told apart by the sign passed here, -1 against 1 in the
    // switch. Because this returns before the override table is read, an override stored under
    // this tag has no effect.
    if (tag == kNegativeInfinityStreamTag) return new RVInfiniteNumber(-1);
    // Every node class can be read back, also the request nodes (expand, simplify,
    // gcd, scalar plus count) that an image may hold.
    if (!IsNodeClassTag(tag)) return nullptr;
    // The class test above has to come first, since operator[] does not check its index: a tag of
    // -1 cast to size_t would become a huge one.
    if (const Creator creator = gTestCreators[static_cast<size_t>(tag)]) return creator();
    switch (static_cast<NodeTag>(tag)) {
        // One case per node class of this build.
        // clang-format off
        case NodeTag::Integer: return new RVInteger;
        case NodeTag::Rational: return new RVRational;
        case NodeTag::Real: return new RVReal;
        case NodeTag::Pi: return new RVPi;
        case NodeTag::InfiniteNumber: return new RVInfiniteNumber(1);
        case NodeTag::Indeterminate: return new RVIndeterminate;
        case NodeTag::Error: return new RVError;
        case NodeTag::Variable: return new RVVariable;
        case NodeTag::IntermediateVariable: return new RVIntermediateVariable;
        case NodeTag::Sum: return new SumRValue;
        case NodeTag::Product: return new ProductRValue;
        case NodeTag::List: return new ListRValue;
        case NodeTag::Piecewise: return new PiecewiseRValue;
        case NodeTag::Difference: return new DifferenceRValue;
        case NodeTag::Power: return new PowerRValue;
        case NodeTag::Divide: return new DivideRValue;
        case NodeTag::BinarySum: return new BinarySumRValue;
        case NodeTag::BinaryProduct: return new BinaryProductRValue;
        case NodeTag::Equal: return new EqualRValue;
        case NodeTag::Inequality: return new InequalityRValue;
        case NodeTag::EvaluateAt: return new EvaluateAtRValue;
        case NodeTag::UMinus: return new UMinusRValue;
        case NodeTag::EitherOr: return new EitherOrRValue;
        case NodeTag::IfZero: return new IfZeroRValue;
        case NodeTag::LogicalAnd: return new LogicalAndRValue;
        case NodeTag::LogicalOr: return new LogicalOrRValue;
        case NodeTag::LogicalNot: return new LogicalNotRValue;
        case NodeTag::Log: return new LogRValue;
        case NodeTag::Exp: return new ExpRValue;
        case NodeTag::Sin: return new SinRValue;
        case NodeTag::Cos: return new CosRValue;
        case NodeTag::Tan: return new TanRValue;
        case NodeTag::Sinh: return new SinhRValue;
        case NodeTag::Cosh: return new CoshRValue;
        case NodeTag::Tanh: return new TanhRValue;
        case NodeTag::ASin: return new ASinRValue;
        case NodeTag::ACos: return new ACosRValue;
        case NodeTag::ATan: return new ATanRValue;
        case NodeTag::ASinh: return new ASinhRValue;
        case NodeTag::ACosh: return new ACoshRValue;
        case NodeTag::ATanh: return new ATanhRValue;
        case NodeTag::Fabs: return new FabsRValue;
        case NodeTag::Signum: return new SignumRValue;
        case NodeTag::Sqrt: return new SqrtRValue;
        case NodeTag::ATan2: return new ATan2RValue;
        case NodeTag::Derivative: return new DerivativeRValue;
        case NodeTag::Solve: return new SolveRValue;
        case NodeTag::IndefiniteIntegral: return new IndefiniteIntegralRValue;
        case NodeTag::GCD: return new GCDRValue;
        case NodeTag::Integral: return new IntegralRValue;
        case NodeTag::UnevaluatedSum: return new UnevaluatedSumRValue;
        case NodeTag::Implicitize: return new ImplicitizeRValue;
        case NodeTag::Expand: return new ExpandRValue;
        case NodeTag::Simplify: return new SimplifyRValue;
        case NodeTag::Inert: return new InertRValue;
        case NodeTag::Assumption: return new RVAssumption;
        case NodeTag::ExpressionWithAssumptions: return new RVExpressionWithAssumptions;
        case NodeTag::ScalarPlusCount: return new RVScalarPlusCount;
        case NodeTag::FunctionApplication: return new FunctionApplication;
        // clang-format on
        default:
            // ThrowNoCase does not return, so no return statement is needed after the switch.
            ThrowNoCase(tag);
    }
}

// Checks the operand count before allocating anything, gets an empty node from Create, then fills
// it. Since it goes through Create, a test override for the tag applies here too, and its node
// must have the arity that belongs to the tag.
RValue* RValueFactory::MakeWithOperands(NodeTag tag, std::initializer_list<SymScalar> operands) {
    const int32_t arity = ArityOfTag(tag);
    // Arity 0 marks kinds that cannot be built from operands, a positive arity demands exactly
    // that count, and a negative one accepts any. Three operands for a kind of arity 2 throw, as 3
    // != 2, while an empty list for an n-ary kind passes.
    if (arity == 0 || (arity > 0 && static_cast<int32_t>(operands.size()) != arity)) {
        throw AlgebraException(std::string("cannot build ") + NodeClassName(tag) + " over " +
                               std::to_string(operands.size()) + " operands");
    }
    // Held by a smart pointer so that the node is freed if installing the operands throws.
    std::unique_ptr<RValue> node(Create(ToInt(tag)));
    const SymScalar* first = operands.begin();
    // The arity is known only at run time but the base class takes it as a template argument, so
    // each size needs its own case. A fixed-extent span requires a count equal to its extent,
    // which the check above guarantees.
    switch (arity) {
        case 1:
            AsFixedArity<1>(*node)->SetOperands(std::span<const SymScalar, 1>(first, 1));
            break;
        case 2:
            AsFixedArity<2>(*node)->SetOperands(std::span<const SymScalar, 2>(first, 2));
            break;
        case 3:
            AsFixedArity<3>(*node)->SetOperands(std::span<const SymScalar, 3>(first, 3));
            break;
        case 4:
            AsFixedArity<4>(*node)->SetOperands(std::span<const SymScalar, 4>(first, 4));
            break;
        default: {
            // Negative arities land here; the handles are copied in order, replacing whatever list
            // the node had.
            AsNary(*node)->MutableOperands().assign(operands.begin(), operands.end());
            break;
        }
    }
    // Gives up ownership only once the operands are in place.
    return node.release();
}

// This maker and the ones below construct their class directly, so overrides set through
// SetCreatorForTesting do not reach them.
RValue* RValueFactory::MakeInteger(int32_t n) { return new RVInteger(n); }

RValue* RValueFactory::MakeRational(int16_t numerator, int16_t denominator) {
    return new RVRational(numerator, denominator);
}

RValue* RValueFactory::MakeReal(const HBReal& value) { return new RVReal(value); }

RValue* RValueFactory::MakeVariable(const HBName& name, const HBReal& value) {
    return new RVVariable(name, value);
}

// The degrees flag is not an operand, so MakeWithOperands has no way to pass it. Only these three
// kinds are accepted; any other tag throws before a node is allocated.
RValue* RValueFactory::MakeTrig(NodeTag tag, const SymScalar& x, bool degrees) {
    switch (tag) {
        case NodeTag::Sin:
            return new SinRValue(x, degrees);
        case NodeTag::Cos:
            return new CosRValue(x, degrees);
        case NodeTag::Tan:
            return new TanRValue(x, degrees);
        default:
            throw AlgebraException(std::string("not a trigonometric node kind: ") +
                                   NodeClassName(tag));
    }
}

// Returning the earlier creator lets overrides nest: installing A returns null, installing B
// returns A, and passing those results back in reverse order restores the start. Unlike the lookup
// in Create, at() checks the index and throws std::out_of_range for a tag beyond the table.
RValueFactory::Creator RValueFactory::SetCreatorForTesting(NodeTag tag, Creator creator) {
    Creator& slot = gTestCreators.at(static_cast<size_t>(ToInt(tag)));
    const Creator previous = slot;
    slot = creator;
    return previous;
}

}  // namespace qb
