// Stream bodies of the node bases and the byte-image operations of SymScalar. They
// wait for the expression stream classes (HBWriteFile, HBReadFile); until those are
// part of the build every entry point throws NotImplementedError.

#include "engine/expr/algebra_exception.h"
#include "engine/expr/arity_rvalue.h"

namespace qb {

namespace {

[[noreturn]] void ThrowNoStream(const char* operation) {
    throw NotImplementedError(std::string(operation) + " (expression byte image)");
}

}  // namespace

void RValue::WriteBody(HBWriteFile&) const { ThrowNoStream("RValue::WriteBody"); }
void RValue::ReadBody(HBReadFile&) { ThrowNoStream("RValue::ReadBody"); }

template <int N>
void FixedArityRValue<N>::WriteBody(HBWriteFile&) const {
    ThrowNoStream("FixedArityRValue::WriteBody");
}

template <int N>
void FixedArityRValue<N>::ReadBody(HBReadFile&) {
    ThrowNoStream("FixedArityRValue::ReadBody");
}

template void FixedArityRValue<1>::WriteBody(HBWriteFile&) const;
template void FixedArityRValue<2>::WriteBody(HBWriteFile&) const;
template void FixedArityRValue<3>::WriteBody(HBWriteFile&) const;
template void FixedArityRValue<4>::WriteBody(HBWriteFile&) const;
template void FixedArityRValue<1>::ReadBody(HBReadFile&);
template void FixedArityRValue<2>::ReadBody(HBReadFile&);
template void FixedArityRValue<3>::ReadBody(HBReadFile&);
template void FixedArityRValue<4>::ReadBody(HBReadFile&);

void NaryRValue::WriteBody(HBWriteFile&) const { ThrowNoStream("NaryRValue::WriteBody"); }
void NaryRValue::ReadBody(HBReadFile&) { ThrowNoStream("NaryRValue::ReadBody"); }

void SymScalar::WriteTo(HBWriteFile&) const { ThrowNoStream("SymScalar::WriteTo"); }
void SymScalar::ReadFrom(HBReadFile&) { ThrowNoStream("SymScalar::ReadFrom"); }

void SymScalar::DeepCopy() {
    if (node_ == nullptr) return;
    ThrowNoStream("SymScalar::DeepCopy");
}

}  // namespace qb
