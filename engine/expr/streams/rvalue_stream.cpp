// Stream bodies of the node base and the arity bases, and the byte-image operations
// of SymScalar. Kinds with fields of their own extend these (WriteBody calls the
// base first, ReadBody likewise); the field helpers are in hb_write_file.h and
// hb_read_file.h.

#include <string>
#include <unordered_set>

#include "engine/expr/algebra_exception.h"
#include "engine/expr/arity_rvalue.h"
#include "engine/expr/nodes/assumption_rvalue.h"
#include "engine/expr/streams/hb_read_file.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/expr/nodes/rv_variable.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/numeric/byte_stream.h"

namespace qb {

// --- RValue ----------------------------------------------------------------------------

void RValue::WriteBody(HBWriteFile& stream) const { WriteNodeHeader(stream, *this, 0); }

void RValue::ReadBody(HBReadFile& stream) { ReadNodeHeader(stream, *this, 0); }

// --- Fixed-arity bases: the operands in order ------------------------------------------

template <int N>
void FixedArityRValue<N>::WriteBody(HBWriteFile& stream) const {
    RValue::WriteBody(stream);
    for (const SymScalar& op : operands_) op.WriteTo(stream);
}

template <int N>
void FixedArityRValue<N>::ReadBody(HBReadFile& stream) {
    RValue::ReadBody(stream);
    std::array<SymScalar, N> operands;
    for (SymScalar& op : operands) op = stream.ReadOperand();
    operands_ = std::move(operands);
}

template void FixedArityRValue<1>::WriteBody(HBWriteFile&) const;
template void FixedArityRValue<2>::WriteBody(HBWriteFile&) const;
template void FixedArityRValue<3>::WriteBody(HBWriteFile&) const;
template void FixedArityRValue<4>::WriteBody(HBWriteFile&) const;
template void FixedArityRValue<1>::ReadBody(HBReadFile&);
template void FixedArityRValue<2>::ReadBody(HBReadFile&);
template void FixedArityRValue<3>::ReadBody(HBReadFile&);
template void FixedArityRValue<4>::ReadBody(HBReadFile&);

// --- N-ary base: the operand list ------------------------------------------------------

void NaryRValue::WriteBody(HBWriteFile& stream) const {
    RValue::WriteBody(stream);
    WriteOperandList(stream, List());  // spliced first when pending
}

void NaryRValue::ReadBody(HBReadFile& stream) {
    RValue::ReadBody(stream);
    MutableOperands() = stream.ReadOperandList();
}

// --- SymScalar -------------------------------------------------------------------------

void SymScalar::WriteTo(HBWriteFile& stream) const {
    WriteHBReal(stream, value_);
    stream.WriteObject(node_);
}

void SymScalar::ReadFrom(HBReadFile& stream) {
    const HBReal value = stream.ReadHBReal();
    RValue* node = stream.ReadObject();
    // The new node gains its reference before the old one is released.
    if (node != node_) {
        if (node != nullptr) node->AddRef();
        Release(std::exchange(node_, node));
    }
    value_ = value;
}

namespace {

// The byte image holds neither a variable's fixed flag, nor its range, nor its
// has-value switch. A copy read back from the image has the original's shape, so
// the two trees are walked together and those fields copied over, each node once.
class UnstreamedFieldCopier {
  public:
    void Walk(const SymScalar& original, const SymScalar& copy) {
        if (original.IsEmpty() || copy.IsEmpty()) return;
        if (!seen_.insert(original.NodePtr()).second) return;
        if (const auto* variable = original.As<RVVariable>()) {
            CopyVariableFields(*variable, copy);
            if (variable->IsDefined()) Walk(variable->Definition(), copy.As<RVVariable>()->Definition());
            return;
        }
        if (const auto* intermediate = original.As<RVIntermediateVariable>()) {
            const auto* copied = copy.As<RVIntermediateVariable>();
            if (!intermediate->HasSelfSymbol()) Walk(intermediate->Symbol(), copied->Symbol());
            Walk(intermediate->Definition(), copied->Definition());
            return;
        }
        if (const auto* assumed = original.As<RVExpressionWithAssumptions>()) {
            WalkAssumptions(*assumed, *copy.As<RVExpressionWithAssumptions>());
        }
        const int32_t count = original->OperandCount();
        for (int32_t i = 0; i < count; ++i) {
            const SymScalar* a = original->OperandAt(i);
            const SymScalar* b = copy->OperandAt(i);
            if (a != nullptr && b != nullptr) Walk(*a, *b);
        }
    }

  private:
    static void CopyVariableFields(const RVVariable& from, const SymScalar& copy) {
        if (copy.As<RVVariable>() == nullptr) return;
        auto& target = static_cast<RVVariable&>(copy.MutableNode());  // a fresh node
        target.SetFixed(from.IsFixed());
        target.SetHasValue(from.HasValue());
        HBReal lower, upper;
        if (from.GetRange(lower, upper)) target.SetRange(lower, upper);
    }

    void WalkAssumptions(const RVExpressionWithAssumptions& from,
                         const RVExpressionWithAssumptions& to) {
        SymScalarListIterator a(from.Assumptions());
        SymScalarListIterator b(to.Assumptions());
        for (const SymScalar *x = a.First(), *y = b.First(); x != nullptr && y != nullptr;
             x = a.Next(), y = b.Next()) {
            Walk(*x, *y);
        }
    }

    std::unordered_set<const RValue*> seen_;
};

}  // namespace

// The copy reads back an image written from this very expression, so its sharing is
// trusted (HBReadFile::TrustAsOwnImage): simplification shares repeated parts, and a
// value built over a long edit can expand, path by path, far past the bound that
// guards against hostile files while holding few distinct nodes. Writing and reading
// are linear in those. Only the image's nesting bound can refuse a copy, as any other
// operation of the engine refuses an expression, not as a damaged file.
void SymScalar::DeepCopy() {
    if (node_ == nullptr) return;
    SymScalar copy;
    try {
        const CountedRef<HBBufObject> image =
            WriteMemoryImage([this](HBWriteFile& stream) { WriteTo(stream); });
        HBMemReadFile stream(*image);
        stream.TrustAsOwnImage();
        copy = stream.ReadOperand();
        stream.ExpectEnd();
    } catch (const StreamFormatError& error) {
        throw AlgebraException(std::string("the expression cannot be copied: ") + error.what());
    }
    copy.value_ = value_;
    UnstreamedFieldCopier().Walk(*this, copy);
    *this = std::move(copy);
}

}  // namespace qb
