#pragma once

// The straight-line items: ktLine, the base of every straight line, and its concrete
// classes ktLineSegment (between two points), ktLineInfinite (through two points or given by
// an equation) and ktLineAxis (an axis of the coordinate system). Each is the face of one
// line-like engine object (a line, segment or vector); the geometry is always read from that
// object, never stored, so a move of the figure needs no update here.

#include <cstdint>
#include <string>

#include "doc/items/item.h"

namespace qb {

class ktLine : public ktItem {
  public:
    // Codes of ClassifyPoint: where a point lies along the line relative to its ends.
    enum PointClass : int {
        kBetween = 0,  // between the ends, or no ends to compare with
        kAtEnd = 1,
        kAtStart = 2,
        kBeyondEnd = 3,
        kBeforeStart = 4,
    };

    explicit ktLine(HBGObject line);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    // Everything but the arrowhead-visible flag.
    void GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const override;
    int GetCategory() const override;
    HBGObject GetEngineObject() const override;
    // The reference point of the engine line; false when the object is not line-like.
    bool GetPosition(s_point& position) const override;

    // The engine point objects at the line's two ends (owned by the engine; no reference
    // taken); null for a line without ends.
    virtual gobject* GetStartPointObject() const;
    virtual gobject* GetEndPointObject() const;

    // The numeric line of the engine object; the default line when it is not line-like.
    s_line GetNumericLine() const;
    // (n.y, -n.x) of the numeric line's normal n.
    s_vector GetDirection() const;
    // The numeric positions of the end point objects; false without one.
    bool GetStartPosition(s_point& position) const;
    bool GetEndPosition(s_point& position) const;
    // The one end point this line shares with the other; false (point unchanged) when they
    // share none or both.
    bool GetCommonEndPoint(const ktLine& other, s_point& point) const;
    // The common end point, or else the meeting point of the two numeric lines; false for
    // parallel lines.
    bool GetIntersection(const ktLine& other, s_point& point) const;
    // A PointClass for the point along the line: the end tests win over the start tests.
    int ClassifyPoint(const s_point& point, HBReal tolerance) const;

  protected:
    // The engine object when it is line-like, else null.
    gobject* LineObject() const;

  private:
    HBGObject line_;
};

class ktLineSegment : public ktLine {
  public:
    explicit ktLineSegment(HBGObject segment);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    std::wstring GetKindName() const override;
    // The segment's end point objects when the engine object is a segment.
    gobject* GetStartPointObject() const override;
    gobject* GetEndPointObject() const override;

    // True when the engine object is a segment with both ends, both handles hold points,
    // and they are the segment's two ends in either order.
    bool HasEndPoints(const HBGObject& a, const HBGObject& b) const;
    // True when the other item's engine object is a segment with the same two ends; the
    // document's search for an equivalent segment asks this.
    bool HasSameEndPoints(const ktItem& other) const;
};

class ktLineInfinite : public ktLine {
  public:
    explicit ktLineInfinite(HBGObject line);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    // Everything but the two arrowhead flags.
    void GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const override;
    // The anchor, once a click has set it.
    bool GetAnchorPoint(s_point& anchor) const override;
    std::wstring GetKindName() const override;
    // Another infinite line on the same points with its normal the same way.
    bool IsEquivalentTo(const ktItemWeakRef& other) const override;

    // The numbers a file gave this line, kept with the line the engine made of them (their
    // normal made unit). A file rounds the numbers it writes, so the unit normal written
    // again would round to other last places than the ones read, and the line read from
    // those would turn again: while the engine line is still the one made of the numbers
    // read, those numbers are the line's, and a save writes them as they were.
    void KeepNumbersRead(const s_line& read);
    // The numbers read, while the engine line is still the one made of them.
    bool NumbersReadStillHold(s_line& read) const;

  private:
    bool haveNumbersRead_ = false;
    s_line numbersRead_;
    s_line lineRead_;
};

class ktLineAxis : public ktLine {
  public:
    ktLineAxis(HBGObject line, int32_t axisType);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    // Adds the axis-units flag; allows neither the arrowhead-visible nor the visible flag
    // (axes are shown or hidden as a whole).
    void GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const override;
    int GetCategory() const override;
    // "axis line" in every language.
    std::wstring GetKindName() const override;

    // Which axis: 0 the first, any other value the second.
    int32_t GetAxisType() const { return axisType_; }

  private:
    int32_t axisType_;
};

// A segment over a transient engine segment between two points (not part of the engine's
// graph): the line a system-variable direction is drawn on. It is seen as a segment.
class ktSystemVariableLine : public ktLineSegment {
  public:
    using ktLineSegment::ktLineSegment;

    int GetDisplayKind() const override;
};

}  // namespace qb
