#pragma once

// The representations of a symbolic 2-D vector. A SymVector keeps its two components
// in one owned representation object; each representation answers the derived
// quantities (components, length, angle, perpendicular ...) in the form that suits
// it: the length of a polar vector is its stored length, that of a Cartesian vector
// the square root of x*x + y*y.
//
//   SymCartesianVector  x and y                         (kind 0)
//   SymUnitVector       x and y of a vector of length 1 (kind 1; trusted, not checked)
//   SymPolarVector      length and angle in radians     (kind 2)
//
// The kind codes are written to the expression byte images and must keep their
// values. Every formula is built with the SymScalar operators, which skip the trivial
// cases (a zero or unit factor, a zero summand) and cache the numeric value of every
// result. The operations never change an expression node (apart from
// SetNumericValues, which hands the values to variable nodes): they replace the
// handles.

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/expr/sym_scalar.h"

namespace qb {

class HBReadFile;
class HBWriteFile;
class OrderedSymScalarList;
class SymVector;

// Representation kind codes.
enum SymVectorRepresentationKind : int32_t {
    kCartesianVector = 0,
    kUnitVector = 1,
    kPolarVector = 2,
};

class SymBaseVector {
  public:
    virtual ~SymBaseVector() = default;

    // Makes every plain variable equal to `variable` use its node, in both scalars.
    virtual void UseVariableInstance(const SymScalar& variable) = 0;
    // Both scalars replaced by their canonical (unshared-interior) form.
    virtual void Canonicalize() = 0;
    virtual SymScalar X() const = 0;
    virtual SymScalar Y() const = 0;
    virtual SymScalar Length() const = 0;
    virtual SymScalar LengthSquared() const = 0;
    // Radians, counter-clockwise from the positive x axis.
    virtual SymScalar Angle() const = 0;
    // Scales to length 1, in place.
    virtual void Normalize() = 0;
    // A quarter turn counter-clockwise.
    virtual SymVector Perpendicular() const = 0;
    virtual SymVector Negated() const = 0;
    virtual std::unique_ptr<SymBaseVector> Clone() const = 0;
    // Turns counter-clockwise by the angle (radians), in place.
    virtual void Rotate(const SymScalar& angle) = 0;
    // The two stored scalars in storage order; kind receives Kind(), which is returned.
    virtual int32_t GetComponents(std::pair<SymScalar, SymScalar>& components,
                                  int32_t& kind) const = 0;
    virtual int32_t Kind() const = 0;

    // Each stored scalar replaced by its node's simplification. Base: nothing.
    virtual void Simplify() {}
    // Inserts the variables of both scalars into the list. Base: nothing.
    virtual void ConsolidateVariables(OrderedSymScalarList&) {}
    // Each stored scalar replaced by its node's Substitute (no simplification).
    // Base: nothing.
    virtual void Substitute(const SymScalar&, const SymScalar&, bool) {}
    // The two stored scalars in storage order. Base: nothing.
    virtual void ReadFrom(HBReadFile&) {}
    virtual void WriteTo(HBWriteFile&) const {}
    // Resets the byte-image sequence numbers of both scalars' nodes. Base: nothing.
    virtual void ZeroIndexes() {}
    // Makes the cached values (and the values of variable nodes) agree with the
    // numeric vector (x, y). Base: nothing.
    virtual void SetNumericValues(const HBReal&, const HBReal&) {}

  protected:
    SymBaseVector() = default;
    SymBaseVector(const SymBaseVector&) = default;
    SymBaseVector& operator=(const SymBaseVector&) = default;
};

class SymCartesianVector : public SymBaseVector {
  public:
    // (0, 0) as integers.
    SymCartesianVector() : x_(0), y_(0) {}
    SymCartesianVector(SymScalar x, SymScalar y) : x_(std::move(x)), y_(std::move(y)) {}

