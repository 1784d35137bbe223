#pragma once

// The measurements of a document that already show what a system variable stands for. A
// label of the engine's own variable beside a distance, direction, radius or point that the
// figure measures itself would only repeat that measurement's value under another name, so
// the select mode makes none there. Only measurements count: a constraint or an annotation
// on the same objects shows a value the user chose, not the one measured.

#include "doc/items/item_visitor.h"
#include "engine/graph/hb_gobject.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"

namespace qb {

// A distance measurement between points at the positions a and b (either way round), or a
// radius measurement of a circle about one of them through the other.
class FindEquivalentDistanceMeasureVisitor final : public ktItemVisitor {
public:
    FindEquivalentDistanceMeasureVisitor(const s_point& a, const s_point& b) : a_(a), b_(b) {}
    void VisitDistanceMeasure(ktDistanceMeasure& item, const ktItemWeakRef& self) override;
    void VisitCircleRadiusMeasure(ktCircleRadiusMeasure& item, const ktItemWeakRef& self) override;
    bool Found() const { return found_; }

private:
    s_point a_;
    s_point b_;
    bool found_ = false;
};

// A direction measurement of a line with the same normal (the line's place is not asked:
// parallel lines have one direction).
class FindEquivalentDirectionMeasureVisitor final : public ktItemVisitor {
public:
    explicit FindEquivalentDirectionMeasureVisitor(const s_line& line) : line_(line) {}
    void VisitDirectionMeasure(ktDirectionMeasure& item, const ktItemWeakRef& self) override;
    bool Found() const { return found_; }

private:
    s_line line_;
    bool found_ = false;
};

// A radius measurement of the very same engine circle.
class FindEquivalentRadiusMeasureVisitor final : public ktItemVisitor {
public:
    explicit FindEquivalentRadiusMeasureVisitor(HBGObject circle) : circle_(std::move(circle)) {}
    void VisitCircleRadiusMeasure(ktCircleRadiusMeasure& item, const ktItemWeakRef& self) override;
    bool Found() const { return found_; }

private:
    HBGObject circle_;
    bool found_ = false;
};

// A coordinate measurement of a point at the position.
class FindEquivalentCoordinateMeasureVisitor final : public ktItemVisitor {
public:
    explicit FindEquivalentCoordinateMeasureVisitor(const s_point& point) : point_(point) {}
    void VisitCoordinateMeasure(ktCoordinateMeasure& item, const ktItemWeakRef& self) override;
    bool Found() const { return found_; }

private:
    s_point point_;
    bool found_ = false;
};

}  // namespace qb
