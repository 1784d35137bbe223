#pragma once

// Plain vertices and edges for the engine's tests: points, lines, circles and segments
// with distance, incidence and tangency constraints, each vertex solving its open
// constraints with one generic numeric step.
//
// A vertex has a few parameters (point x, y; line normal angle and offset; circle centre
// and radius). Its step moves them, by Gauss-Newton with the minimum-norm update, from
// where they are to the nearest values at which every determining edge holds, with the
// far ends fixed: the branch is the one nearest to the present figure, as the engine's
// construction steps choose theirs. A vertex has a step while its open weight is at most
// its number of parameters; the step keeps freedom when the weight is below it. After a
// step evaluates it checks every incident constraint whose far end the evaluation has
// already computed and that the planner treated as implied by the others: a step that
// leaves one of them broken fails (the branch it took is not the one the figure implies).

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/construct/construction.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/gobject.h"
#include "engine/graph/graph_engine_services.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/hb_gobject.h"
#include "engine/numeric/s_circle.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/transform.h"

namespace qb::test {

inline constexpr double kHoldTolerance = 1e-7;

// A vertex described by a parameter vector.
class ParamVertex : public vertex {
  public:
    explicit ParamVertex(std::vector<double> params) : params_(std::move(params)) {}
    int32_t Dof() const { return static_cast<int32_t>(params_.size()); }
    const std::vector<double>& Params() const { return params_; }
    void SetParams(const std::vector<double>& params) { params_ = params; }

    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;

  private:
    std::vector<double> params_;
};

class TestPoint final : public ParamVertex {
  public:
    TestPoint(double x, double y) : ParamVertex({x, y}) { set_pin(gpin::kMayPin, true); }
    int32_t type_code() const override { return gtype::kPoint; }
    int32_t ce_type() const override { return 14; }
    s_point as_point() const override { return s_point(HBReal(Params()[0]), HBReal(Params()[1])); }
    void move_by(const s_vector& offset) override {
        SetParams({Params()[0] + offset.x.GetValue(), Params()[1] + offset.y.GetValue()});
    }
    void apply_transform(const transform& t) override {
        const s_point p = transform::ApplyToPoint(t, as_point());
        SetParams({p.x.GetValue(), p.y.GetValue()});
    }
};

// n.p + c = 0 with n = (cos a, sin a).
class TestLine final : public ParamVertex {
  public:
    TestLine(double angle, double offset) : ParamVertex({angle, offset}) {}
    int32_t type_code() const override { return gtype::kLine; }
    int32_t ce_type() const override { return 11; }
    bool is_straight() const override { return true; }
    s_line as_line() const override {
        return s_line(HBReal(std::cos(Params()[0])), HBReal(std::sin(Params()[0])),
                      HBReal(Params()[1]));
    }
    void apply_transform(const transform& t) override {
        s_line line = transform::ApplyToLine(t, as_line());
        line.Normalize();
        SetParams({std::atan2(line.n.y.GetValue(), line.n.x.GetValue()), line.c.GetValue()});
    }
};

class TestCircle final : public ParamVertex {
  public:
    TestCircle(double x, double y, double r) : ParamVertex({x, y, r}) {}
    int32_t type_code() const override { return gtype::kCircle; }
    int32_t ce_type() const override { return 12; }
    s_point as_point() const override { return s_point(HBReal(Params()[0]), HBReal(Params()[1])); }
    s_circle as_circle() const override { return s_circle(as_point(), HBReal(Params()[2])); }
    // The point the circle is drawn through, when it has one.
    void SetThroughPoint(const gobject* point) { through_ = point; }
    bool is_defining_object(const gobject& other) const override { return &other == through_; }
    void apply_transform(const transform& t) override {
        const s_point c = transform::ApplyToPoint(t, as_point());
        const s_vector unit = transform::ApplyToVector(t, s_vector(HBReal(1.0), HBReal(0.0)));
        SetParams({c.x.GetValue(), c.y.GetValue(), Params()[2] * unit.Length().GetValue()});
    }

