#pragma once

// The exact conic steps. Each runs its numeric conic step first and then builds the exact
// conic (a SymEllipse) that is the same solution: every quantity the numeric step keeps
// from the current conic (a focus, the centre, a semi-axis, a parabola's axis angle)
// becomes a fresh free variable of the variable provider valued at the number the drawn
// conic has now, so that the exact conic evaluates to the drawn one. Distances between
// given objects are named once as intermediate d variables.
//
// A step whose numeric part leaves the conic undefined stores no exact conic and leaves
// the conic's symbolic-value bit clear: the current numbers are stale then, and an exact
// value built on them would be handed on to the solver as if it held.

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/construct/conic_constructions.h"
#include "engine/geometry/sym_ellipse.h"
#include "engine/geometry/sym_point.h"

namespace qb {

class SymGCentralConic;
class SymGeometricSolver;
class edge;
class gobject;

// The exact part shared by the steps below: runs Base's evaluate, then compute_symbolic;
// on success the output takes the exact conic and its symbolic-value bit, on failure the
// output is marked undefined.
template <class Base>
class sym_conic_step : public Base, public SymConstruction {
  public:
    template <class... Args>
    explicit sym_conic_step(SymGeometricSolver* solver, Args... args)
        : Base(args...), SymConstruction(solver) {}

    void evaluate() override;

  protected:
    // The exact conic into out (which starts as the unit circle); false when none.
    virtual bool compute_symbolic(SymEllipse& out) = 0;

    // The exact positions of all references in edge order; false when one has none.
    bool symbolic_points(std::vector<SymPoint>& out) const;
    // The output conic's numeric value after the numeric part.
    s_ellipse output_conic() const;
};

// The central-conic steps reset the variable provider before their numeric prepare: each
// evaluation of the plan introduces its own variables.
template <class Base>
class sym_central_conic_step : public sym_conic_step<Base> {
  public:
    using sym_conic_step<Base>::sym_conic_step;
    void prepare() override;
};

class SymConstructCentralConicOncurve5
    : public sym_central_conic_step<construct_central_conic_oncurve5> {
  public:
    using sym_central_conic_step::sym_central_conic_step;

  protected:
    bool compute_symbolic(SymEllipse& out) override;
};

class SymConstructCentralConicOncurve4
    : public sym_central_conic_step<construct_central_conic_oncurve4> {
  public:
    using sym_central_conic_step::sym_central_conic_step;

  protected:
    bool compute_symbolic(SymEllipse& out) override;
};

// The centre becomes a new free point.
class SymConstructCentralConicOncurve3
    : public sym_central_conic_step<construct_central_conic_oncurve3> {
  public:
    using sym_central_conic_step::sym_central_conic_step;

  protected:
    bool compute_symbolic(SymEllipse& out) override;
};

class SymConstructCentralConicOncurve2
    : public sym_central_conic_step<construct_central_conic_oncurve2> {
  public:
    using sym_central_conic_step::sym_central_conic_step;

  protected:
    bool compute_symbolic(SymEllipse& out) override;
};

// Both foci become free points; a parabola keeps its focus and axis angle.
class SymConstructCentralConicOncurve
    : public sym_central_conic_step<construct_central_conic_oncurve> {
  public:
    using sym_central_conic_step::sym_central_conic_step;

  protected:
    bool compute_symbolic(SymEllipse& out) override;
};

// The kept focus and the major semi-axis become free; a parabola keeps its other
// defining point.
class SymConstructCentralConicFocus : public sym_central_conic_step<construct_central_conic_focus> {
  public:
    using sym_central_conic_step::sym_central_conic_step;

