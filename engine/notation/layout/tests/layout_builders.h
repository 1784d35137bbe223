/*
 * Builds layout trees as nested calls, so that a test's expression mirrors the tree it describes.
 * The builders wrap a newly allocated object in a counted reference, and the children passed in
 * are shared by reference.
 */
#pragma once

// Short builders of layout trees for the tests.

#include <initializer_list>
#include <string>

#include "engine/notation/layout/typeset.h"

namespace qb::layout_test {

inline MUIRef S(const std::wstring& text) { return MakeStringLayout(text); }
inline MUIRef Frac(MUIRef n, MUIRef d) { return MUIRef(new MUIDivide(n, d)); }
inline MUIRef Sup(MUIRef b, MUIRef e) { return MUIRef(new MUISuperscript(b, e)); }
inline MUIRef Sub(MUIRef b, MUIRef i) { return MUIRef(new MUISubscript(b, i)); }
inline MUIRef Root(MUIRef r) { return MUIRef(new MUISqrt(r)); }
inline MUIRef Parens(MUIRef c) { return MUIRef(new MUIParentheses(c)); }
inline MUIRef Abs(MUIRef c) { return MUIRef(new MUIAbs(c)); }
inline MUIRef Piecewise(MUIRef c) { return MUIRef(new MUIPiecewise(c)); }
// The limits come first, upper before lower, while ToLinearText writes body, lower, upper.
inline MUIRef SumOp(MUIRef upper, MUIRef lower, MUIRef body) {
    return MUIRef(new MUISummation(upper, lower, body));
}
inline MUIRef IntOp(MUIRef upper, MUIRef lower, MUIRef body) {
    return MUIRef(new MUIIntegration(upper, lower, body));
}
inline MUIRef Row(std::initializer_list<MUIRef> items) {
    return MUIRef(new MUILinearObject(HBMUIObjectList(items)));
}
// A table filled row by row.
inline MUIRef Table(int32_t rows, int32_t columns, std::initializer_list<MUIRef> cells) {
    CountedRef<MUIArray> table(new MUIArray(rows, columns));
    int32_t i = 0;
    for (const MUIRef& cell : cells) {
        // Cells fill a row before moving down: with 3 columns, the fifth cell has i = 4 and goes
        // to row 1, column 1. Pass at most rows * columns cells, with columns above zero.
        table->SetCell(i / columns, i % columns, cell);
        ++i;
    }
    return table;
}

}  // namespace qb::layout_test
