// ktDoc: "Add Function", the curves given by formulas in one parameter: function graphs
// y(x), polar curves r(θ) and parametric curves (x(t), y(t)), each over its domain.

#include "doc/items/angle_mode.h"
#include "doc/items/curves/cartesian_function.h"
#include "doc/items/curves/parametric_curve.h"
#include "doc/items/curves/polar_function.h"
#include "doc/model/doc.h"
#include "engine/constraint/constraint_engine.h"

#include <wx/intl.h>

namespace qb {

ktItemWeakRef ktDoc::AddFunction(const FunctionDefinition& definition) {
    if (itemSet_ == nullptr) return {};
    if (definition.kind != FunctionDefinition::kGraph && definition.kind != FunctionDefinition::kPolar &&
        definition.kind != FunctionDefinition::kParametric)
        return {};

    CommandScope step(this, wxGetTranslation(wxS("Add Function")));
    UpdateLock hold(this);
    constraint_engine* engine = GetEngine();
    // The names the user typed become the figure's own variables and functions.
    SymScalar variable = definition.variable;
    SymScalar first = definition.first;
    SymScalar second = definition.second;
    if (!second.IsEmpty()) engine->ConsolidateVariablesAndFunctions(second);
    if (!first.IsEmpty()) engine->ConsolidateVariablesAndFunctions(first);
    if (!variable.IsEmpty()) engine->ConsolidateVariablesAndFunctions(variable);
    if (variable.IsEmpty() || first.IsEmpty()) return {};

    std::shared_ptr<ktFunction> item;
    if (definition.kind == FunctionDefinition::kGraph) {
        // Equal ends: the graph over the whole line.
        const HBGObject graph = definition.start == definition.end
                                    ? engine->AddFunction(first, variable)
                                    : engine->AddFunction(first, variable, definition.start, definition.end);
        if (graph) item = std::make_shared<ktCartesianFunction>(graph, definition.start, definition.end);
    } else if (definition.kind == FunctionDefinition::kPolar) {
        const HBGObject curve = engine->AddPolarFunction(first, variable, definition.start, definition.end,
                                                         GetAngleMode() == kDegreesAngleMode);
        if (curve) item = std::make_shared<ktPolarFunction>(curve, definition.start, definition.end);
    } else {
        if (second.IsEmpty()) return {};
        const HBGObject curve =
            engine->AddDraggableParametricCurve(first, second, variable, definition.start, definition.end);
        if (curve) item = std::make_shared<ktParametricCurve>(curve, definition.start, definition.end);
    }
    if (!item) return {};
    itemSet_->Insert(item);
    Modify(true);
    step.SetDiscard(false);
    return item;
}

}  // namespace qb
