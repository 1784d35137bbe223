// Script commands over the symbolic engine: see simplify_script_commands.h.

#include "scripting/simplify_script_commands.h"

#include "engine/algebra/staged_simplification.h"

namespace qb {

bool RunFullSubstituteAndSimplifyCommand(XmlAttributeMap& attributes, ScriptVariableStore* store) {
    if (store == nullptr) return false;
    SymScalar source(nullptr);
    if (!store->Lookup(attributes[L"src"], source)) return false;
    const SymScalar result = FullSubstituteAndSimplifyMorpher().Morph(source);
    const std::wstring& destination = attributes[L"dest"];
    if (!destination.empty()) store->Store(destination, result);
    return true;
}

}  // namespace qb
