// Typeset layouts of symbolic vectors and points: a column (x over y) for vectors and
// (x, y) for points, both in brackets, with the definitions of their intermediate
// variables below when the options ask for them.

#include "engine/expr/nodes/list_rvalue.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/geometry/sym_point.h"
#include "engine/geometry/sym_vector.h"
#include "engine/notation/layout/typeset.h"
#include "engine/expr/stack_depth.h"

namespace qb {

MUIRef SymVector::BuildLayout(const LayoutOptions& options) const {
    CheckStackDepth();
    LayoutOptions inner = options;
    inner.showDefinitions = false;
    const CountedRef<MUIArray> column(new MUIArray(2, 1));
    column->SetCell(0, 0, X().BuildLayout(inner));
    column->SetCell(1, 0, Y().BuildLayout(inner));
    const MUIRef layout = column->Parenthesize();
    return options.showDefinitions ? AppendDefinitionsLayout(layout, options) : layout;
}

MUIRef SymVector::AppendDefinitionsLayout(const MUIRef& layout,
                                          const LayoutOptions& options) const {
    const SymScalar list(new ListRValue(X(), Y()), HBReal());
    SymScalarList variables;
    list.IntermediateVarsNoDups(variables);
    return variables.WithDefinitionsBelow(layout, options);
}

MUIRef SymPoint::BuildLayout(const LayoutOptions& options) const {
    CheckStackDepth();
    LayoutOptions inner = options;
    inner.showDefinitions = false;
    const MUIRef x = X().BuildLayout(inner);
    const MUIRef y = Y().BuildLayout(inner);
    const MUIRef row = x->Append(MakeStringLayout(L","))->Append(y);
    const MUIRef layout = row->Parenthesize();
    return options.showDefinitions ? AppendDefinitionsLayout(layout, options) : layout;
}

}  // namespace qb
