#pragma once

// Expression lists in the byte image: the list form (int32 count, then the handles
// in list order). SymScalarList's ReadFrom: the list of assumptions of an
// expression with assumptions, and any other list a node or value keeps, is
// written and read with these.

#include "engine/expr/sym_scalar_list.h"

namespace qb {

class HBReadFile;
class HBWriteFile;

// int32 count, then each element's handle form, first to last.
void WriteScalarList(HBWriteFile& stream, const SymScalarList& list);

// Reads a count and that many handles, each of which must hold a node, and appends
// them to the list in order. A damaged list throws StreamFormatError and leaves the
// list as it was.
void ReadScalarList(HBReadFile& stream, SymScalarList& list);

}  // namespace qb
