#pragma once

// The symbolic part of the engine's geometric vertices. Every symbolic vertex keeps the
// engine's solver (SymGeomObj); points, lines, segments, vectors and circles also keep
// their exact value in four scalars (SymBasicGeomObj), written by the symbolic
// construction steps through the setters and read back as points, lines and circles.
//
// What the scalars hold, by value type:
//   6 point    first, second = x, y; third = 0
//   5 circle   first, second = centre; third = the size: an area (representation 2),
//              a circumference (3) or the radius (anything else)
//   7 line     first, second = the normal, read by representation; third = constant
//   14 vector  first, second = the stored components: Cartesian x, y (representation
//              0), unit x, y (1) or polar length, angle (2)

#include <cstdint>

#include "engine/expr/sym_scalar.h"
#include "engine/geometry/sym_circle.h"
#include "engine/geometry/sym_line.h"
#include "engine/geometry/sym_point.h"
#include "engine/geometry/sym_vector.h"

namespace qb {

class SymGeometricSolver;
class SymTransform;

// The value types of the symbolic part (the graph's type codes).
enum SymValueType : int32_t {
    kSymValueCircle = 5,
    kSymValuePoint = 6,
    kSymValueLine = 7,
    kSymValueVector = 14,
};

// How a circle's third scalar reads.
enum SymCircleSize : int32_t {
    kSizeIsRadius = 1,  // and every value other than the two below
    kSizeIsArea = 2,
    kSizeIsCircumference = 3,
};

// The solver every symbolic vertex keeps (not owned), handed on to the steps and copies
// it creates.
class SymGeomObj {
  public:
    explicit SymGeomObj(SymGeometricSolver* solver) noexcept : solver_(solver) {}

    SymGeometricSolver* solver() const noexcept { return solver_; }

  private:
    SymGeometricSolver* solver_;
};

class SymBasicGeomObj : public SymGeomObj {
  public:
    // The four scalars start as integer 0, the representation as 0.
    SymBasicGeomObj(SymGeometricSolver* solver, int32_t valueType);
    // Copies everything, the solver included; a value still to be built is built first,
    // so that the copy holds it (a plain copy could not build it).
    SymBasicGeomObj(const SymBasicGeomObj& other);
    // Assignment is assign_value: everything but the solver.
    SymBasicGeomObj& operator=(const SymBasicGeomObj& other) {
        assign_value(other);
        return *this;
    }
    virtual ~SymBasicGeomObj() = default;

    // A value still to be built keeps the value type it will have (see
    // set_value_pending), so that asking the type does not build it.
    int32_t value_type() const noexcept { return valueType_; }
    // Every other read of the value builds a pending value first.
    int32_t representation() const {
        complete_value();
        return representation_;
    }
    const SymScalar& first() const {
        complete_value();
        return made(first_, kFirstSlot);
    }
    const SymScalar& second() const {
        complete_value();
        return made(second_, kSecondSlot);
    }
    const SymScalar& third() const {
        complete_value();
        return made(third_, kThirdSlot);
    }
    const SymScalar& fourth() const {
        complete_value();
        return made(fourth_, kFourthSlot);
    }
    // Whether the value waits to be built on its first read.
    bool value_pending() const noexcept { return valuePending_; }

    // The first two scalars as a vector: polar (length first, angle second) for
    // representation 2, unit for 1, Cartesian otherwise.
    virtual SymVector vector_value() const;
    // The point at parameter t. Default: (t, 0).
    virtual SymPoint point_at(const SymScalar& t) const;

    // Copies the value type, the representation and the four scalars (not the
    // solver); nothing when other is this object.
    void assign_value(const SymBasicGeomObj& other);

    // --- Setters ----------------------------------------------------------------------
    // first, second = x, y; third = integer 0; value type 6.
    void set_point(const SymPoint& point);
    // first, second = x, y; nothing else changes.
    void set_position(const SymVector& position);
    // first, second and representation from the vector's stored components and kind;
    // value type 14.
    void set_vector(const SymVector& vector);
    // set_vector of the normal, third = the constant; value type 7.
    void set_line(const SymLine& line);
    // first, second = the centre, third = the radius; value type 5. The third scalar
    // now holds a radius, so the representation says so (kSizeIsRadius): an area or
    // circumference reading left from an earlier set_radius would misread it.
    void set_circle(const SymCircle& circle);
    // third = the size, read as the representation says (2 area, 3 circumference,
    // anything else the radius).
    void set_radius(const SymScalar& size, int32_t representation);
    // A point's exact parameter on the curve it lies on (the fourth scalar, next to the
    // numeric curve parameter r3 of its value record).
    void set_curve_parameter(const SymScalar& t) {
        complete_value();
        written(fourth_, kFourthSlot) = t;
    }
    const SymScalar& curve_parameter() const { return fourth(); }
    // The cached number of scalar 0 (first) to 3 (fourth), and the node's own value when
    // it is a variable (SymScalar::SetValue): a drag moves the free variables with the
    // drawn value.
    void set_cached_value(int index, const HBReal& value);

