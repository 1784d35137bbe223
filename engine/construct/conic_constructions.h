#pragma once

// The numeric construction steps of conics, and the two steps that place a point at a
// special point (centre, axis end, focus) of a known conic.
//
// A conic has five degrees of freedom. A step that receives fewer than five conditions
// keeps the rest from the conic's current value: its foci, its kind, its minor
// semi-axis, its shape or its orientation. The kind given to the steps that take one is
// the kind of the conic's value when the step was made; it stays frozen until the plan
// is rebuilt.
//
// Edges seen from the conic: an on-curve edge (gincidence or gon_curve) joins a point on
// the curve; a focus edge (gconic_focus) joins a point and carries a focus index: 0 is
// the first focus of an ellipse or hyperbola and the vertex of a parabola, 1 the second
// focus and the focus of a parabola; centre and axis-point edges join the centre and the
// end of an axis of an ellipse; an ellipse-equation edge carries its conic.
//
// Failure: a step whose result is no usable conic (a kind other than ellipse, hyperbola
// or parabola; a zero or non-finite semi-axis or focal distance, as coincident foci of a
// hyperbola, a parabola's focus on its vertex or five collinear points give; a current
// conic that is itself no curve) marks its output undefined. It never stores a stand-in
// conic. An ellipse whose foci meet is a circle and stays defined.

#include <array>
#include <cstdint>
#include <memory>

#include "engine/construct/construction.h"
#include "engine/graph/hb_gobject.h"
#include "engine/numeric/s_ellipse.h"
#include "engine/numeric/s_vector.h"

namespace qb {

class gellipse;
class vertex;

// Whether the conic is an ellipse, hyperbola or parabola with finite, distinct defining
// points (semi-axes, or the focal distance of a parabola, above 1e-9 of the figure's
// scale).
bool IsUsableConic(const s_ellipse& conic);

// The common frame of the conic steps: the output conic, up to five edges and their
// reference objects (the other ends, taken again at every prepare), and the freedom the
// output keeps.
class conic_construction : public construction {
  public:
    // Every reference object is known (defined).
    bool inputs_known() const override;
    // Clears the output's defined and exists bits; the steps that track their solution
    // flags (tracks_solution) also let had-solution take has-solution and clear it.
    void mark_undefined() override;
    // compute_conic into a scratch conic; on success the output takes it (exists and
    // defined), otherwise mark_undefined.
    void evaluate() override;
    // Whether compute_conic succeeds now.
    bool has_solution() const override;
    void set_output_freedom() override;
    int32_t output_freedom() const override;
    // The reference objects: the other ends of the edges relative to the output.
    void prepare() override;
    HBGObject output_object() const override;

    gobject* edge_at(int i) const noexcept { return edges_[i].get(); }
    gobject* reference(int i) const noexcept { return references_[i].get(); }
    int32_t kind() const noexcept { return kind_; }

    // The conic computed from the inputs and the current conic, into out (which starts as
    // the default conic); false when there is none.
    virtual bool compute_conic(s_ellipse& out) const = 0;

  protected:
    // edges: the step's edges in constructor order; freedom: the output freedom it leaves.
    conic_construction(gobject* output, std::initializer_list<gobject*> edges, int32_t kind,
                       int32_t freedom, bool tracksSolution);

    // The output conic's current value (the unit circle when the output is no conic).
    s_ellipse current_conic() const;
    // The position of reference object i.
    s_point reference_point(int i) const;
    // The focus index of edge i (0 when it is no focus edge).
    int32_t focus_index(int i) const;
    int edge_count() const noexcept { return count_; }

  private:
    HBGObject output_;
    std::array<HBGObject, 5> edges_;
    std::array<HBGObject, 5> references_;
    int count_ = 0;
    int32_t kind_;
    int32_t freedom_;
    bool tracksSolution_;
};

// --- The central-conic steps (solution flags left alone) ------------------------------------

class construct_central_conic_oncurve : public conic_construction {
  public:
    construct_central_conic_oncurve(gobject* output, gobject* onCurve, int32_t kind);
    // Also the on-curve edge must be defined.
    bool inputs_known() const override;
    bool compute_conic(s_ellipse& out) const override;
};

class construct_central_conic_focus : public conic_construction {
  public:
    construct_central_conic_focus(gobject* output, gobject* focusEdge, int32_t kind);
    bool compute_conic(s_ellipse& out) const override;
};

class construct_central_conic_oncurve2 : public conic_construction {
  public:
    construct_central_conic_oncurve2(gobject* output, gobject* e1, gobject* e2);
    bool compute_conic(s_ellipse& out) const override;
};

class construct_central_conic_oncurve3 : public conic_construction {
  public:
    construct_central_conic_oncurve3(gobject* output, gobject* e1, gobject* e2, gobject* e3);
    bool compute_conic(s_ellipse& out) const override;
};

class construct_central_conic_oncurve4 : public conic_construction {
  public:
    construct_central_conic_oncurve4(gobject* output, gobject* e1, gobject* e2, gobject* e3,
                                     gobject* e4);
    bool compute_conic(s_ellipse& out) const override;
};

class construct_central_conic_oncurve5 : public conic_construction {
  public:
    construct_central_conic_oncurve5(gobject* output, gobject* e1, gobject* e2, gobject* e3,
                                     gobject* e4, gobject* e5);
    bool compute_conic(s_ellipse& out) const override;
};

class construct_central_conic_focus_focus : public conic_construction {
  public:
    construct_central_conic_focus_focus(gobject* output, gobject* e1, gobject* e2, int32_t kind);
    bool compute_conic(s_ellipse& out) const override;
};

class construct_central_conic_oncurve_focus : public conic_construction {
  public:
    construct_central_conic_oncurve_focus(gobject* output, gobject* onCurve, gobject* focusEdge,
                                          int32_t kind);
    bool compute_conic(s_ellipse& out) const override;
};

class construct_central_conic_oncurve_focus_focus : public conic_construction {
  public:
    construct_central_conic_oncurve_focus_focus(gobject* output, gobject* onCurve,
                                                gobject* focusEdge1, gobject* focusEdge2,
                                                int32_t kind);
    bool compute_conic(s_ellipse& out) const override;
};

// --- Ellipses from centre and axis points (solution flags tracked) ---------------------------

class construct_ellipse_c : public conic_construction {
  public:
    construct_ellipse_c(gobject* output, gobject* centreEdge);
    bool compute_conic(s_ellipse& out) const override;
};

class construct_ellipse_ax : public conic_construction {
  public:
    construct_ellipse_ax(gobject* output, gobject* axisEdge);
    // Nonzero: the point is the end of the first axis (the second stored point), as the
    // exact step reads it; zero: the end of the second axis.
    int32_t axis_selector() const noexcept { return axisSelector_; }
    void set_axis_selector(int32_t selector) noexcept { axisSelector_ = selector; }
    bool compute_conic(s_ellipse& out) const override;

