#pragma once

// The symbolic point, line, segment, vector and circle vertices: each is its numeric
// vertex (value, drawing and planning state) plus the exact value of SymBasicGeomObj.
// A symbolic vertex chooses symbolic construction steps, keeps its exact value in step
// with the numeric one through drags and transforms, and gives every copy, image and new
// object it makes its own solver.
//
// Mixins: SymGCirc (points and circles) can transform its value in place; SymGBasicLine
// (lines, segments, vectors) adds nothing.

#include <memory>
#include <optional>

#include "engine/graph/gcircle.h"
#include "engine/graph/gline.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"

namespace qb {

class SymGTransform;

struct VariableValues;

class SymGCirc : public SymBasicGeomObj {
  public:
    using SymBasicGeomObj::SymBasicGeomObj;
    // transform_value.
    virtual void transform_in_place(const SymTransform& t);
};

class SymGBasicLine : public SymBasicGeomObj {
  public:
    using SymBasicGeomObj::SymBasicGeomObj;
};

// The visitor operations of the symbolic vertices; each defaults to the plain visit. A
// visitor that wants them derives from this class; any other visitor gets the plain visit.
class SymVertexVisitor : public gobjectVisitor {
  public:
    virtual void visit_point(gobject& object) { visit(object); }
    virtual void visit_line(gobject& object) { visit(object); }
    virtual void visit_circle(gobject& object) { visit(object); }
    virtual void visit_segment(gobject& object) { visit(object); }
    virtual void visit_vector(gobject& object) { visit(object); }
    virtual void visit_curve_tangent(gobject& object) { visit(object); }
    virtual void visit_midpoint(gobject& object) { visit(object); }
    virtual void visit_perpendicular_bisector(gobject& object) { visit(object); }
    virtual void visit_angle_bisector(gobject& object) { visit(object); }
};

// Calls the visitor's operation for the object when the visitor is a SymVertexVisitor,
// else its plain visit.
void AcceptSymVertex(gobject& object, gobjectVisitor& visitor,
                     void (SymVertexVisitor::*operation)(gobject&));

class SymGPoint : public gpoint, public SymGCirc {
  public:
    // The numeric point at the position's numeric value; the exact value is the position.
    SymGPoint(SymGeometricSolver* solver, const SymVector& position);

    SymBasicGeomObj* symbolic_part() override { return this; }
    // The symbolic circle-family table.
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;
    // transform_value, then the numeric transform of the same map.
    void symbolic_transform(const SymTransform& t) override;
    // The numeric copy, then the exact value of the other object's symbolic part.
    void copy_value_from(const gobject& other) override;
    // The numeric move, and the cached numbers of x and y moved by the same offset.
    void move_by(const s_vector& offset) override;
    // The cached numbers of x and y set to the numeric position.
    void sync_symbolic_values();
    void accept(gobjectVisitor& visitor) override;
    // The numeric map alone cannot give an exact image: refused (NotImplementedError);
    // images are made from a transform vertex's exact map.
    HBGObject image_point(const transform& t) const override;
    // A new symbolic point, with this point's solver, at the image of the exact position
    // under the exact map.
    HBGObject image_point(const SymGTransform& map) const;
    // image_point of the vertex's exact map; the numeric map of a vertex without one.
    HBGObject transformed_copy_by(const gobject& transformVertex) const override;
    // A new symbolic point with this point's solver and exact value.
    HBGObject new_instance() const override;
    // Fixed (pin bit 0) and both coordinates free of variables.
    bool is_fixed() const override;
    // The position, for every t.
    SymPoint point_at(const SymScalar& t) const override;
};

class SymGLine : public gline, public SymGBasicLine {
  public:
    // The numeric line from the exact line's numbers; the exact value is the line.
    SymGLine(SymGeometricSolver* solver, const SymLine& line);

