#pragma once

// Symbolic values of any kind and their owning holder.
//
// SymExpressionObject is the common base of the engine's symbolic values: scalars
// (kind 1), vectors (kind 2) and points (kind 5). SymExpression owns one such value
// or none and copies it deeply (a scalar's copy shares its expression node, so that
// is cheap); the rest of the program stores, copies, streams and shows values
// through it without knowing their kind. The holder also offers the arithmetic the
// expression parser needs on values of unknown kind.
//
// Vectors and points belong to the symbolic geometry, which registers how to make
// them (SymGeometryValueFactory); until it has, asking for one is an error.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/expr/expr_fwd.h"
#include "engine/expr/layout_options.h"
#include "engine/expr/sym_scalar.h"
#include "engine/expr/sym_vector3d.h"
#include "engine/notation/layout/mui_object.h"

namespace qb {

class OrderedSymScalarList;
class SymExpression;

// Kind codes of the held values; also their codes in byte images.
enum SymExpressionKind : int32_t {
    kSymExpressionNone = 0,
    kSymExpressionScalar = 1,
    kSymExpressionVector = 2,
    kSymExpressionPoint = 5,
};

class SymExpressionObject {
public:
    virtual ~SymExpressionObject() = default;

    // --- Texts ----------------------------------------------------------------------
    virtual std::wstring ToMathMLContent(int32_t digits) const = 0;
    virtual std::wstring ToMathematica() const = 0;
    virtual std::wstring ToMaple() const = 0;
    virtual std::wstring ToMupad() const = 0;
    virtual std::wstring ToDerive() const = 0;
    virtual std::wstring ToMaxima() const = 0;
    virtual std::wstring ToNSpire() const = 0;
    // The content MathML text `content` of this value, extended with the definitions
    // of the intermediate variables it uses. Base: content unchanged.
    virtual std::wstring ToMathMLWithDefinitions(const std::wstring& content,
                                                 int32_t digits) const;
    // The engine's own syntax.
    virtual std::wstring ToText(int32_t digits) const = 0;

    virtual MUIRef BuildLayout(const LayoutOptions& options) const = 0;
    // The layout's one-line text.
    std::wstring LayoutText(const LayoutOptions& options) const;

    // --- Kind and views -------------------------------------------------------------
    virtual int32_t Kind() const = 0;
    // Base: integer 0.
    virtual SymScalar AsScalar() const;
    // Base: (0, 0, 0).
    virtual SymVector3D AsVector3D() const;

    // --- Derived values -------------------------------------------------------------
    virtual SymExpression SimplifiedExpression() const = 0;
    virtual SymExpression SubstituteAndSimplify(const SymScalar& variable,
                                                const SymScalar& replacement,
                                                bool keep) const = 0;
    virtual SymExpression NumericExpression() const = 0;
    // Inserts the value's variables into the ordered list.
    virtual void VarList(OrderedSymScalarList& list) const = 0;
    // New values with the trigonometric functions switched to degree mode, or back
    // to radians.
    virtual std::unique_ptr<SymExpressionObject> ToDegreeTrigs() const = 0;
    virtual std::unique_ptr<SymExpressionObject> ToRadianTrigs() const = 0;
    // A new value simplified by one stage of the staged simplification.
    virtual std::unique_ptr<SymExpressionObject> SimplifyStage(int32_t options1,
                                                               int32_t options2, int32_t flags,
                                                               int32_t stage) const = 0;

    // --- Copies and in-place changes ------------------------------------------------
    virtual std::unique_ptr<SymExpressionObject> Clone() const = 0;
    // Makes the interior unshared, in place.
    virtual void CopyStructure() = 0;
    // Makes every variable equal to `variable` use its node, in place.
    virtual void UseVariableInstance(const SymScalar& variable) = 0;

