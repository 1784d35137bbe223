/*
 * Hands out free and intermediate variables and keeps a log of them. Free variables are made by
 * NewFree and intermediates by Wrap, and both take their names from NextName, so one numbering per
 * base letter runs through the two sorts. Wrap also records the definition behind the name.
 * SetAnchor switches PlacePointOnLine from a projected free point to a signed distance from the
 * anchor's foot, and Reset ends that mode and restarts the numbering.
 */
#pragma once

// A variable provider for tests: names variables as the engine's provider does (each
// generator counts from 0 on its own; φ and θ as U+03C6 and U+03B8) and logs every
// name it hands out, in order, so that tests can check which sub-expressions a routine
// names and in which order. The anchor is given directly as a symbolic and a numeric
// position instead of a graph object. Operations on graph objects are not
// needed by the routines tested with it and throw.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/geometry/sym_ellipse.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_vector_arithmetic.h"
#include "engine/numeric/s_ellipse.h"

namespace qb::test_doubles {

class RecordingVariableProvider final : public SymbolicVariableProvider {
  public:
    // An intermediate variable as it was made: its name, definition and flag.
    struct Record {
        std::wstring name;
        SymScalar definition;
        int32_t flag;
    };

    // Every name handed out, in order ("φ[0]", "d[0]" ...).
    const std::vector<std::wstring>& Names() const { return names_; }
    // Every intermediate variable made, in order.
    const std::vector<Record>& Records() const { return records_; }
    // True once a free variable has been made; an intermediate alone does not set it.
    bool Created() const { return created_; }
    const std::vector<SymScalar>& AngleVariables() const { return angles_; }
    const SymScalar& FirstAngle() const { return firstAngle_; }

    // Anchor mode on, with the anchor's symbolic and numeric position.
    void SetAnchor(const SymPoint& symbolic, const s_point& numeric) {
        // The provider keeps its own copy, and a non-null anchor_ is what marks anchor mode as on.
        anchor_ = std::make_unique<SymPoint>(symbolic);
        anchorValue_ = numeric;
    }

    void Reset() override {
        // With no free variable made yet this returns at once, so an anchor set beforehand
        // survives the call.
        if (!created_) return;
        // Numbering starts again at 0 while names_ and records_ are kept, so after a reset the log
        // can hold the same name, such as u[0], twice.
        counters_.clear();
        created_ = false;
        anchor_.reset();
        firstAngleTaken_ = false;
        angles_.clear();
    }

    SymPoint NewPointVariables(const s_point& p) override {
        // Named locals make u come before v in the log; as constructor arguments their order would
        // be unspecified.
        SymScalar u = NewFree(L"u", p.x);
        SymScalar v = NewFree(L"v", p.y);
        return SymPoint(std::move(u), std::move(v));
    }
    SymVector NewVectorVariables(const s_vector& w) override {
        SymScalar u = NewFree(L"u", w.x);
        SymScalar v = NewFree(L"v", w.y);
        return SymVector(std::move(u), std::move(v), false);
    }
    SymScalar NewThetaVariable(const HBReal& value) override {
        SymScalar theta = NewFree(L"\u03b8", value);
        // The first angle is kept apart from the list. Intermediates named θ do not pass through
        // here, so they use up θ numbers without appearing in AngleVariables.
        if (!firstAngleTaken_) {
            firstAngleTaken_ = true;
            firstAngle_ = theta;
        }
        angles_.push_back(theta);
        return theta;
    }
    SymScalar NewPhiVariable(const HBReal& value) override { return NewFree(L"\u03c6", value); }
    SymScalar NewXVariable(const HBReal& value) override { return NewFree(L"x", value); }
    SymScalar NewDVariable(const HBReal& value) override { return NewFree(L"d", value); }
    SymScalar NewRVariable(const HBReal& value) override { return NewFree(L"r", value); }
    SymLine NewLineVariables(const s_line& line) override {
        s_line unit = line;
        // The symbolic normal below has length 1, so the numeric line is scaled to a unit normal
        // before its angle and constant are taken as values.
        unit.Normalize();
        created_ = true;
        // θ is named before c, in a statement of its own, so the log order is fixed.
        SymScalar theta = NewThetaVariable(unit.n.Angle());
        SymVector normal(std::make_unique<SymPolarVector>(SymScalar(1), std::move(theta)));
        return SymLine(normal, NewFree(L"c", unit.c));
    }

    // The solver the free conics are built for (null: none).
    void SetConicSolver(SymGeometricSolver* solver) { conicSolver_ = solver; }
    SymEllipse NewConicVariables(gobject*, const s_ellipse& conic) override {
        HBReal c[6];
        conic.GetCoefficients(c[0], c[1], c[2], c[3], c[4], c[5]);
        SymScalar phi[6];
        // The six coefficients are named in the order GetCoefficients delivers them, φ[0] to φ[5]
        // on a fresh provider. The loop guarantees that order, which six calls inside the argument
        // list would not.
        for (int i = 0; i < 6; ++i) phi[i] = NewPhiVariable(c[i]);
        return SymEllipse(conicSolver_, phi[0], phi[1], phi[2], phi[3], phi[4], phi[5]);
    }

    SymScalar MakeIntermediateD(const SymScalar& e, int32_t flag) override {
        return Intermediate(L"d", e, flag);
    }
    SymScalar MakeIntermediateTheta(const SymScalar& e, int32_t flag) override {
        return Intermediate(L"\u03b8", e, flag);
    }
    SymScalar MakeIntermediatePhi(const SymScalar& e, int32_t flag) override {
        return Intermediate(L"\u03c6", e, flag);
    }
    void MakeIntermediateUV(SymVector& vector, int32_t flag) override {
        // Goes straight to Wrap, so even a plain component gets a name, unlike in the three scalar
        // variants, which pass trivial expressions through.
        SymScalar x = Wrap(L"u", vector.X(), flag);
        SymScalar y = Wrap(L"v", vector.Y(), flag);
        vector.SetComponents(std::move(x), std::move(y));
    }