    void UseVariableInstance(const SymScalar& variable) override;
    void Canonicalize() override;
    SymScalar X() const override { return x_; }
    SymScalar Y() const override { return y_; }
    // Sqrt(x*x + y*y); no test for a zero vector.
    SymScalar Length() const override;
    SymScalar LengthSquared() const override;
    SymScalar Angle() const override;
    // Divides both by Length(); stays Cartesian.
    void Normalize() override;
    // The Cartesian vector (-y, x).
    SymVector Perpendicular() const override;
    // The Cartesian vector (-x, -y).
    SymVector Negated() const override;
    std::unique_ptr<SymBaseVector> Clone() const override;
    void Rotate(const SymScalar& angle) override;
    int32_t GetComponents(std::pair<SymScalar, SymScalar>& components,
                          int32_t& kind) const override;
    int32_t Kind() const override { return kCartesianVector; }

    void Simplify() override;
    void ConsolidateVariables(OrderedSymScalarList& list) override;
    void Substitute(const SymScalar& variable, const SymScalar& replacement, bool keep) override;
    void ReadFrom(HBReadFile& stream) override;
    void WriteTo(HBWriteFile& stream) const override;
    void ZeroIndexes() override;
    void SetNumericValues(const HBReal& x, const HBReal& y) override;

  protected:
    SymScalar x_;
    SymScalar y_;
};

// A Cartesian vector whose constructor guarantees x*x + y*y = 1: the length is
// integer 1 without looking at the components. Perpendicular and Negated give plain
// Cartesian vectors; Rotate keeps the class.
class SymUnitVector final : public SymCartesianVector {
  public:
    SymUnitVector() = default;
    // Stored unchanged: no normalisation.
    SymUnitVector(SymScalar x, SymScalar y) : SymCartesianVector(std::move(x), std::move(y)) {}

    SymScalar Length() const override { return SymScalar(1); }
    SymScalar LengthSquared() const override { return SymScalar(1); }
    void Normalize() override {}
    std::unique_ptr<SymBaseVector> Clone() const override;
    int32_t Kind() const override { return kUnitVector; }
};

class SymPolarVector final : public SymBaseVector {
  public:
    // Length and angle integer 0.
    SymPolarVector() : length_(0), angle_(0) {}
    // No range is imposed on the angle.
    SymPolarVector(SymScalar length, SymScalar angle)
        : length_(std::move(length)), angle_(std::move(angle)) {}

    void UseVariableInstance(const SymScalar& variable) override;
    void Canonicalize() override;
    // length * Cos(angle)
    SymScalar X() const override;
    // length * Sin(angle)
    SymScalar Y() const override;
    SymScalar Length() const override { return length_; }
    // Pow(length, 2): a power node, not a product.
    SymScalar LengthSquared() const override;
    SymScalar Angle() const override { return angle_; }
    // The length becomes integer 1.
    void Normalize() override { length_ = SymScalar(1); }
    // The polar vector (length, angle + Pi/2).
    SymVector Perpendicular() const override;
    // The polar vector (length, angle - Pi) when the angle's value is above pi, else
    // (length, angle + Pi).
    SymVector Negated() const override;
    std::unique_ptr<SymBaseVector> Clone() const override;
    void Rotate(const SymScalar& angle) override;
    int32_t GetComponents(std::pair<SymScalar, SymScalar>& components,
                          int32_t& kind) const override;
    int32_t Kind() const override { return kPolarVector; }

    void Simplify() override;
    void ConsolidateVariables(OrderedSymScalarList& list) override;
    void Substitute(const SymScalar& variable, const SymScalar& replacement, bool keep) override;
    void ReadFrom(HBReadFile& stream) override;
    void WriteTo(HBWriteFile& stream) const override;
    void ZeroIndexes() override;
    // The Euclidean length of (x, y) and its direction in [0, 2 pi).
    void SetNumericValues(const HBReal& x, const HBReal& y) override;

  private:
    SymScalar length_;
    SymScalar angle_;
};

}  // namespace qb
