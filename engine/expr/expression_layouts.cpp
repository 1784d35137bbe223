// Typeset layouts of whole expressions: the expression handle (with the definitions
// of its intermediate variables), the definitions list and the expression holder.

#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/expr/sym_scalar.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/expr/sym_scalar_object.h"
#include "engine/notation/layout/typeset.h"
#include "engine/expr/stack_depth.h"

namespace qb {

CountedRef<MUIObject> SymScalar::BuildLayout(const LayoutOptions& options) const {
    CheckStackDepth();
    // With degrees on, the converted expression serves both the layout and the search for
    // variables, so the definition rows belong to what is shown above them.
    const SymScalar shown = options.degrees ? ConvertRadianTrigsToDegree() : *this;
    MUIRef layout = shown->BuildLayout(options);
    if (!options.showDefinitions) return layout;
    SymScalarList variables;
    shown.IntermediateVarsNoDups(variables);
    // An expression without intermediate variables comes back as its bare layout, because the
    // empty list adds no table.
    return variables.WithDefinitionsBelow(layout, options);
}

CountedRef<MUIObject> SymScalarList::WithDefinitionsBelow(const CountedRef<MUIObject>& layout,
                                                          const LayoutOptions& options) const {
    if (Count() == 0) return layout;
    // One column: the expression in row 0, the table of definitions nested in row 1.
    const CountedRef<MUIArray> table(new MUIArray(2, 1));
    table->SetCell(0, 0, layout);
    table->SetCell(1, 0, DefinitionsLayout(options));
    return table;
}

// One row "v = definition" per intermediate variable.
CountedRef<MUIObject> SymScalarList::DefinitionsLayout(const LayoutOptions& options) const {
    // An empty list yields an empty text layout, not a table of zero rows.
    if (Count() == 0) return MakeStringLayout(std::wstring());
    const CountedRef<MUIArray> table(new MUIArray(Count(), 1));
    for (int32_t i = 0; i < Count(); ++i) {
        const SymScalar& element = *At(i);
        const RVIntermediateVariable* variable = element.As<RVIntermediateVariable>();
        // An element of another kind has no definition, so its node's own layout fills the row;
        // going through the node skips the handle's degree conversion and definitions table.
        table->SetCell(i, 0,
                       variable != nullptr ? variable->BuildDefinitionLayout(options)
                                           : element->BuildLayout(options));
    }
    return table;
}

MUIRef SymScalarObject::BuildLayout(const LayoutOptions& options) const {
    CheckStackDepth();
    // Going through the handle, not its node, applies the degree conversion and the definitions
    // here too.
    return scalar_.BuildLayout(options);
}

}  // namespace qb