    void AddAuxiliaryEdge(edge*) override { Unused("auxiliary edges"); }
    void AddAuxiliaryIntersection(gobject*, gobject*, gobject*) override { Unused("edges"); }
    void AddAuxiliaryCoordinates(gobject*, const SymVector&) override { Unused("edges"); }
    void AddAuxiliaryDistance(gobject*, gobject*, const SymScalar&) override { Unused("edges"); }
    void AddAuxiliaryAngle(gobject*, gobject*, const SymScalar&) override { Unused("edges"); }
    void AddAuxiliaryDirection(gobject*, gobject*, const SymScalar&) override { Unused("edges"); }
    edge* FindAuxiliaryEdge(edge*) override { Unused("edges"); }
    gobject* FindIntersectionPartner(gobject*, gobject*) override { Unused("edges"); }
    void ReplaceInIntersections(gobject*, gobject*) override { Unused("edges"); }
    bool IntersectionLine(gobject*, gobject*, SymLine&) override { Unused("edges"); }
    void PlaceFreePoint(const HBGObject&) override { Unused("graph objects"); }

    SymPoint PlacePointOnLine(const SymLine& line, const s_point& p,
                              SymGeometricSolver& solver) override {
        // Without an anchor the point gets two free coordinates u and v, and the solver projects
        // it onto the line.
        if (!anchor_) return solver.FootOfPerpendicular(NewPointVariables(p), line);
        const s_vector n = line.Normal().ToNumeric();
        const s_point& a = anchorValue_;
        // Signed distance of p from the anchor along (n.y, -n.x)/|n|, the direction of the line.
        // With n = (0, 2), the anchor at (1, 5) and p = (4, 3) it is (2·3 - 0·(-2))/2 = 3.
        const HBReal offset = (n.y * (p.x - a.x) - n.x * (p.y - a.y)) / n.Length();
        // The distance is named before AnchorFoot runs, so d precedes a φ that the foot may take.
        const SymScalar d = NewDVariable(offset);
        const SymPoint foot = AnchorFoot(line);
        const SymVector normal = line.Normal();
        const SymVector w = normal.Perpendicular() / normal.Length();
        // The minus sign belongs to the offset's direction: Perpendicular must point along (-n.y,
        // n.x) for the result to take the value of p when p lies on the line.
        return SymPoint(foot - d * w);
    }

    // Projects the anchor onto the line n·x + c = 0 and needs an anchor to be set, as it
    // dereferences anchor_ unchecked. With n = (0, 2), c = -6 and the anchor at (1, 5), s is 4, x
    // is 4·1/4 = 1 and y is 12/4 = 3.
    SymPoint AnchorFoot(const SymLine& line) override {
        const SymVector n = line.Normal();
        const SymScalar nx = n.X(), ny = n.Y(), c = line.Constant();
        const SymScalar px = anchor_->X(), py = anchor_->Y();
        // Both coordinates share this one denominator, so a nontrivial squared length is named
        // once, not twice.
        const SymScalar s = MakeIntermediatePhi(n.LengthSquared(), 0);
        SymScalar x = ((ny * ny) * px - (nx * ny) * py - nx * c) / s;
        SymScalar y = ((nx * nx) * py - (nx * ny) * px - ny * c) / s;
        return SymPoint(std::move(x), std::move(y));
    }

    bool AnchorSet() const override { return anchor_ != nullptr; }

  private:
    // Being noreturn, this lets the overrides above that have a result type do without a return
    // statement.
    [[noreturn]] static void Unused(const char* what) {
        throw NotImplementedError(std::string("recording provider: ") + what);
    }

    std::wstring NextName(const std::wstring& base) {
        // A base seen for the first time starts at 0 through the map's default value, so d[0],
        // d[1] and u[0] can follow one another.
        const std::wstring name = base + L"[" + std::to_wstring(counters_[base]++) + L"]";
        names_.push_back(name);
        return name;
    }

    SymScalar NewFree(const std::wstring& base, const HBReal& value) {
        created_ = true;
        return SymScalar(NextName(base), value);
    }

    SymScalar Wrap(const std::wstring& base, const SymScalar& e, int32_t flag) {
        // The symbol carries the value of e, so numeric evaluation gives the same result whether
        // it reads the name or the definition.
        const SymScalar symbol(NextName(base), e.Value());
        // names_.back() is the name taken just above; no other name may be drawn between the two
        // statements.
        records_.push_back(Record{names_.back(), e, flag});
        return SymScalar(new RVIntermediateVariable(symbol, e, flag), e.Value());
    }

    SymScalar Intermediate(const std::wstring& base, const SymScalar& e, int32_t flag) {
        // A trivial expression comes back unchanged and uses up no number, so the next nontrivial
        // one still gets the following index without a gap.
        return IsNontrivialExpression(e) ? Wrap(base, e, flag) : e;
    }

    std::map<std::wstring, int> counters_;
    std::vector<std::wstring> names_;
    std::vector<Record> records_;
    // Not owned; it is passed on to each conic made.
    SymGeometricSolver* conicSolver_ = nullptr;
    bool created_ = false;
    bool firstAngleTaken_ = false;
    // Reads 0 until the first θ is made; Reset leaves the old angle here until the next θ replaces
    // it.
    SymScalar firstAngle_{0};
    std::vector<SymScalar> angles_;
    std::unique_ptr<SymPoint> anchor_;
    // Meaningful only while anchor_ is set.
    s_point anchorValue_;
};

}  // namespace qb::test_doubles
