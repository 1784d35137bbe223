#pragma once

// Typeset layout objects: the tree of boxes a formula is shown as. Objects are
// reference-counted and held through MUIRef; their structure does not change after
// they are built, so one object may sit in several trees. Only the geometry (the
// level and the box) is rewritten, by measuring and placing, and the insertion and
// deletion functionals replace a child handle in place.
//
// Objects live on the heap and are held by handles: the structural operations hand
// the receiver itself back through a new handle where nothing changes.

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

// Directions of a cursor step.
enum MUIDirection : int32_t {
    kMUIUp = 0,
    kMUIDown = 1,
    kMUILeft = 2,
    kMUIRight = 3,
};

// Answers of MoveCursor.
enum MUIMoveResult : int32_t {
    kMUIMoved = 0,      // the cursor was moved (and rewritten)
    kMUIAtEdge = 1,     // inside this object, but it cannot move further this way here
    kMUINotInside = 2,  // the cursor is not inside this object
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

    int32_t Right() const { return absX + width; }
    int32_t Bottom() const { return absY + height; }
};

class MUIObject;
class MUIFunctional;
using MUIRef = CountedRef<MUIObject>;

// A place in a formula: a position counted inside one object (characters of a
// string, 0 or 1 around any other object, flat positions of a row).
struct MUICursor {
    MUICursor();
    MUICursor(MUIRef object, int32_t position);

    // The caret at this place: x from the object's CursorPoint, top and bottom of the
    // object's placed box.
    void GetCaretLine(int32_t& x, int32_t& top, int32_t& bottom) const;

    MUIRef object;
    int32_t position = 0;
};

// The positions start to end (start <= end) of one object.
struct MUISelection {
    MUISelection();
    // The two positions are stored in order.
    MUISelection(MUIRef object, int32_t a, int32_t b);

    // The caret x of both ends and the object's top and bottom.
    void GetRect(int32_t& xFrom, int32_t& top, int32_t& xTo, int32_t& bottom) const;
    // The selected part as a new (or shared) object.
    MUIRef Extract() const;
    MUICursor GetStart() const { return MUICursor(object, start); }
    MUICursor GetEnd() const { return MUICursor(object, end); }

    MUIRef object;
    int32_t start = 0;
    int32_t end = 0;
};

class MUIObject : public RefCountObject {
  public:
    MUIObject(const MUIObject&) = delete;
    MUIObject& operator=(const MUIObject&) = delete;
    ~MUIObject() override = default;

    virtual int32_t Kind() const { return kMUIKindBase; }

    // --- Structure ------------------------------------------------------------------
    // What lies before the position.
    virtual MUIRef Head(int32_t position) const;
    // Geometry: Measure fills the box bottom-up (its own x and y become 0 and the
    // children's offsets are set); Place writes absolute positions and levels
    // top-down; Draw does the same and draws through the current display.
    virtual void Measure(int32_t level);
    virtual void Place(int32_t level, int32_t x, int32_t y);
    virtual void Draw(int32_t level, int32_t x, int32_t y) = 0;
    virtual MUIRef AppendText(const MUIRef& text) const;
    virtual MUIRef PrependText(const MUIRef& text) const;
    virtual MUIRef Append(const MUIRef& other) const;
    virtual MUIRef Prepend(const MUIRef& other) const;
    virtual MUIRef Parenthesize() const;

    // --- Cursor --------------------------------------------------------------------
    // One step of the cursor; descend matters only for rows. Answers an MUIMoveResult.
    virtual int32_t MoveCursor(MUICursor& cursor, int32_t direction, bool descend) const;
    virtual MUISelection SelectRange(const MUICursor& a, const MUICursor& b) const;
    // When the cursor lies inside a child, puts it on this object beside that child.
    virtual void LiftCursor(MUICursor& cursor, int32_t direction) const;
    // The cursor's object is this object or lies inside it.
    virtual bool ContainsCursor(const MUICursor& cursor) const;
    virtual MUICursor HitTest(int32_t x, int32_t y) const;
    // The device point of a position: y is the vertical centre of the answering
    // object; x stays unchanged for a position the object does not know.
    virtual void CursorPoint(int32_t position, int32_t& x, int32_t& y) const;

    // Calls the functional's Apply on each child handle in child order.
    virtual void ApplyToChildren(MUIFunctional& functional);

    // Number of cursor positions inside, seen from outside: 1 for everything but
    // strings (their character count) and rows.
    virtual int32_t Length() const { return 1; }
    // The join used to put typeset pieces side by side: empty strings vanish, strings
    // merge, anything else becomes a row.
    virtual MUIRef Concatenate(const MUIRef& other) const;
    // What lies from the position on.
    virtual MUIRef Tail(int32_t position) const;

    // The object as one line of the algebra input language.
    virtual std::wstring ToLinearText() const { return std::wstring(); }
    // The object as presentation MathML.
    virtual std::wstring ToMathML() const { return std::wstring(); }
    // Only an empty string is empty.
    virtual bool IsEmpty() const { return false; }

    // --- Children (for the generic walks) -------------------------------------------
    virtual int32_t ChildCount() const { return 0; }
    // The handle of child i, 0 <= i < ChildCount.
    virtual const MUIRef& ChildAt(int32_t index) const;

    // Script level at which the object was last placed.
    int32_t Level() const { return level_; }
    void SetLevel(int32_t level) { level_ = level; }

    const MUIBox& Box() const { return box_; }
    MUIBox& Box() { return box_; }

  protected:
    MUIObject() = default;

    // A new handle on this object.
    MUIRef Self() const { return MUIRef(const_cast<MUIObject*>(this)); }
    // The cursor is on this object itself.
    bool IsOnThis(const MUICursor& cursor) const { return cursor.object.get() == this; }
    // Index of the child holding the cursor, or -1.
    int32_t ChildHolding(const MUICursor& cursor) const;
    // Place helper: writes the absolute position and the level, answers (X, Y).
    void SetPlaced(int32_t level, int32_t x, int32_t y);
    // The composite rules of SelectRange and LiftCursor (roots, brackets, scripts,
    // fractions, big operators, tables).
    MUISelection CompositeSelectRange(const MUICursor& a, const MUICursor& b) const;
    void CompositeLiftCursor(MUICursor& cursor, int32_t direction) const;
    // The composite rule for a cursor on this object itself: right from position 0
    // enters `first` at its start, left from position 1 enters `last` at its end, any
    // other move from 0 or 1 is the edge, another position is not inside.
    int32_t EnterFromOutside(MUICursor& cursor, int32_t direction, const MUIRef& first,
                             const MUIRef& last) const;

  private:
    int32_t level_ = 0;
    MUIBox box_;
};

// A default layout handle is never null: it holds a new empty string.
template <>
struct CountedRefDefault<MUIObject> {
    static MUIObject* Make();
};

// A handle to a new string layout of the text.
MUIRef MakeStringLayout(const std::wstring& text);

// The object sets its cursor to its start or its end.
inline void EnterAtStart(MUICursor& cursor, const MUIRef& object) { cursor = MUICursor(object, 0); }
inline void EnterAtEnd(MUICursor& cursor, const MUIRef& object) {
    cursor = MUICursor(object, object->Length());
}

}  // namespace qb
