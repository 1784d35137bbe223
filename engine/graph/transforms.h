#pragma once

// Transform vertices: rotations and dilatations about a centre, reflections in a line and
// translations by a vector. Each keeps the numeric map now in force (and a saved copy for
// drags); its symbolic twin keeps the exact map. Objects and their images are joined to
// the transform by pairs of gimage edges, from which a rotation's angle or a dilatation's
// factor can be measured back.

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/geometry/sym_line.h"
#include "engine/geometry/sym_transform.h"
#include "engine/geometry/sym_vector.h"
#include "engine/graph/gobject.h"
#include "engine/graph/symbolic/quantitative_sym_edge.h"
#include "engine/graph/transform_source.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/transform.h"

namespace qb {

class SymbolicVariableProvider;
class SymGTransform;

class gtransform : public vertex, public numeric_transform_source {
  public:
    explicit gtransform(int32_t definedByDefinition);

    const transform& current_transform() const override { return current_; }
    const transform& saved_transform() const noexcept { return saved_; }
    // current := t; the object exists, and is defined when t's determinant is finite.
    void set_transform(const transform& t);

    int32_t type_code() const override;
    int32_t ce_type() const override;
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;
    void save_state() override;
    int32_t swap_saved_state() override;
    // Marked when a definition edge's second end is marked.
    bool spread_deletion_mark() override;
    // current := t after current.
    void apply_transform(const transform& t) override;
    // An image relation is one constraint: when the image half of a pair is closed (the
    // image was constructed from this transform) the source half closes with it, and its
    // weight leaves this transform's count and the source's. A closed source half closes
    // the image half only when the image is pinned or fixed.
    void edge_applied(edge& applied, GraphEngineServices& engine, int32_t flag) override;

    virtual bool is_defined_by_definition() const;
    // Recomputes the map from the defining data. Base: nothing.
    virtual void rebuild();
    // The object the map keeps in place (a central transform's centre object), or null.
    virtual gobject* fixed_object() const;
    // The other end of the first live transform-definition edge, or null.
    virtual gobject* definition_object() const;
    // The rotation angle or dilatation factor that maps a onto b; nullopt when the pair
    // says nothing. Base: nullopt.
    virtual std::optional<HBReal> parameter_from_pair(const gobject& source,
                                                      const gobject& image) const;

  protected:
    // Swaps the map, the saved flag words; subclasses add their defining data.
    void swap_base_state();
    // The exact part of a symbolic twin, which chooses the symbolic forms of the steps;
    // null for a numeric transform.
    virtual SymGTransform* symbolic_twin() { return nullptr; }

  private:
    transform current_;
    transform saved_;
    int32_t definedByDefinition_;
};

class gcentral_transform : public gtransform {
  public:
    gcentral_transform();

    const s_point& centre() const noexcept { return centre_; }
    void set_centre(const s_point& centre) { centre_ = centre; }
    HBReal parameter() const noexcept { return parameter_; }
    void set_parameter(HBReal parameter) { parameter_ = parameter; }

    void save_state() override;
    int32_t swap_saved_state() override;
    gobject* fixed_object() const override;
    bool is_defined_by_definition() const override;
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;

    // The parameter measured over the image pairs whose source side is on this transform;
    // the stored parameter when there is none. Base: the arithmetic mean of the pairs.
    virtual HBReal measured_parameter() const;

  protected:
    // Every found parameter_from_pair over the source-side image edges.
    template <class Visit>
    void for_each_pair_parameter(Visit&& visit) const;

