/*
 * Holds an exact geometric value in four scalars and converts it to and from points, lines,
 * circles and vectors. The stored value type and representation decide how the scalars are read
 * back. Reading a scalar or changing part of the value first builds a value left pending, while
 * set_line and assign_value drop that build because they supply the value themselves. Code here
 * that reads representation_ directly must call complete_value first, as the accessors do.
 */
#include "engine/graph/symbolic/sym_basic_geom_obj.h"

#include <memory>
#include <utility>

#include "engine/expr/algebra_exception.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/geometry/sym_transform.h"

namespace qb {

SymBasicGeomObj::SymBasicGeomObj(SymGeometricSolver* solver, int32_t valueType)
    : SymGeomObj(solver), valueType_(valueType) {}

// Members are initialised in declaration order, so other.first() has already built a pending value
// when representation_ is copied. The four accessors also make any missing zeros, which is why no
// slot is left marked as unmade here.
SymBasicGeomObj::SymBasicGeomObj(const SymBasicGeomObj& other)
    : SymGeomObj(other),
      valueType_(other.valueType_),
      first_(other.first()),
      second_(other.second()),
      third_(other.third()),
      fourth_(other.fourth()),
      representation_(other.representation_),
      unmadeZeros_(0) {}

void SymBasicGeomObj::drop_value_build() {
    if (!valuePending_) return;
    valuePending_ = false;
    drop_pending_value();
}

void SymBasicGeomObj::build_value_now() {
    // Cleared first: the build writes the value through the setters, which would ask
    // for it again.
    valuePending_ = false;
    try {
        build_pending_value();
    } catch (...) {
        // Nothing was built: the next read tries again rather than reading the
        // placeholder as the value.
        valuePending_ = true;
        throw;
    }
}

// representation_ is read directly, so the pending build has to run before the switch; that build
// may change it.
SymVector SymBasicGeomObj::vector_value() const {
    complete_value();
    switch (representation_) {
        case kPolarVector:
            return SymVector(std::make_unique<SymPolarVector>(first(), second()));
        case kUnitVector:
            return SymVector(first(), second(), true);
        default:
            return SymVector(first(), second(), false);
    }
}

SymPoint SymBasicGeomObj::point_at(const SymScalar& t) const { return SymPoint(t, SymScalar(0)); }

void SymBasicGeomObj::assign_value(const SymBasicGeomObj& other) {
    if (&other == this) return;
    // Needed before the direct reads of the other object's type and representation.
    // Self-assignment has returned by now, so it leaves a pending value pending.
    other.complete_value();
    // The whole value is written: one still to be built is not needed any more.
    drop_value_build();
    valueType_ = other.valueType_;
    written(first_, kFirstSlot) = other.first();
    written(second_, kSecondSlot) = other.second();
    written(third_, kThirdSlot) = other.third();
    written(fourth_, kFourthSlot) = other.fourth();
    representation_ = other.representation_;
}

void SymBasicGeomObj::set_point(const SymPoint& point) {
    // The fourth scalar and the representation survive this setter, so a pending build must run
    // now; run later, it would overwrite the new coordinates.
    complete_value();
    written(first_, kFirstSlot) = point.X();
    written(second_, kSecondSlot) = point.Y();
    unmade(third_, kThirdSlot);
    valueType_ = kSymValuePoint;
}

void SymBasicGeomObj::set_position(const SymVector& position) {
    complete_value();
    written(first_, kFirstSlot) = position.X();
    written(second_, kSecondSlot) = position.Y();
}

void SymBasicGeomObj::set_vector(const SymVector& vector) {
    complete_value();
    std::pair<SymScalar, SymScalar> components;
    // Fills representation_ together with the components, so the two scalars and the way they are
    // read change as a pair. The third and fourth scalars keep their contents.
    vector.Representation().GetComponents(components, representation_);
    written(first_, kFirstSlot) = std::move(components.first);
    written(second_, kSecondSlot) = std::move(components.second);
    valueType_ = kSymValueVector;
}

void SymBasicGeomObj::set_cached_value(int index, const HBReal& value) {
    complete_value();
    switch (index) {
        case 0:
            // Uses made, not written: a scalar still waiting for its zero has no node, and one
            // must exist before a number is stored in it. An index outside 0 to 3 changes nothing.
            made(first_, kFirstSlot).SetValue(value);
            break;
        case 1:
            made(second_, kSecondSlot).SetValue(value);
            break;
        case 2:
            made(third_, kThirdSlot).SetValue(value);
            break;
        case 3:
            made(fourth_, kFourthSlot).SetValue(value);
            break;
        default:
            break;
    }
}

void SymBasicGeomObj::set_line(const SymLine& line) {
    // Writes the normal, its representation and the constant: the whole of a line's
    // value, so one still to be built is not needed any more.
    drop_value_build();
    set_vector(line.Normal());
    written(third_, kThirdSlot) = line.Constant();
    // Comes after set_vector, which has just marked the value as a vector.
    valueType_ = kSymValueLine;
}

void SymBasicGeomObj::set_circle(const SymCircle& circle) {
    complete_value();
    written(first_, kFirstSlot) = circle.centre.X();
    written(second_, kSecondSlot) = circle.centre.Y();
    written(third_, kThirdSlot) = circle.radius;
    representation_ = kSizeIsRadius;
    valueType_ = kSymValueCircle;
}

// Leaves the value type and the centre alone, so the size can be changed without rewriting the
// circle.
void SymBasicGeomObj::set_radius(const SymScalar& size, int32_t representation) {
    complete_value();
    written(third_, kThirdSlot) = size;
    representation_ = representation;
}

SymPoint SymBasicGeomObj::to_point() const { return SymPoint(first(), second()); }

SymLine SymBasicGeomObj::to_line() const { return SymLine(vector_value(), third()); }

SymCircle SymBasicGeomObj::to_circle() const { return SymCircle(to_point(), radius()); }

// An area of 4*pi gives sqrt(4) = 2, and a circumference of 6*pi gives 3.
SymScalar SymBasicGeomObj::radius() const {
    complete_value();
    switch (representation_) {
        case kSizeIsArea:
            return Sqrt(third() / PiConstant());
        case kSizeIsCircumference:
            return third() / (SymScalar(2) * PiConstant());
        default:
            return third();
    }
}

SymScalar SymBasicGeomObj::area() const {
    complete_value();
    switch (representation_) {
        case kSizeIsArea:
            return third();
        case kSizeIsCircumference:
            // With c = 2*pi*r, c^2/(4*pi) is pi*r^2: a circumference of 6*pi gives 36*pi^2/(4*pi)
            // = 9*pi.
            return Pow(third(), SymScalar(2)) / (SymScalar(4) * PiConstant());
        default:
            return PiConstant() * Pow(third(), SymScalar(2));
    }
}

SymScalar SymBasicGeomObj::circumference() const {
    complete_value();
    switch (representation_) {
        case kSizeIsArea:
            // With A = pi*r^2, the root of A*pi is pi*r: an area of 9*pi gives 2*3*pi = 6*pi.
            return SymScalar(2) * Sqrt(third() * PiConstant());
        case kSizeIsCircumference:
            return third();
        default:
            return (SymScalar(2) * PiConstant()) * third();
    }
}

void SymBasicGeomObj::transform_value(const SymTransform& transform) {
    complete_value();
    switch (valueType_) {
        case kSymValuePoint:
            set_point(SymTransform::ApplyToPoint(transform, to_point()));
            break;
        case kSymValueCircle: {
            const SymScalar r = radius();
            set_position(SymTransform::ApplyToPoint(transform, to_point()));
            // A dilatation by a negative factor carries a negative scale; the image's
            // radius is its magnitude times the radius, as for the numeric circles.
            const SymScalar scale = transform.Scale();
            // A scale of -2 on radius 3 stores 6. A scale of one skips Abs. The size is stored as
            // a radius even if it was an area or circumference before, because r is already
            // converted.
            set_radius((scale.IsOne() ? scale : Abs(scale)) * r, kSizeIsRadius);
            break;
        }
        case kSymValueLine:
            set_line(SymTransform::ApplyToLine(transform, to_line()));
            break;
        case kSymValueVector:
            set_vector(SymTransform::ApplyToVector(transform, vector_value()));
            break;
        default:
            break;
    }
}

void SymBasicGeomObj::transform_value_into(SymBasicGeomObj& target, const SymTransform& transform,
                                           bool inverse, int32_t orientation) const {
    // Working on a copy leaves this value unchanged and builds it first if it is pending. The copy
    // is a plain SymBasicGeomObj, so an override of vector_value in a derived class plays no part
    // in the image.
    SymBasicGeomObj image(*this);
    image.transform_value(inverse ? transform.Inverse() : transform);
    // Decided before the value type is looked at, so orientation -1 makes the target a line in
    // every case.
    if (orientation == -1) {
        target.set_line(image.to_line().Reversed());
        return;
    }
    // The target's own setters give it the matching value type. A type without a case leaves the
    // target untouched.
    switch (image.valueType_) {
        case kSymValueCircle:
            target.set_circle(image.to_circle());
            break;
        case kSymValuePoint:
            target.set_point(image.to_point());
            break;
        case kSymValueLine:
            target.set_line(image.to_line());
            break;
        case kSymValueVector:
            target.set_vector(image.vector_value());
            break;
        default:
            break;
    }
}

}  // namespace qb
