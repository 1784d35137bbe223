#pragma once

// ktArc: the piece of a curve between two points on it. The engine holds it as a
// two-point curve approximation tied to the curve; the item knows the curve and the two
// end-point items and turns the piece into a numeric graph for the views.

#include <memory>
#include <string>

#include "doc/items/line_cache_item.h"

namespace qb {

class ktArc : public ktLineCacheItem {
  public:
    ktArc(const HBGObject& arc, const ktItemWeakRef& curve, const ktItemWeakRef& point1,
          const ktItemWeakRef& point2);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    // Arrowheads may be shown, but their size and style are not offered.
    void GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const override;
    int GetCategory() const override;
    HBGObject GetEngineObject() const override { return object_; }
    // "arc" in every language.
    std::wstring GetKindName() const override;

    // (x(T), y(T)) of the curve from point 1 to point 2: on a closed curve always forward
    // from point 1 (past the period when needed), on an open one over the smaller to the
    // larger parameter. Null while the curve, an end or an engine object is missing.
    std::unique_ptr<Graph> CreateGraph() override;
    // The same with the variable held at the value; null for anything but a plain
    // variable.
    std::unique_ptr<Graph> CreateGraphWithValue(const SymScalar& variable, const HBReal& value) override;

    const ktItemWeakRef& GetCurve() const { return curve_; }
    const ktItemWeakRef& GetPoint1() const { return point1_; }
    const ktItemWeakRef& GetPoint2() const { return point2_; }
    // The position of the end point when it still exists and is a point; false (and the
    // out point unchanged) otherwise.
    bool GetPoint1Position(s_point& position) const;
    bool GetPoint2Position(s_point& position) const;

  private:
    // The curve parameters of the two ends in drawing order; false where CreateGraph
    // answers null.
    bool GetParameterRange(HBReal& t1, HBReal& t2) const;
    // The graph of (x(T), y(T)) in the named parameter; with a variable, that variable
    // is held at the value in both.
    std::unique_ptr<Graph> MakeGraph(const wchar_t* parameterName, const SymScalar* variable,
                                     const HBReal* value);

    HBGObject object_;
    ktItemWeakRef curve_;
    ktItemWeakRef point1_;
    ktItemWeakRef point2_;
};

}  // namespace qb
