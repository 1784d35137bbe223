/*
 * Writes a list as its count and then its elements, and reads one back by appending to what the
 * list already holds.
 */
#include "engine/expr/sym_scalar_list_ops.h"

#include <vector>

#include "engine/expr/streams/hb_read_file.h"
#include "engine/expr/streams/hb_write_file.h"

namespace qb {

void WriteScalarList(HBWriteFile& stream, const SymScalarList& list) {
    stream.WriteInt(list.Count());
    // A separate cursor leaves the list's built-in iteration where it was.
    SymScalarListIterator it(list);
    for (const SymScalar* x = it.Next(); x != nullptr; x = it.Next()) x->WriteTo(stream);
}

void ReadScalarList(HBReadFile& stream, SymScalarList& list) {
    // All elements are read before any is appended.
    const std::vector<SymScalar> elements = stream.ReadOperandList();
    for (const SymScalar& x : elements) list.AppendCopy(x);
}

}  // namespace qb