    SymBasicGeomObj* symbolic_part() override { return this; }
    // The symbolic line-family table.
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;
    void symbolic_transform(const SymTransform& t) override;
    void copy_value_from(const gobject& other) override;
    void accept(gobjectVisitor& visitor) override;
    // An existing image is returned. Otherwise a new symbolic line, with this line's
    // solver, at the exact line mapped by the transform vertex's exact map, added with its
    // pair of image edges and reported to the handler. A vertex without an exact map
    // gives the numeric line's image.
    gobject* make_image(GraphEngineServices& engine, gobject& transformObject,
                        HBObjectCreationHandler* handler) override;
    HBGObject new_instance() const override;
    // The line's point at parameter t.
    SymPoint point_at(const SymScalar& t) const override;
    // The numeric line, and the new numbers written into the cached values of the exact
    // scalars: the normal's length and angle (polar) or x and y, and the constant.
    void set_numeric_line(const s_line& line);
};

class SymGSegment : public gsegment, public SymGBasicLine {
  public:
    // The exact value is the line through the two endpoints' exact positions (while the ends
    // have met, exact_met_ends_line through the first), as the positions are now. The line
    // itself is built when it is first read: a segment's step writes its own line before
    // anyone reads it, and a figure read from a file is placed with numbers only.
    SymGSegment(SymGeometricSolver* solver, gobject* first, gobject* second);

    // The exact form of gsegment::met_ends_line through the point: the numeric line's normal
    // (0, 1), so that exact results of a segment whose ends have met agree with its drawing.
    static SymLine exact_met_ends_line(const SymPoint& through);

    SymBasicGeomObj* symbolic_part() override { return this; }
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;
    void symbolic_transform(const SymTransform& t) override;
    void copy_value_from(const gobject& other) override;
    void accept(gobjectVisitor& visitor) override;
    // The two exact incidences of the endpoints.
    void link(GraphEngineServices& engine) override;
    // The memoised copy forgotten, and the endpoints' too.
    void clear_copy() override;
    HBGObject new_segment(gobject* first, gobject* second) const override;
    // first + t (second - first), of the endpoints' exact positions.
    SymPoint point_at(const SymScalar& t) const override;

  protected:
    // The vector's constructor: value type 7 with the four scalars at 0.
    SymGSegment(SymGeometricSolver* solver, gobject* first, gobject* second, bool asVector);
    // The line through the ends' positions kept by the constructor.
    void build_pending_value() override;
    void drop_pending_value() override { pendingEnds_.reset(); }

  private:
    // The endpoints' exact coordinates when the segment was made (the nodes shared), and
    // whether the ends had met then: what the line is built from.
    struct PendingEnds {
        SymScalar firstX;
        SymScalar firstY;
        SymScalar secondX;
        SymScalar secondY;
        bool met;
    };
    std::optional<PendingEnds> pendingEnds_;
};

class SymGVector : public SymGSegment {
  public:
    // A segment with the vector display bit; its step writes the exact value.
    SymGVector(SymGeometricSolver* solver, gobject* start, gobject* end);

    int32_t type_code() const override;
    void accept(gobjectVisitor& visitor) override;
    HBGObject new_segment(gobject* first, gobject* second) const override;
    // The segment's image, named after this vector.
    gobject* make_image(GraphEngineServices& engine, gobject& transformObject,
                        HBObjectCreationHandler* handler) override;
};

class SymGCircle : public gcircle, public SymGCirc {
  public:
    // The exact value: the circle about the centre's exact position through the point's.
    SymGCircle(SymGeometricSolver* solver, gobject* centre, gobject* pointOnCircle);

    SymBasicGeomObj* symbolic_part() override { return this; }
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;
    void symbolic_transform(const SymTransform& t) override;
    void copy_value_from(const gobject& other) override;
    void accept(gobjectVisitor& visitor) override;
    // The exact incidence of the point on the circle and the concentric edge.
    void link(GraphEngineServices& engine) override;
    void clear_copy() override;
    // Radius-fixed bit and an exact radius free of variables.
    bool radius_is_fixed() const override;
    HBGObject new_circle(gobject* centre, gobject* pointOnCircle) const override;
    // centre + radius (cos t, sin t).
    SymPoint point_at(const SymScalar& t) const override;

    // The exact polar angle of p - centre.
    SymScalar angle_of_point(const SymVector& p) const;
    // The exact positions of the centre point and of the point on the circle at the
    // given variable values; true when all four coordinates are finite.
    bool evaluate_at(const VariableValues& at, s_point& centre, s_point& point) const;
    // The tangent at P: the line through P whose normal is P - centre.
    SymLine tangent_at(const SymPoint& p) const;
    // x = cx + r cos T, y = cy + r sin T in a fresh variable "T" (value 1).
    void parametric_equations(SymScalar& x, SymScalar& y) const;
    // The circle's equation polynomial in fresh "X" and "Y" (value 1 each).
    SymScalar implicit_equation() const;
};

// A scalar that contains no variable (plain or intermediate).
bool IsConstantExpression(const SymScalar& value);

}  // namespace qb
