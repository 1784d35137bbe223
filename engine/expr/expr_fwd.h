#pragma once

// Forward declarations of the expression layer, for headers that only name these
// types. Includes the type tags, which are cheap.

#include <cstdint>

#include "engine/expr/node_tag.h"

namespace qb {

class HBReal;
class BigInteger;
class BigRational;
class HBName;
class HBWriteFile;
class HBReadFile;
class MUIObject;
struct LayoutOptions;
template <class T>
class CountedRef;

class RValue;
class SymScalar;
class SymScalarComparison;
class SymScalarFunctional;
class DecompositionVisitor;
class IntegerTransformer;
class SymFunction;
// The other algebra systems a printer writes for (system_printers.h).
enum class PrintTarget : int32_t;

// Arity bases.
class UnaryRValue;
class BinaryRValue;
class TernaryRValue;
class QuaternaryRValue;
class NaryRValue;

// Leaves.
class RVNumeric;
class RVInteger;
class RVRational;
class RVReal;
class RVPi;
class RVInfiniteNumber;
class RVIndeterminate;
class RVVariable;
class RVIntermediateVariable;
class RVError;

// Many-operand kinds.
class SumRValue;
class ProductRValue;
class ListRValue;
class PiecewiseRValue;

// Two-operand kinds.
class DifferenceRValue;
class PowerRValue;
class DivideRValue;
class BinarySumRValue;
class BinaryProductRValue;
class EqualRValue;
class InequalityRValue;
class EvaluateAtRValue;
class DerivativeRValue;
class ATan2RValue;
class GCDRValue;
class EitherOrRValue;
class SolveRValue;
class IndefiniteIntegralRValue;
class LogicalAndRValue;
class LogicalOrRValue;

// One-operand kinds.
class UMinusRValue;
class LogRValue;
class ExpRValue;
class SinRValue;
class CosRValue;
class TanRValue;
class SinhRValue;
class CoshRValue;
class TanhRValue;
class ASinRValue;
class ACosRValue;
class ATanRValue;
class ASinhRValue;
class ACoshRValue;
class ATanhRValue;
class FabsRValue;
class SignumRValue;
class SqrtRValue;
class InertRValue;
class RVAssumption;
class RVExpressionWithAssumptions;
class ExpandRValue;
class SimplifyRValue;
class RVScalarPlusCount;
class FunctionApplication;
class LogicalNotRValue;

// Three- and four-operand kinds.
class ImplicitizeRValue;
class IfZeroRValue;
class UnevaluatedSumRValue;
class IntegralRValue;

}  // namespace qb