    // --- Values -----------------------------------------------------------------------
    // The position (first, second), Cartesian, sharing the nodes: a point's position or
    // a circle's centre. The type and representation are not looked at.
    SymPoint to_point() const;
    // The line of normal vector_value() and constant third.
    SymLine to_line() const;
    // The circle about (first, second) with radius().
    SymCircle to_circle() const;
    // Area 2: sqrt(third/pi); circumference 3: third/(2*pi); otherwise third.
    SymScalar radius() const;
    // Area 2: third; circumference 3: third^2/(4*pi); otherwise pi*third^2.
    SymScalar area() const;
    // Area 2: 2*sqrt(third*pi); circumference 3: third; otherwise 2*pi*third.
    SymScalar circumference() const;

    // The names the solvers and the constraint engine use for the same reads.
    SymPoint ToSymPoint() const { return to_point(); }
    SymLine ToSymLine() const { return to_line(); }
    SymCircle ToSymCircle() const { return to_circle(); }

    // Replaces the value by its image under the transform: a point or a line by its
    // image, a circle by the image of its centre with |scale| times its radius (stored as
    // a plain radius), a vector by the image under the linear part; other value types
    // stay as they are.
    void transform_value(const SymTransform& transform);
    // Writes the image of this value (under the inverse when inverse is set) into the
    // target by value type; with orientation -1 the image's line, reversed.
    void transform_value_into(SymBasicGeomObj& target, const SymTransform& transform, bool inverse,
                              int32_t orientation) const;

  protected:
    // The value is built by build_pending_value when it is first read or changed in
    // part; a setter that writes the whole value (set_line, assign_value) drops the
    // pending build instead. An object read from a file is placed with numbers only, and
    // most of its exact values are never read: building each at once would be most of
    // the cost of making the object. The value type must already be the one the build
    // gives.
    void set_value_pending() noexcept { valuePending_ = true; }
    // Writes the whole value with set_line (or another setter); called at most once per
    // set_value_pending.
    virtual void build_pending_value() {}
    // Frees what build_pending_value would have used, once the whole value was written
    // without it.
    virtual void drop_pending_value() {}

  private:
    // The scalars' bits in unmadeZeros_.
    enum ScalarSlot : uint8_t {
        kFirstSlot = 1,
        kSecondSlot = 2,
        kThirdSlot = 4,
        kFourthSlot = 8,
        kEverySlot = 15,
    };

    void complete_value() const {
        if (valuePending_) const_cast<SymBasicGeomObj*>(this)->build_value_now();
    }
    void build_value_now();
    void drop_value_build();
    // A scalar starts as integer 0, but its node is made only when the scalar is first
    // read: an object gets most of its scalars written before they are read (a point its
    // coordinates), or never reads them (a segment placed with numbers), and a figure of
    // thousands of objects would otherwise allocate and free four nodes for each.
    // Reading the scalar makes its 0 once; writing it drops the 0 not yet made.
    SymScalar& made(SymScalar& scalar, ScalarSlot slot) const {
        if ((unmadeZeros_ & slot) != 0) {
            scalar = SymScalar(0);
            unmadeZeros_ = static_cast<uint8_t>(unmadeZeros_ & ~slot);
        }
        return scalar;
    }
    SymScalar& written(SymScalar& scalar, ScalarSlot slot) noexcept {
        unmadeZeros_ = static_cast<uint8_t>(unmadeZeros_ & ~slot);
        return scalar;
    }
    // The scalar becomes a new integer 0, made when read.
    void unmade(SymScalar& scalar, ScalarSlot slot) noexcept {
        scalar = SymScalar(nullptr);
        unmadeZeros_ = static_cast<uint8_t>(unmadeZeros_ | slot);
    }

    int32_t valueType_;
    // Empty until made or written (see made).
    mutable SymScalar first_{nullptr};
    mutable SymScalar second_{nullptr};
    mutable SymScalar third_{nullptr};
    mutable SymScalar fourth_{nullptr};
    int32_t representation_ = 0;
    bool valuePending_ = false;
    // The scalars whose integer 0 is not made yet (ScalarSlot bits).
    mutable uint8_t unmadeZeros_ = kEverySlot;
};

}  // namespace qb