  private:
    int32_t axisSelector_ = 1;
};

class construct_ellipse_ax_ax : public conic_construction {
  public:
    construct_ellipse_ax_ax(gobject* output, gobject* axisEdge1, gobject* axisEdge2);
    bool compute_conic(s_ellipse& out) const override;
};

class construct_ellipse_c_ax : public conic_construction {
  public:
    construct_ellipse_c_ax(gobject* output, gobject* centreEdge, gobject* axisEdge);
    // False unless the inputs are known.
    bool has_solution() const override;
    bool compute_conic(s_ellipse& out) const override;
};

class construct_ellipse_c_ax_ax : public conic_construction {
  public:
    construct_ellipse_c_ax_ax(gobject* output, gobject* centreEdge, gobject* axisEdge1,
                              gobject* axisEdge2);
    bool has_solution() const override;
    bool compute_conic(s_ellipse& out) const override;
};

// The conic held by an ellipse-equation edge, turned to keep the current first axis
// direction. Its inputs are always known.
class construct_ellipse_equation : public conic_construction {
  public:
    construct_ellipse_equation(gobject* output, gobject* equationEdge);
    bool inputs_known() const override;
    // Nothing to take: the edge holds the conic.
    void prepare() override;
    // As the base, and on success had-solution takes has-solution and has-solution is set.
    void evaluate() override;
    bool compute_conic(s_ellipse& out) const override;
};

// --- Special points of a conic (output: a point) ---------------------------------------------

// The centre (is-centre flag) or the end of an axis of a conic. The axis and the end are
// taken again at every prepare: the axis along which the point lies farther from the
// centre (ties: the second), the end on its side (a point at the centre: the far end).
class construct_c_ellipse_special_point : public construction {
  public:
    construct_c_ellipse_special_point(gobject* output, gobject* specialPointEdge, bool isCentre);

    int32_t special_point_kind() const noexcept { return specialKind_; }
    int32_t end_sign() const noexcept { return endSign_; }
    const HBGObject& special_point_edge() const noexcept { return edge_; }

    // The conic is known.
    bool inputs_known() const override;
    void mark_undefined() override;
    void evaluate() override;
    bool has_solution() const override;
    void set_output_freedom() override;
    int32_t output_freedom() const override;
    void prepare() override;
    HBGObject output_object() const override;

  private:
    int32_t specialKind_;
    int32_t endSign_ = 1;
    HBGObject edge_;
    HBGObject conic_;
    HBGObject output_;
};

// A focus of a conic. The side of the centre the point had when the step was made
// (offset) decides which focus it follows whenever that offset has a clear projection on
// the focal axis; otherwise the edge's focus index decides.
class construct_c_conic_focus : public construction {
  public:
    construct_c_conic_focus(gobject* output, gobject* focusEdge);

    int32_t focus_index() const noexcept { return focusIndex_; }
    const s_vector& offset() const noexcept { return offset_; }
    const HBGObject& conic_object() const noexcept { return conic_; }

    bool inputs_known() const override;
    // Clears the output's defined and exists bits (the solution flags stay).
    void mark_undefined() override;
    void evaluate() override;
    bool has_solution() const override;
    void set_output_freedom() override;
    int32_t output_freedom() const override;
    HBGObject output_object() const override;

  private:
    int32_t focusIndex_ = 0;
    s_vector offset_;
    HBGObject edge_;
    HBGObject conic_;
    HBGObject output_;
};

// --- The choice of a conic vertex ------------------------------------------------------------

// The numeric conics' table: by the constraint count and the categories of the open
// edges. false when no step exists; with create set the step is made into out (the
// transformation image through the common step choice).
bool ChooseConicStep(vertex& conic, std::unique_ptr<construction>& out, bool create);

}  // namespace qb