  protected:
    bool compute_symbolic(SymEllipse& out) override;
};

// The conic that is the image (or the preimage) of a source conic under a transform: the
// source's exact conic moved by the transform's exact map, when the source has one.
// False (nothing written) when the edge is no image edge or the source has no exact value.
bool SymImageOfSourceConic(const gobject* imageEdge, SymEllipse& out);

// The major semi-axis becomes free (a parabola is fixed by its two points). A conic that
// is also the image of another takes the moved source conic first.
class SymConstructCentralConicFocusFocus
    : public sym_central_conic_step<construct_central_conic_focus_focus> {
  public:
    SymConstructCentralConicFocusFocus(SymGeometricSolver* solver, gobject* output,
                                       gobject* focusEdge1, gobject* focusEdge2, int32_t kind,
                                       gobject* imageEdge = nullptr);
    ~SymConstructCentralConicFocusFocus() override;

  protected:
    bool compute_symbolic(SymEllipse& out) override;

  private:
    HBGObject imageEdge_;
};

// The kept focus becomes free; a parabola keeps its axis angle.
class SymConstructCentralConicOncurveFocus
    : public sym_central_conic_step<construct_central_conic_oncurve_focus> {
  public:
    using sym_central_conic_step::sym_central_conic_step;

  protected:
    bool compute_symbolic(SymEllipse& out) override;
};

class SymConstructCentralConicOncurveFocusFocus
    : public sym_central_conic_step<construct_central_conic_oncurve_focus_focus> {
  public:
    SymConstructCentralConicOncurveFocusFocus(SymGeometricSolver* solver, gobject* output,
                                              gobject* onCurve, gobject* focusEdge1,
                                              gobject* focusEdge2, int32_t kind,
                                              gobject* imageEdge = nullptr);
    ~SymConstructCentralConicOncurveFocusFocus() override;

  protected:
    bool compute_symbolic(SymEllipse& out) override;

  private:
    HBGObject imageEdge_;
};

// The given centre; the end of the first axis and the second semi-axis become free.
class SymConstructEllipseC : public sym_conic_step<construct_ellipse_c> {
  public:
    using sym_conic_step::sym_conic_step;
    void after_evaluate() override;

  protected:
    bool compute_symbolic(SymEllipse& out) override;
};

// The given point ends the first axis; the centre and the second semi-axis become free.
class SymConstructEllipseAx : public sym_conic_step<construct_ellipse_ax> {
  public:
    using sym_conic_step::sym_conic_step;
    void after_evaluate() override;

  protected:
    bool compute_symbolic(SymEllipse& out) override;
};

// An ellipse from the end of its first axis and a tangent line (or a point on it); the
// centre becomes free, the second semi-axis follows from the tangency. No numeric part:
// the drawn conic is the exact conic's numeric value.
class SymConstructEllipseAxT : public construction, public SymConstruction {
  public:
    SymConstructEllipseAxT(SymGeometricSolver* solver, gobject* output, gobject* axisEdge,
                           gobject* tangencyEdge);
    ~SymConstructEllipseAxT() override;

    bool inputs_known() const override;
    void mark_undefined() override;
    void evaluate() override;
    bool has_solution() const override;
    void set_output_freedom() override;
    int32_t output_freedom() const override;
    void prepare() override;
    void after_evaluate() override;
    HBGObject output_object() const override;

  private:
    HBGObject axisEdge_;
    HBGObject tangencyEdge_;
    HBGObject axisPoint_;
    HBGObject tangent_;
    HBGObject output_;
};

// The conic of an ellipse-equation edge: the edge's exact conic, of the kind the drawn
// conic has and with its first axis turned the drawn way; the drawn conic becomes the
// exact conic's numbers.
class SymConstructConicEquation : public sym_conic_step<construct_ellipse_equation> {
  public:
    using sym_conic_step::sym_conic_step;
    void after_evaluate() override;

  protected:
    bool compute_symbolic(SymEllipse& out) override;
};

// The centre or an end of an axis of the conic's exact value.
class SymConstructCEllipseSpecialPoint : public construct_c_ellipse_special_point,
                                         public SymConstruction {
  public:
    SymConstructCEllipseSpecialPoint(SymGeometricSolver* solver, gobject* output,
                                     gobject* specialPointEdge, bool isCentre);
    void evaluate() override;
    void after_evaluate() override;
};

// A focus of the conic's exact value, matched to the numeric focus the point follows.
class SymConstructCConicFocus : public construct_c_conic_focus, public SymConstruction {
  public:
    SymConstructCConicFocus(SymGeometricSolver* solver, gobject* output, gobject* focusEdge);
    void prepare() override;
    void evaluate() override;
};

// The exact conic step of the conic's symbolic table by its class name, over the open
// edges after a leading image edge (in list order), that image edge passed to the steps
// that take it (the two-focus step only for a parabola); null for any other name (the
// free steps and the transformation image, which the table's chooser makes itself).
std::unique_ptr<construction> MakeSymConicStep(std::string_view name, SymGCentralConic& conic,
                                               const std::array<edge*, 5>& edges,
                                               edge* imageEdge = nullptr);

// The exact conic of a conic object (null when it has none).
const SymEllipse* SymConicOf(const gobject* conic);

}  // namespace qb
