#include "engine/constraint/self_computation.h"

#include "engine/algebra/staged_simplification.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_scalar.h"
#include "engine/geometry/sym_point.h"

namespace qb {

namespace {

SymScalar Variable(const wchar_t* name, double value) {
    return SymScalar(std::wstring(name), HBReal(value));
}

// The user's symbols every run declares, with their starting values.
struct Symbols {
    SymScalar a = Variable(L"a", 1);
    SymScalar b = Variable(L"b", 1);
    SymScalar c = Variable(L"c", 1);
    SymScalar x = Variable(L"x", 1);
    SymScalar z = Variable(L"z", 2);
    SymScalar theta = Variable(L"theta", 1);
    SymScalar v = Variable(L"v", 1);
    SymScalar L = Variable(L"L", 3);
    SymScalar m = Variable(L"m", 1);
};

SymScalar FunctionOf(SelfComputationRun run, const Symbols& s) {
    switch (run) {
        case SelfComputationRun::kXSinX:
            return s.a * s.x * Sin(s.b * s.x, false);
        case SelfComputationRun::kXXArcTanX:
            return s.a * s.x * s.x * ATan(s.b * s.x);
        case SelfComputationRun::kExpSin:
        default:
            return Exp(SymScalar(2) * s.x) * Sin(SymScalar(3) * s.x, false);
    }
}

HBGObject FreePoint(constraint_engine& engine, double x, double y) {
    return engine.AddPointAt(SymPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y))), false);
}

}  // namespace

SymScalar EngineSelfComputationArea(SelfComputationRun run) {
    // The engine is private to the run; its destructor tears it down on every path.
    constraint_engine engine;
    engine.SetupNamespaces();
    const Symbols s;

    const HBGObject k = FreePoint(engine, 0, 1);
    const HBGObject p0 = FreePoint(engine, 0, 0);
    const HBGObject p1 = FreePoint(engine, 2, 0);
    const HBGObject j = FreePoint(engine, 2, 4);

    // Every step's answer is taken as it comes: a refused step only changes the area.
    bool accepted = false;
    const SymScalar f = FunctionOf(run, s);
    const HBGObject graph = engine.AddFunction(f, s.x);
    engine.AddFunctionEquation(graph, s.x, f, accepted);

    const HBGObject approximation =
        engine.AddCurveApproximation(graph, SymScalar(2), k, j, accepted);
    engine.AddCurveApproximationPoint(k, approximation, 0);
    engine.AddCurveApproximationPoint(j, approximation, 1);

    engine.AddPointProportionality(k, graph, SymScalar(0), accepted);
    engine.AddPointProportionality(j, graph, s.z, accepted);
    engine.AddCoordinates(p0, SymScalar(0), SymScalar(0), accepted);
    engine.AddCoordinates(p1, s.z, SymScalar(0), accepted);

    const HBGObject left = engine.AddSegment(k, p0, false);
    const HBGObject bottom = engine.AddSegment(p0, p1, false);
    const HBGObject right = engine.AddSegment(p1, j, false);

    engine.ClearRemovalMarks();
    for (const HBGObject& side : {approximation, left, bottom, right}) {
        engine.MarkForRemoval(side);
    }
    const HBGObject region = engine.AddCurvilinearPolygon(accepted, 1);
    engine.ResolveConstraints(false);

    SymScalar area = FullSubstituteAndSimplifyMorpher().Morph(engine.MeasureArea(region));
    // The result must not share nodes with the engine about to go.
    area.DeepCopy();
    return area;
}

std::wstring EngineSelfComputation1() {
    return EngineSelfComputationArea(SelfComputationRun::kXSinX).ToText(15);
}

std::wstring EngineSelfComputation2() {
    return EngineSelfComputationArea(SelfComputationRun::kXXArcTanX).ToText(15);
}

std::wstring EngineSelfComputation3() {
    return EngineSelfComputationArea(SelfComputationRun::kExpSin).ToText(15);
}

void EngineSelfComputation() {
    EngineSelfComputation1();
    EngineSelfComputation2();
    EngineSelfComputation3();
}

}  // namespace qb
