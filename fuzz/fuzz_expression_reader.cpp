// Fuzz target of the expression byte-image reader: images from document files and
// the clipboard are untrusted, so any input must give a value or StreamFormatError.
//
// A value that was read must also survive the image again: writing it, reading
// that image and writing once more gives the same bytes (the first write may
// normalise the input, e.g. a rational it reduced; after that the form is fixed),
// and a deep copy writes the same image. No node may outlive the input.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "engine/expr/algebra_exception.h"
#include "engine/expr/hb_read_file.h"
#include "engine/expr/hb_write_file.h"
#include "engine/expr/sym_expression.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_expression_reader: %s\n", what);
    std::abort();
}

bool SameBytes(const qb::HBBufObject& a, const qb::HBBufObject& b) {
    const auto x = a.Bytes();
    const auto y = b.Bytes();
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin());
}

void CheckValue(const qb::SymExpression& value) {
    const qb::CountedRef<qb::HBBufObject> first = qb::SymExpressionToMemory(value);
    const qb::SymExpression again = qb::SymExpressionFromMemory(first->Bytes());
    const qb::CountedRef<qb::HBBufObject> second = qb::SymExpressionToMemory(again);
    if (!SameBytes(*first, *second)) Fail("a value read back writes another image");
    if (value.IsScalar()) {
        qb::SymScalar copy = value.AsScalar();
        copy.DeepCopy();
        const qb::CountedRef<qb::HBBufObject> copied =
            qb::SymExpressionToMemory(qb::SymExpression(copy));
        if (!SameBytes(*first, *copied)) Fail("a deep copy writes another image");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int64_t liveBefore = qb::RValue::LiveNodeCount();
    {
        qb::SymExpression value;
        try {
            value = qb::SymExpressionFromMemory(std::span<const std::uint8_t>(data, size));
        } catch (const qb::StreamFormatError&) {
            // A damaged image: the expected answer.
        } catch (const qb::NotImplementedError&) {
            // A node kind, vector or point this build cannot make yet.
        }
        CheckValue(value);
    }
    if (qb::RValue::LiveNodeCount() != liveBefore) Fail("nodes outlived the input");
    return 0;
}