  private:
    s_point centre_;
    s_point savedCentre_;
    HBReal parameter_{0.0};
    HBReal savedParameter_{0.0};
};

class grotation : public gcentral_transform {
  public:
    grotation(const s_point& centre, HBReal angle);
    int32_t type_code() const override;
    int32_t ce_type() const override;
    void rebuild() override;
    // Points: the angle from a - c to b - c in [0, 2 pi). Lines: the difference of the
    // normal angles, brought into [0, 2 pi).
    std::optional<HBReal> parameter_from_pair(const gobject& source,
                                              const gobject& image) const override;
    // The circular mean of the measured angles (the direction of the sum of their unit
    // vectors) in [0, 2 pi): angles near 0 and near 2 pi average near 0, not near pi.
    HBReal measured_parameter() const override;
};

class gdilatation : public gcentral_transform {
  public:
    gdilatation(const s_point& centre, HBReal factor);
    int32_t type_code() const override;
    int32_t ce_type() const override;
    void rebuild() override;
    // Points: the projection factor (v.u)/(u.u); a source on the centre falls through to
    // the line rule, and otherwise reports 0. Lines: the same on the feet of the
    // perpendiculars from the centre.
    std::optional<HBReal> parameter_from_pair(const gobject& source,
                                              const gobject& image) const override;
};

class greflection : public gtransform {
  public:
    explicit greflection(const s_line& axis);
    const s_line& axis() const noexcept { return axis_; }
    void set_axis(const s_line& axis) { axis_ = axis; }
    int32_t type_code() const override;
    bool is_defined_by_definition() const override;
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;
    void save_state() override;
    int32_t swap_saved_state() override;
    void rebuild() override;

  private:
    s_line axis_;
    s_line savedAxis_;
};

class gtranslation : public gtransform {
  public:
    explicit gtranslation(const s_vector& vector);
    const s_vector& vector() const noexcept { return vector_; }
    void set_vector(const s_vector& vector) { vector_ = vector; }
    // The translation vector (what the free translation's step gives variables).
    s_vector as_vector() const override { return vector_; }
    int32_t type_code() const override;
    bool is_defined_by_definition() const override;
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;
    void save_state() override;
    int32_t swap_saved_state() override;
    void rebuild() override;

  private:
    s_vector vector_;
    s_vector savedVector_;
};

// One half of an image relation: the transform (first end) and an object (second end).
// The source-side flag is 1 on the edge to the source and 0 on the edge to the image; the
// two halves are partners of each other.
class gimage : public edge {
  public:
    gimage(gobject* transformObject, gobject* object, int32_t sourceSide, int32_t weight);

    bool is_source_side() const noexcept { return sourceSide_ != 0; }
    gimage* image_partner() const noexcept { return partner_; }
    // Makes the two edges partners of each other.
    static void Pair(gimage& source, gimage& image);

    int32_t type_code() const override;
    int32_t ce_type() const override;
    // A marked half marks its partner; on the image side a curve image is marked too.
    bool spread_deletion_to_parts() override;
    // Drops the pairing on both sides, then the edge unlink.
    void unlink() override;

  private:
    gimage* partner_ = nullptr;
    int32_t sourceSide_;
};

// The image of the object under the transform vertex found in the graph: the object itself
// when the transform keeps it (its fixed object, or a reflection's axis); otherwise the
// image end of a source-side image pair of the transform at the object (for a reflection,
// of any pair, since a reflection is its own inverse). Null when none exists.
gobject* FindTransformImage(gtransform& transformVertex, gobject& object);

// --- Symbolic twins --------------------------------------------------------------------

// The exact map of a transform vertex.
class SymGTransform {
  public:
    explicit SymGTransform(SymGeometricSolver* solver) noexcept : solver_(solver) {}
    virtual ~SymGTransform() = default;

    const SymTransform& symbolic_transform() const noexcept { return exact_; }
    SymGeometricSolver* solver() const noexcept { return solver_; }

    // Recomputes the exact map from the exact defining data. Base: nothing.
    virtual void rebuild_symbolic();
    virtual bool is_translation() const;
    virtual bool is_dilatation() const;
    virtual bool is_reflection() const;

  protected:
    void set_symbolic_transform(const SymTransform& t) { exact_ = t; }

