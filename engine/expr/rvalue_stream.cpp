// Stream bodies of the node base and the arity bases, and the byte-image operations
// of SymScalar. Kinds with fields of their own extend these (WriteBody calls the
// base first, ReadBody likewise); the field helpers are in hb_write_file.h and
// hb_read_file.h.

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/hb_read_file.h"
#include "engine/expr/hb_write_file.h"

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
    WriteOperandList(stream, operands_);
}

void NaryRValue::ReadBody(HBReadFile& stream) {
    RValue::ReadBody(stream);
    operands_ = stream.ReadOperandList();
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

void SymScalar::DeepCopy() {
    if (node_ == nullptr) return;
    const CountedRef<HBBufObject> image =
        WriteMemoryImage([this](HBWriteFile& stream) { WriteTo(stream); });
    HBMemReadFile stream(*image);
    SymScalar copy = stream.ReadOperand();
    stream.ExpectEnd();
    copy.value_ = value_;
    *this = std::move(copy);
}

}  // namespace qb
