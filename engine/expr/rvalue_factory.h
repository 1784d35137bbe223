#pragma once

// Creation of expression nodes by type tag: the one place that knows every node
// class. The expression stream reader makes empty nodes here and lets them read
// their bodies; the SymScalar builders make operator and function nodes here over
// their operands, so they need no header of a particular kind.
//
// A kind is added by giving it a `case` in Create (rvalue_factory.cpp), plus a
// maker below when the SymScalar builders create it with more than operands. Every
// node class has its case; a class tag without one (a kind named in node_tag.h but
// not added here) throws NotImplementedError, never a silent stand-in.

#include <cstdint>
#include <initializer_list>

#include "engine/expr/sym_scalar.h"

namespace qb {

class RValueFactory {
public:
    // A new default-constructed node of the kind (operand handles empty, to be
    // filled), for the stream reader. Tag 6 makes a minus infinity. Tags of no node
    // class (below 1, above 63, 9, 11, 50) give null.
    static RValue* Create(int32_t tag);

    // A new node of the given operator or function kind over the operands, which
    // must match its arity (one to four, or any number for the n-ary kinds).
    static RValue* MakeWithOperands(NodeTag tag, std::initializer_list<SymScalar> operands);

    // Leaves and kinds with own fields.
    static RValue* MakeInteger(int32_t n);
    static RValue* MakeRational(int16_t numerator, int16_t denominator);  // reduced
    static RValue* MakeReal(const HBReal& value);
    static RValue* MakeVariable(const HBName& name, const HBReal& value);
    // Sine, cosine or tangent over x, with the degrees flag.
    static RValue* MakeTrig(NodeTag tag, const SymScalar& x, bool degrees);

    // Test seam: Create answers for the tag with the given function (null restores
    // the built-in answer). Returns the previous one. Not for production code.
    using Creator = RValue* (*)();
    static Creator SetCreatorForTesting(NodeTag tag, Creator creator);
};

}  // namespace qb
