#pragma once

// The construction generators that drawing tools build rather than a selection: the
// regular n-gon of the n-gon tool, and the arc and the curve approximation of the tools
// that trace a piece of a curve. Each holds what its tool gathered on the canvas; the tool
// runs it through ktDrawView::RunGenerator and reads afterwards whether it made its item.
// The n-gon and the curve approximation count their sides or pieces with a fresh count
// variable, 5 at first, opened for typing at once so that the user types the wanted
// number over it.

#include <utility>

#include "doc/items/item_reference.h"
#include "engine/numeric/hbreal.h"
#include "ui/drawview/generators/item_generator.h"

namespace qb {

// What the generators of the drawing tools share: every new item of a drawing tool is
// offered for typing in place (an arc has no value of its own, so its image has no part to
// type in and no edit opens), and the tool asks afterwards whether the item was made.
class ktDrawView::ToolItemGenerator : public ItemGenerator {
public:
    bool EditAfterCreate() const override { return true; }

    // Whether the run made the item (it may be gone again since, by an undo).
    bool IsMade() const { return made_; }
    const ktItemWeakRef& GetItem() const { return item_; }

protected:
    // The item made (empty when none was), as Generate hands it back.
    void Keep(const ktItemWeakRef& item) {
        item_ = item;
        made_ = !item.expired();
    }

private:
    bool made_ = false;
    ktItemWeakRef item_;
};

// "Add N-gon": the regular n-gon about the centre point with one vertex at the vertex
// point; its side count is typed in place right after it appears.
class ktDrawView::NgonGenerator : public ToolItemGenerator {
public:
    // The number of sides a new n-gon starts with.
    static constexpr int kDefaultSides = 5;

    NgonGenerator(ktItemWeakRef centre, ktItemWeakRef vertex)
        : centre_(std::move(centre)), vertex_(std::move(vertex)) {}

    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;

private:
    ktItemWeakRef centre_;
    ktItemWeakRef vertex_;
};

// A piece of a curve as a trace tool hands it over: from the start to the end parameter,
// with the point items the trace began and ended on (empty on bare curve).
struct ktTracedPiece {
    ktItemWeakRef curve;
    HBReal start{0.0};
    HBReal end{0.0};
    ktItemWeakRef startPoint;
    ktItemWeakRef endPoint;
};

// "Add Arc": the arc of the curve over the traced piece; the document makes the end points
// the trace did not begin or end on.
class ktDrawView::ArcGenerator : public ToolItemGenerator {
public:
    explicit ArcGenerator(ktTracedPiece piece) : piece_(std::move(piece)) {}

    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;

private:
    ktTracedPiece piece_;
};

// "Add Curve Approximation": a chain of straight pieces with its corners on the traced
// piece of the curve, counted by a fresh count variable typed in place right after.
class ktDrawView::CurveApproximationGenerator : public ToolItemGenerator {
public:
    // The number of pieces a new chain starts with.
    static constexpr int kDefaultPieces = 5;

    explicit CurveApproximationGenerator(ktTracedPiece piece) : piece_(std::move(piece)) {}

    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;

private:
    ktTracedPiece piece_;
};

}  // namespace qb
