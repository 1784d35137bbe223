// The applet writer's Mathematica dynamic module.

#include "engine/codegen/algebra_code_generators.h"
#include "engine/codegen/applet_writer.h"

namespace qb {

bool AppletWriter::WriteMathematicaModule(std::wstring& out) {
    if (!Prepare()) return false;
    out += L"Panel@DynamicModule[ {\r\n";
    WriteModuleVariableList(out);
    Inputs().WriteModuleBindings(out);
    model_.Geometry().WriteModuleBindings(out);
    out += L"Column@{\r\n";
    if (!Inputs().IsEmpty()) {
        Inputs().WriteControls(out);
        out += L",";
    }
    if (!Outputs().IsEmpty()) {
        Outputs().WriteControls(out);
        out += L",";
    }
    out += L"Dynamic@Show[Graphics[{\r\n";
    model_.WriteGraphicsPrimitives(out);
    Inputs().WriteLocators(out);
    out += L"}]";
    model_.WriteShowArguments(out);
    out += L"]";
    out += L"}]";
    return true;
}

void AppletWriter::WriteModuleVariableList(std::wstring& out) {
    // Three groups make up the list: the drag handles' points, the geometry's own
    // variables (a locus's plot variable and function, written as ",T,F") and the
    // generator's variables, which close the list with "},". One comma goes between
    // groups and none in front of the first, so that the list holds no empty entry
    // and no two names run together.
    std::wstring handles;
    const bool wroteHandles = !Inputs().IsEmpty() && Inputs().WriteModuleVariables(handles);
    std::wstring geometry;
    model_.Geometry().WriteModuleVariables(geometry);
    if (!wroteHandles && !geometry.empty() && geometry.front() == L',') geometry.erase(0, 1);
    std::wstring generated;
    if (!computed_.IsEmpty()) {
        MathematicaDynamicModuleCodeGenerator().WriteProcedure(std::wstring(), computed_,
                                                               generated);
    }
    out += handles;
    out += geometry;
    if (generated.empty()) {
        // Nothing computed (no geometry, no outputs): the generator writes nothing, so
        // the list is closed here.
        out += L"},";
        return;
    }
    if (wroteHandles || !geometry.empty()) out += L",";
    out += generated;
}

}  // namespace qb
