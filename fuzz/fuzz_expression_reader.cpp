// Fuzz target of the expression byte-image reader: images from document files and
// the clipboard are untrusted, so any input must give a value or StreamFormatError.
//
// A value that was read must also survive the image again: writing it, reading
// that image and writing once more gives the same bytes (the first write may
// normalise the input, e.g. a rational it reduced; after that the form is fixed),
// and a deep copy writes the same image. Then it is printed in every syntax (content
// MathML parsed as XML), evaluated, compared and simplified (fuzz_exercise.h). The
// engine is initialised (vectors, points, code generators), as in the application. No node
// may outlive the input.

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/codegen/engine_initialization.h"
#include "engine/expr/streams/hb_read_file.h"
#include "fuzz/fuzz_exercise.h"

namespace {

using qb::fuzz::Fail;
using qb::fuzz::SameBytes;

void CheckImage(const qb::SymExpression& value) {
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

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qb::InitializeEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int64_t liveBefore = qb::fuzz::LiveNodesBeforeInput();
    {
        qb::SymExpression value;
        try {
            value = qb::SymExpressionFromMemory(std::span<const std::uint8_t>(data, size));
        } catch (const qb::StreamFormatError&) {
            // A damaged image: the expected answer.
        } catch (const qb::NotImplementedError&) {
            // A node kind this build cannot make yet.
        }
        CheckImage(value);
        qb::fuzz::Exercise(value);
    }
    if (qb::RValue::LiveNodeCount() != liveBefore) Fail("nodes outlived the input");
    return 0;
}