  private:
    const gobject* through_ = nullptr;
};

// A constraint between two parameter vertices: its residual is 0 where it holds.
class TestEdge : public edge {
  public:
    TestEdge(gobject* a, gobject* b) : edge(a, b) {}
    int32_t ce_type() const override { return 25; }
    // The residual with the given parameters in place of one end's own.
    virtual double Residual(const gobject* replaced, const std::vector<double>& params) const = 0;
    double Residual() const { return Residual(nullptr, {}); }
    bool holds(HBReal tolerance) const override {
        const double r = Residual();
        return std::isfinite(r) && std::fabs(r) <= tolerance.GetValue();
    }

  protected:
    // The end's parameters, or the replacement when it is the replaced end.
    static std::vector<double> ParamsOf(const gobject* end, const gobject* replaced,
                                        const std::vector<double>& params) {
        if (end == replaced) return params;
        return static_cast<const ParamVertex*>(end)->Params();
    }
};

class TestDistance final : public TestEdge {
  public:
    TestDistance(gobject* a, gobject* b, double value) : TestEdge(a, b) {
        store_value(HBReal(value));
    }
    int32_t type_code() const override { return gtype::kDistance; }
    int32_t is_quantity() const override { return 1; }
    double Residual(const gobject* replaced, const std::vector<double>& params) const override;
};

// A circle's radius (one end).
class TestRadius final : public TestEdge {
  public:
    TestRadius(gobject* circle, double value) : TestEdge(circle, nullptr) {
        store_value(HBReal(value));
    }
    int32_t type_code() const override { return gtype::kRadius; }
    int32_t ce_type() const override { return 31; }
    int32_t is_quantity() const override { return 1; }
    double Residual(const gobject* replaced, const std::vector<double>& params) const override {
        return ParamsOf(first(), replaced, params)[2] - value().GetValue();
    }
};

class TestIncidence final : public TestEdge {
  public:
    using TestEdge::TestEdge;
    int32_t type_code() const override { return gtype::kIncidence; }
    double Residual(const gobject* replaced, const std::vector<double>& params) const override;
};

class TestTangency final : public TestEdge {
  public:
    using TestEdge::TestEdge;
    int32_t type_code() const override { return gtype::kTangency; }
    double Residual(const gobject* replaced, const std::vector<double>& params) const override;
};

// The tie between a segment and one of its ends; it determines nothing of either.
class TestSegmentEnd final : public edge {
  public:
    using edge::edge;
    int32_t type_code() const override { return gtype::kIncidence; }
    int32_t ce_type() const override { return 25; }
};

// A segment between two points: it makes its two end edges when it is linked, marks its
// ends tentatively when it is deleted, and keeps them when it stays.
class TestSegment final : public vertex {
  public:
    TestSegment(gobject* a, gobject* b) : a_(a), b_(b) {}
    int32_t type_code() const override { return gtype::kSegment; }
    int32_t ce_type() const override { return 11; }
    bool is_straight() const override { return true; }
    void link(GraphEngineServices& engine) override {
        engine.RegisterEdge(new TestSegmentEnd(a_, this));
        engine.RegisterEdge(new TestSegmentEnd(b_, this));
    }
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;
    bool spread_deletion_to_parts() override;
    void clear_tentative_marks() override {
        if (has_flag(gflag::kMarkedForDeletion)) return;
        a_->set_flag(gflag::kTentativeMark, false);
        b_->set_flag(gflag::kTentativeMark, false);
    }

  private:
    gobject* a_;
    gobject* b_;
};

// The generic step of a parameter vertex.
class SolveStep final : public construction {
  public:
    SolveStep(ParamVertex* output, std::vector<TestEdge*> determining, int32_t freedom);
    bool inputs_known() const override;
    void evaluate() override;
    bool has_solution() const override;
    int32_t output_freedom() const override { return freedom_; }
    void set_output_freedom() override { output_->set_freedom(freedom_); }
    void prepare() override;
    HBGObject output_object() const override { return HBGObject(output_); }

  private:
    // Gauss-Newton from the start; true with the solution when every residual vanishes.
    bool SolveFrom(std::vector<double> start, std::vector<double>& solution) const;
    // The implied constraints on the output whose far end is computed hold.
    bool IncidentConstraintsHold() const;

