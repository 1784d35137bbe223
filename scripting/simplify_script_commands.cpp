// Script commands over the symbolic engine: see simplify_script_commands.h.

#include "scripting/simplify_script_commands.h"

#include "engine/algebra/special_morphers.h"
#include "engine/algebra/staged_simplification.h"
#include "scripting/script_values.h"

namespace qb {

// Both commands follow one path: they resolve their inputs through the store, run the engine, then
// put the result back under "dest", where a later command can name it as an input.
bool RunFullSubstituteAndSimplifyCommand(XmlAttributeMap& attributes, ScriptVariableStore* store) {
    if (store == nullptr) return false;
    SymScalar source(nullptr);
    if (!store->Lookup(attributes[L"src"], source)) return false;
    const SymScalar result = FullSubstituteAndSimplifyMorpher().Morph(source);
    const std::wstring& destination = attributes[L"dest"];
    if (!destination.empty()) store->Store(destination, result);
    return true;
}

bool RunSimplifyExpressionComparisonCommand(XmlAttributeMap& attributes,
                                            ScriptVariableStore* store) {
    if (store == nullptr) return false;
    SymScalar first(nullptr);
    SymScalar second(nullptr);
    // The second text is not looked up once the first fails to resolve. When neither text is a
    // stored name, "3" and "3.7" both become the integer 3, so the comparison sees 3 and 3.
    if (!GetScriptValue(attributes[L"src1"], store, first) ||
        !GetScriptValue(attributes[L"src2"], store, second)) {
        return false;
    }
    const bool equal = SimplifyExpressionComparison().Equal(first, second);
    const std::wstring& destination = attributes[L"dest"];
    if (!destination.empty()) store->Store(destination, SymScalar(equal ? 1 : 0));
    return true;
}

}  // namespace qb
