#include "engine/constraint/self_computation.h"

#include <memory>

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

SelfComputationFigure::SelfComputationFigure(SelfComputationRun run)
    : engine_(std::make_unique<constraint_engine>()), x_(nullptr), z_(nullptr), function_(nullptr) {
    engine_->SetupNamespaces();
    const Symbols s;
    x_ = s.x;
    z_ = s.z;
    function_ = FunctionOf(run, s);
}

SelfComputationFigure::~SelfComputationFigure() {
    // The handles let go of the objects before the engine is torn down.
    region_.reset();
    sides_.clear();
    approximation_.reset();
    graph_.reset();
    points_.clear();
    engine_->Teardown();
}

void SelfComputationFigure::AddPoints() {
    points_ = {FreePoint(*engine_, 0, 1), FreePoint(*engine_, 0, 0), FreePoint(*engine_, 2, 0),
               FreePoint(*engine_, 2, 4)};
}

void SelfComputationFigure::AddGraph() { graph_ = engine_->AddFunction(function_, x_); }

void SelfComputationFigure::AddFunctionEquation() {
    bool accepted = false;
    engine_->AddFunctionEquation(graph_, x_, function_, accepted);
}

void SelfComputationFigure::AddApproximation() {
    bool accepted = false;
    // The two-point form: an arc measured along the true curve, its ends tied below.
    approximation_ = engine_->AddCurveApproximation(graph_, accepted);
    engine_->AddCurveApproximationPoint(points_[0], approximation_, 0);
    engine_->AddCurveApproximationPoint(points_[3], approximation_, 1);
}

void SelfComputationFigure::PlacePointsOnGraph() {
    bool accepted = false;
    engine_->AddPointProportionality(points_[0], graph_, SymScalar(0), accepted);
    engine_->AddPointProportionality(points_[3], graph_, z_, accepted);
}

void SelfComputationFigure::FixBaseline() {
    bool accepted = false;
    engine_->AddCoordinates(points_[1], SymScalar(0), SymScalar(0), accepted);
    engine_->AddCoordinates(points_[2], z_, SymScalar(0), accepted);
}

void SelfComputationFigure::AddSides() {
    sides_ = {engine_->AddSegment(points_[0], points_[1], false),
              engine_->AddSegment(points_[1], points_[2], false),
              engine_->AddSegment(points_[2], points_[3], false)};
}

void SelfComputationFigure::AddRegion() {
    engine_->ClearRemovalMarks();
    engine_->MarkForRemoval(approximation_);
    for (const HBGObject& side : sides_) engine_->MarkForRemoval(side);
    bool accepted = false;
    region_ = engine_->AddCurvilinearPolygon(accepted, 1);
}

void SelfComputationFigure::Solve() { engine_->ResolveConstraints(false); }

SymScalar SelfComputationFigure::Area() {
    SymScalar area = FullSubstituteAndSimplifyMorpher().Morph(engine_->MeasureArea(region_));
    // The result must not share nodes with the engine about to go.
    area.DeepCopy();
    return area;
}

SymScalar EngineSelfComputationArea(SelfComputationRun run) {
    // The figure's engine is private to the run; it goes on every path.
    SelfComputationFigure figure(run);
    figure.AddPoints();
    figure.AddGraph();
    figure.AddFunctionEquation();
    // K and J go onto the graph before the arc takes them as its ends: a point already on
    // the curve is not tied to it a second time, which would leave K and J over-determined
    // together with their parameters on the graph.
    figure.PlacePointsOnGraph();
    figure.FixBaseline();
    figure.AddApproximation();
    figure.AddSides();
    figure.AddRegion();
    figure.Solve();
    return figure.Area();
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