    ParamVertex* output_;
    std::vector<TestEdge*> determining_;
    int32_t freedom_;
};

// The free step of the test vertices: keeps the value, marks the output as computed.
class FreeStep final : public null_construction {
  public:
    using null_construction::null_construction;
    void evaluate() override { object()->set_flag(gflag::kSymbolicValueKnown, true); }
};

// Every determining edge of the engine's set holds within the tolerance.
template <class Objects>
int32_t CountBrokenConstraints(const Objects& objects, double tolerance = kHoldTolerance) {
    int32_t broken = 0;
    for (gobject* object : objects.live()) {
        if (object->is_determining() && !object->holds(HBReal(tolerance))) ++broken;
    }
    return broken;
}

}  // namespace qb::test

// --- Bodies --------------------------------------------------------------------------------

namespace qb::test {

namespace detail {

inline double Hypot(double x, double y) { return std::sqrt(x * x + y * y); }

// Point-to-line signed offset for line parameters (angle, offset).
inline double LineOffset(const std::vector<double>& line, double x, double y) {
    return std::cos(line[0]) * x + std::sin(line[0]) * y + line[1];
}

}  // namespace detail

inline double TestDistance::Residual(const gobject* replaced,
                                     const std::vector<double>& params) const {
    const std::vector<double> a = ParamsOf(first(), replaced, params);
    const std::vector<double> b = ParamsOf(second(), replaced, params);
    const double d = value().GetValue();
    if (first()->type_code() == gtype::kLine)
        return std::fabs(detail::LineOffset(a, b[0], b[1])) - d;
    if (second()->type_code() == gtype::kLine)
        return std::fabs(detail::LineOffset(b, a[0], a[1])) - d;
    return detail::Hypot(a[0] - b[0], a[1] - b[1]) - d;
}

inline double TestIncidence::Residual(const gobject* replaced,
                                      const std::vector<double>& params) const {
    // A point (first) on a line or a circle (second).
    const std::vector<double> p = ParamsOf(first(), replaced, params);
    const std::vector<double> on = ParamsOf(second(), replaced, params);
    if (second()->type_code() == gtype::kLine) return detail::LineOffset(on, p[0], p[1]);
    return detail::Hypot(p[0] - on[0], p[1] - on[1]) - on[2];
}

inline double TestTangency::Residual(const gobject* replaced,
                                     const std::vector<double>& params) const {
    // A line or circle (first) touching a circle (second); circles touch from outside.
    const std::vector<double> a = ParamsOf(first(), replaced, params);
    const std::vector<double> c = ParamsOf(second(), replaced, params);
    if (first()->type_code() == gtype::kLine)
        return std::fabs(detail::LineOffset(a, c[0], c[1])) - c[2];
    return detail::Hypot(a[0] - c[0], a[1] - c[1]) - (a[2] + c[2]);
}

inline bool ParamVertex::choose_construction(std::unique_ptr<construction>& out, bool create) {
    const int32_t weight = constraint_count();
    const bool pinned = has_pin(gpin::kPinned) || has_pin(gpin::kFixed);
    if (weight == 0 || (pinned && weight == gpin::kPinCount)) {
        if (create) out = std::make_unique<FreeStep>(this);
        return true;
    }
    if (pinned || weight > Dof()) return false;
    std::vector<TestEdge*> determining;
    for (gobject* e : incident_edges()->unconstructed()) {
        if (auto* test = dynamic_cast<TestEdge*>(e)) determining.push_back(test);
    }
    if (create) out = std::make_unique<SolveStep>(this, std::move(determining), Dof() - weight);
    return true;
}

inline bool TestSegment::choose_construction(std::unique_ptr<construction>& out, bool create) {
    if (create) out = std::make_unique<FreeStep>(this);
    return true;
}

inline bool TestSegment::spread_deletion_to_parts() {
    if (!has_flag(gflag::kMarkedForDeletion)) return false;
    bool changed = false;
    for (gobject* end : {a_, b_}) {
        if (!end->has_flag(gflag::kTentativeMark) && !end->has_flag(gflag::kMarkedForDeletion)) {
            end->set_flag(gflag::kTentativeMark, true);
            changed = true;
        }
    }
    return changed;
}

inline SolveStep::SolveStep(ParamVertex* output, std::vector<TestEdge*> determining,
                            int32_t freedom)
    : output_(output), determining_(std::move(determining)), freedom_(freedom) {}

inline bool SolveStep::inputs_known() const {
    for (const TestEdge* e : determining_) {
        const gobject* far = e->other_end(output_);
        if (far != nullptr && !far->has_flag(gflag::kDefined)) return false;
    }
    return true;
}

inline void SolveStep::prepare() {}

inline bool SolveStep::SolveFrom(std::vector<double> x, std::vector<double>& solution) const {
    const size_t n = x.size();
    const size_t m = determining_.size();
    auto residuals = [&](const std::vector<double>& at) {
        std::vector<double> r(m);
        for (size_t i = 0; i < m; ++i) r[i] = determining_[i]->Residual(output_, at);
        return r;
    };
    for (int iteration = 0; iteration < 60; ++iteration) {
        const std::vector<double> r = residuals(x);
        double worst = 0;
        for (double v : r) worst = std::max(worst, std::fabs(v));
        if (!std::isfinite(worst)) return false;
        if (worst < 1e-12) {
            solution = x;
            return true;
        }
        // Jacobian by central differences, then the minimum-norm step J^T (J J^T)^-1 r.
        std::vector<std::vector<double>> j(m, std::vector<double>(n));
        for (size_t k = 0; k < n; ++k) {
            const double h = 1e-7 * std::max(1.0, std::fabs(x[k]));
            std::vector<double> plus = x;
            std::vector<double> minus = x;
            plus[k] += h;
            minus[k] -= h;
            const std::vector<double> rp = residuals(plus);
            const std::vector<double> rm = residuals(minus);
            for (size_t i = 0; i < m; ++i) j[i][k] = (rp[i] - rm[i]) / (2 * h);
        }
        std::vector<std::vector<double>> a(m, std::vector<double>(m + 1));
        for (size_t i = 0; i < m; ++i) {
            for (size_t l = 0; l < m; ++l) {
                double sum = 0;
                for (size_t k = 0; k < n; ++k) sum += j[i][k] * j[l][k];
                a[i][l] = sum;
            }
            a[i][m] = r[i];
        }
        for (size_t col = 0; col < m; ++col) {
            size_t pivot = col;
            for (size_t row = col + 1; row < m; ++row) {
                if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
            }
            if (std::fabs(a[pivot][col]) < 1e-14) return false;
            std::swap(a[col], a[pivot]);
            for (size_t row = 0; row < m; ++row) {
                if (row == col) continue;
                const double f = a[row][col] / a[col][col];
                for (size_t k = col; k <= m; ++k) a[row][k] -= f * a[col][k];
            }
        }
        for (size_t k = 0; k < n; ++k) {
            double step = 0;
            for (size_t i = 0; i < m; ++i) step += j[i][k] * a[i][m] / a[i][i];
            x[k] -= step;
        }
    }
    return false;
}

inline bool SolveStep::has_solution() const {
    std::vector<double> unused;
    return SolveFrom(output_->Params(), unused);
}

inline bool SolveStep::IncidentConstraintsHold() const {
    for (gobject* e : output_->incident_edges()->live()) {
        auto* test = dynamic_cast<TestEdge*>(e);
        if (test == nullptr || !test->has_flag(gflag::kSolvedEdge)) continue;
        const gobject* far = test->other_end(output_);
        const bool computed = far == nullptr || far->has_flag(gflag::kSymbolicValueKnown);
        if (computed && !test->holds(HBReal(kHoldTolerance))) return false;
    }
    return true;
}

inline void SolveStep::evaluate() {
    std::vector<double> solution;
    if (SolveFrom(output_->Params(), solution)) {
        output_->SetParams(solution);
        output_->set_flag(gflag::kSymbolicValueKnown, true);
        if (IncidentConstraintsHold()) {
            output_->set_flag(gflag::kDefined, true);
            record_success();
            return;
        }
    }
    mark_undefined();
    clear_output();
}

}  // namespace qb::test