    // --- Byte image -----------------------------------------------------------------
    virtual void ReadFrom(HBReadFile& stream) = 0;
    virtual void WriteTo(HBWriteFile& stream) const = 0;
    // Clears the stream numbers of the nodes before a new write. Base: nothing.
    virtual void ZeroIndexes();

protected:
    SymExpressionObject() = default;
    SymExpressionObject(const SymExpressionObject&) = default;
    SymExpressionObject& operator=(const SymExpressionObject&) = default;
};

// How the symbolic geometry makes its values for the holder. Registered once, at
// start-up, with an object of static storage duration.
struct SymGeometryValueFactory {
    // A new vector (kind 2) or point (kind 5) with the coordinates; null for
    // another kind.
    std::unique_ptr<SymExpressionObject> (*make)(int32_t kind, const SymScalar& x,
                                                 const SymScalar& y) = nullptr;
    // The coordinates of a vector or point; false for another value.
    bool (*coordinates)(const SymExpressionObject& value, SymScalar& x, SymScalar& y) = nullptr;
};

void RegisterSymGeometryValueFactory(const SymGeometryValueFactory* factory);
// The registered factory, or null.
const SymGeometryValueFactory* RegisteredSymGeometryValueFactory();

// The common name of the two coordinates x and y of a vector or point: both must be
// variables whose names have equal bases and subscripts that differ only in a last
// character "x" for x and "y" for y. Then answers true and, when name is given,
// stores the base with the shared subscript part (A[1x], A[1y] give A[1]; A[x],
// A[y] give A). Otherwise false, and name is not touched.
bool CoordinateBaseName(const SymScalar& x, const SymScalar& y, HBName* name);

class SymExpression {
public:
    // An empty holder.
    SymExpression() = default;
    // Holds a clone of the object.
    explicit SymExpression(const SymExpressionObject& object);
    // Takes the object (null gives an empty holder).
    explicit SymExpression(std::unique_ptr<SymExpressionObject> object);
    // Holds a copy of the scalar (sharing its node).
    explicit SymExpression(const SymScalar& scalar);

    SymExpression(const SymExpression& other);
    SymExpression(SymExpression&& other) noexcept = default;
    SymExpression& operator=(const SymExpression& other);
    SymExpression& operator=(SymExpression&& other) noexcept = default;
    ~SymExpression() = default;

    void Clear() { object_.reset(); }
    bool IsEmpty() const { return object_ == nullptr; }
    // The held object's kind, 0 when empty.
    int32_t Kind() const { return object_ ? object_->Kind() : kSymExpressionNone; }
    bool IsScalar() const { return Kind() == kSymExpressionScalar; }

    const SymExpressionObject* Object() const { return object_.get(); }
    SymExpressionObject* MutableObject() { return object_.get(); }
    // The held value as a scalar; integer 0 when empty or not a scalar.
    SymScalar AsScalar() const;

    // The held object's text; empty for an empty holder.
    std::wstring ToText(int32_t digits = 15) const;
    // New holders of the held value in degree or radian trigonometry; empty for an
    // empty holder.
    SymExpression ToDegreeTrigs() const;
    SymExpression ToRadianTrigs() const;
    // One stage of the staged simplification. An AlgebraException of the engine
    // during the stage gives a copy of this holder instead; an empty holder stays
    // empty.
    SymExpression Simplify(int32_t options1, int32_t options2, int32_t flags,
                           int32_t stage) const;

    // Byte image: the kind as an int32 (0 for an empty holder), then the value.
    void Write(HBWriteFile& stream) const;
    // Reads the kind and the value; an unknown kind leaves the holder empty and
    // reads nothing more. A damaged image throws StreamFormatError and leaves the
    // holder unchanged.
    void Read(HBReadFile& stream);
    // A new value of the kind with zero content, ready to read its body: a scalar
    // for 1, a vector or point for 2 and 5 (through the registered geometry
    // factory); null for any other kind. Throws NotImplementedError for 2 and 5
    // while no geometry factory is registered.
    static std::unique_ptr<SymExpressionObject> NewObjectOfKind(int32_t kind);

    // A point of two scalars; an empty holder unless both are scalars.
    static SymExpression PointOf(const SymExpression& a, const SymExpression& b);
    // For a scalar holding a variable, that variable's name; for a vector or point,
    // CoordinateBaseName of its coordinates; otherwise name is left unchanged.
    static void VariableName(const SymExpression& holder, HBName& name);

    // --- Arithmetic of the expression parser ------------------------------------------
    // Each answers a copy of the first holder when an operand is not a scalar.
    SymExpression Negated() const;
    friend SymExpression operator+(const SymExpression& a, const SymExpression& b);
    friend SymExpression operator-(const SymExpression& a, const SymExpression& b);
    friend SymExpression operator*(const SymExpression& a, const SymExpression& b);
    friend SymExpression operator/(const SymExpression& a, const SymExpression& b);
    // When this holds a list node, b is appended to that node in place. Answers a
    // copy of this holder in every case.
    SymExpression AppendToList(const SymExpression& b) const;

private:
    std::unique_ptr<SymExpressionObject> object_;
};

// a to the power b.
SymExpression PowExpressions(const SymExpression& a, const SymExpression& b);
// The vector (a, b).
SymExpression VectorFromExpressions(const SymExpression& a, const SymExpression& b);

}  // namespace qb