  private:
    SymGeometricSolver* solver_;
    SymTransform exact_;
};

// The exact centre and parameter of a rotation or a dilatation.
// The exact centre and parameter of a rotation or a dilatation. The parameter is the
// value scalar of a quantity, so that the angle or factor is a named measure the document
// shows and drives.
class SymGCentralTransform : public SymGTransform, public QuantitativeSymEdge {
  public:
    SymGCentralTransform(SymGeometricSolver* solver, const SymScalar& parameter);
    const SymVector& symbolic_centre() const noexcept { return centre_; }
    void set_symbolic_centre(const SymVector& centre) { centre_ = centre; }
    const SymScalar& symbolic_parameter() const noexcept { return scalar_; }
    void set_symbolic_parameter(const SymScalar& parameter) { scalar_ = parameter; }

    SymScalar* value_scalar() override { return &scalar_; }
    void set_symbolic_value(const SymScalar& value) override { scalar_ = value; }

  private:
    SymVector centre_;
};

// A rotation or dilatation with its exact part: the symbolic-evaluation operations go to
// the parameter quantity, as for a measured distance.
template <class NumericTransform>
class SymCentralTransformOf : public NumericTransform, public SymGCentralTransform {
  public:
    SymCentralTransformOf(SymGeometricSolver* solver, const SymVector& centre,
                          const SymScalar& parameter)
        : NumericTransform(centre.ToNumeric(), parameter.Value()),
          SymGCentralTransform(solver, parameter) {
        set_symbolic_centre(centre);
    }

    void link(GraphEngineServices& engine) override {
        remember_engine(engine);
        NumericTransform::link(engine);
    }
    void reset_symbolic(SymbolicVariableProvider&) override {
        if (registering_engine()) register_expression(*registering_engine());
    }
    void update_from_results(SymbolicVariableProvider&) override { update_value(); }
    void prepare_symbolic(GraphEngineServices&) override { push_numeric_value(); }
    void collect_symbolic(GraphEngineServices& engine) override { touch_expression(engine); }
    bool has_symbolic_variables() const override { return static_cast<bool>(expression_object()); }
    // The exact parameter's value and the numeric parameter := v.
    void set_numeric_value(HBReal v) override {
        scalar_.SetValue(v);
        this->set_parameter(v);
    }

  protected:
    SymGTransform* symbolic_twin() override { return this; }
};

class SymGRotation : public SymCentralTransformOf<grotation> {
  public:
    SymGRotation(SymGeometricSolver* solver, const SymVector& centre, const SymScalar& angle);
    // The exact rotation (about the origin when the centre is exactly (0, 0)); then the
    // numeric angle takes the exact angle's value and the numeric map is rebuilt.
    void rebuild_symbolic() override;
    // The angle measured over the image pairs.
    HBReal measured_value() const override;
};

class SymGDilatation : public SymCentralTransformOf<gdilatation> {
  public:
    SymGDilatation(SymGeometricSolver* solver, const SymVector& centre, const SymScalar& factor);
    void rebuild_symbolic() override;
    bool is_dilatation() const override;
    // The measured factor; a magnitude below 1e-8 keeps the previous value.
    HBReal measured_value() const override;
};

class SymGReflection : public greflection, public SymGTransform {
  public:
    SymGReflection(SymGeometricSolver* solver, const SymLine& axis,
                   SymbolicVariableProvider* variables);
    const SymLine& symbolic_axis() const noexcept { return axis_; }
    void set_symbolic_axis(const SymLine& axis) { axis_ = axis; }
    void rebuild_symbolic() override;
    bool is_reflection() const override;

  protected:
    SymGTransform* symbolic_twin() override { return this; }

  private:
    SymLine axis_;
    SymbolicVariableProvider* variables_;
};

class SymGTranslation : public gtranslation, public SymGTransform {
  public:
    SymGTranslation(SymGeometricSolver* solver, const SymVector& vector);
    const SymVector& symbolic_vector() const noexcept { return vector_; }
    // The numeric rebuild, then the exact translation by the exact vector.
    void rebuild() override;
    bool is_translation() const override;
    void set_symbolic_vector(const SymVector& vector) override;
    // The engine ties a translation by three weight-1 definition edges: a step exists at
    // count 3 when all three are definition edges and one of them reaches a vector.
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;

  private:
    SymVector vector_;
};

}  // namespace qb
