#pragma once

// Typeset layout objects: the tree of boxes a formula is shown as. Objects are
// reference-counted and held through MUIRef; their structure does not change after
// they are built, so one object may sit in several trees. Only the geometry (the
// level and the box) is rewritten, by measuring and placing.

#include <cstdint>
#include <string>

#include "engine/expr/counted_ref.h"

namespace qb {

// Kind codes of the layout objects. 12 is unused.
enum MUIKind : int32_t {
    kMUIKindBase = 0,  // the abstract bases (object, unary, binary, ternary)
    kMUIKindString = 1,
    kMUIKindSqrt = 2,
    kMUIKindDivide = 3,
    kMUIKindSuperscript = 4,
    kMUIKindSubscript = 5,
    kMUIKindParentheses = 6,
    kMUIKindArray = 7,
    kMUIKindLinear = 8,
    kMUIKindAbs = 9,
    kMUIKindSummation = 10,
    kMUIKindIntegration = 11,
    kMUIKindPiecewise = 13,
};

// Position and size of a placed object, in device pixels. x and y are relative to
// the parent's box, absX and absY are on the device; axis is the distance from the
// top edge down to the line on which row neighbours, fraction bars and big
// operators are centred.
struct MUIBox {
    int32_t x = 0;
    int32_t y = 0;
    int32_t absX = 0;
    int32_t absY = 0;
    int32_t height = 0;
    int32_t width = 0;
    int32_t axis = 0;
};

class MUIObject : public RefCountObject {
public:
    MUIObject(const MUIObject&) = delete;
    MUIObject& operator=(const MUIObject&) = delete;
    ~MUIObject() override = default;

    virtual int32_t Kind() const { return kMUIKindBase; }

    // Number of cursor positions inside, seen from outside: 1 for everything but
    // strings (their character count) and rows.
    virtual int32_t Length() const { return 1; }
    // Only an empty string is empty.
    virtual bool IsEmpty() const { return false; }

    // The object as one line of the algebra input language.
    virtual std::wstring ToLinearText() const { return std::wstring(); }

    // Script level at which the object was last placed.
    int32_t Level() const { return level_; }
    void SetLevel(int32_t level) { level_ = level; }

    const MUIBox& Box() const { return box_; }
    MUIBox& Box() { return box_; }

protected:
    MUIObject() = default;

private:
    int32_t level_ = 0;
    MUIBox box_;
};

using MUIRef = CountedRef<MUIObject>;

// A default layout handle is never null: it holds a new empty string.
template <>
struct CountedRefDefault<MUIObject> {
    static MUIObject* Make();
};

// A handle to a new string layout of the text.
MUIRef MakeStringLayout(const std::wstring& text);

}  // namespace qb
