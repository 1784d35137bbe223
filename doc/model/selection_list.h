#pragma once

// ktDoc::SelectionList: the document's cache of what is selected. Selection is a flag of
// each item (its engine object's selection bit), not a list: views select and deselect
// items and mark the list out of date; the next query rebuilds it from the flags, in
// item-set order (by category, highest first), never in the order the user clicked.
// With the list goes the classification of the selection and the result options of a
// single selected result.

#include "doc/model/doc.h"
#include "doc/model/results/result_options.h"
#include "doc/model/selection_type.h"

namespace qb {

class ktDoc::SelectionList {
public:
    explicit SelectionList(ktDoc* document);

    // The next query rebuilds the list.
    void MarkOutOfDate() { outOfDate_ = true; }
    bool IsOutOfDate() const { return outOfDate_; }
    // Rebuilds the list when it is out of date.
    void Update();

    // Runs the visitor over the listed items that are still alive, in list order.
    void Visit(ktItemVisitor& visitor);
    // A copy of the list (items may have gone since it was built).
    ktItemWeakList GetItems();
    int GetCount();
    ktSelectionType GetSelectionType();

    bool GetSingle(ktItemWeakRef& item);
    // Exactly two items; or one line segment, giving its two end points.
    bool GetTwo(ktItemWeakRef& first, ktItemWeakRef& second);
    // Exactly three items; or two of which exactly one is a line segment, whose end
    // points take its place.
    bool GetThree(ktItemWeakRef& first, ktItemWeakRef& second, ktItemWeakRef& third);
    // The result options of the single selected result, when there is one.
    bool GetResultOptions(ktResultOptions& options);
    // Gives the options to the one selected item; true when it took them.
    bool SetResultOptions(const ktResultOptions& options);

    // Lists every item it visits that reports itself selected.
    class UpdateVisitor : public ktItemVisitor {
    public:
        explicit UpdateVisitor(SelectionList& list) : list_(list) {}
        void Visit(ktItem& item, const ktItemWeakRef& self) override;

    private:
        SelectionList& list_;
    };

private:
    // The items that own a segment item's two end-point objects (with withVectors also a
    // vector's); false unless the item is such a line whose end points both have items.
    bool GetSegmentEndPoints(const ktItemWeakRef& segment, ktItemWeakRef& first, ktItemWeakRef& second,
                             bool withVectors) const;
    void UpdateSingleResult();

    bool singleResultKnown_ = false;
    ktResultOptions singleResultOptions_;
    ktDoc* document_;
    ktItemWeakList items_;
    ktSelectionType type_;
    bool outOfDate_ = false;
};

// Visitors over the items' selection and highlight flags.

// Selects every item it visits except the axis lines, which keep their state.
class ktDoc::SelectItemsVisitor : public ktItemVisitor {
public:
    void Visit(ktItem& item, const ktItemWeakRef& self) override;
    void VisitLineAxis(ktLineAxis& item, const ktItemWeakRef& self) override;
};

// Sets the selected flag of every item it visits and clears its highlight.
class ChangeSelectionVisitor : public ktItemVisitor {
public:
    explicit ChangeSelectionVisitor(bool selected) : selected_(selected) {}
    void Visit(ktItem& item, const ktItemWeakRef& self) override;

private:
    bool selected_;
};

// Gives every item it visits the highlight kind (-1: none).
class ktDoc::HighlightVisitor : public ktItemVisitor {
public:
    explicit HighlightVisitor(int highlightKind) : highlightKind_(highlightKind) {}
    void Visit(ktItem& item, const ktItemWeakRef& self) override;

private:
    int highlightKind_;
};

}  // namespace qb
