#pragma once

// ktLabelLayout: where the view shows labels that would cover each other. A label keeps
// the place its attachment stores (the document's, saved with it, moved by the user), but
// the figure changes under it: a solve, a drag of a point, a file read against a figure
// solved a little differently, a value that grew. After each paint the view looks at the
// boxes it drew for every value, name and text, and for every point; a label whose box
// meets another is shown at the nearest place its placement rule allows where it covers
// nothing (along or further out from its dimension line, further out or around its arc,
// around its point; ktLabelClearance lists the places), or, when every place covers
// something, where it covers least. The shown place is kept as a copy of the label's
// attachment, so it follows the figure as the stored one would; the document is not
// changed, and a label whose stored place is free again goes back there. Labels the user
// dragged in this view stay where they were put, and others move around them.
//
// Which of two labels moves: one the user placed or that has no rule to move by (a point,
// a box) stays; a point's name stays by its point rather than a value; else the later one
// in the drawing order (the newer) moves.

#include <cstddef>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include <wx/gdicmn.h>

#include "doc/items/attachment_behavior.h"
#include "doc/items/item_reference.h"

namespace qb {

class ktAttachedItem;
class ktDoc;
class ktDrawView;
class ktItem;
class ktItemVisitor;

class ktLabelLayout {
public:
    // While an item is drawn, its attachment is the shown one; the stored one is put back
    // at the end of the scope. Nothing for an item shown where it stores.
    class ShownScope {
    public:
        ShownScope(const ktLabelLayout& layout, ktItem& item);
        ~ShownScope();
        ShownScope(const ShownScope&) = delete;
        ShownScope& operator=(const ShownScope&) = delete;

    private:
        ktAttachedItem* item_ = nullptr;
        std::shared_ptr<ktAttachedItemBehavior> stored_;
    };

    // Looks at what the view's last paint drew and moves the shown place of every label
    // that covers another label, a name, a value or a point; true when a shown place
    // changed (the view then paints again). The view's shape cache is brought up to date
    // for every label moved.
    bool Arrange(ktDrawView& view);

    // A drag of the selection starts: every selected label keeps, from now on, the place
    // it is shown at (so that it moves from where the user sees it) and is not moved by the
    // layout again.
    void TakeOverSelected(ktDoc& document);

    // Lets the visitor visit every label shown away from its stored place with its shown
    // attachment in place: what changes every stored attachment (the lengths scaled with the
    // view or the model) changes the shown ones the same way.
    void VisitShown(ktItemVisitor& visitor);

    // The attachment the item is shown with; null when it is shown where it stores.
    std::shared_ptr<ktAttachedItemBehavior> FindShown(const ktItem& item) const;
    // The user placed the item by hand in this view.
    bool IsPlacedByHand(const ktItem& item) const;
    // How many labels are shown away from their stored place.
    std::size_t GetShownCount() const { return shown_.size(); }

private:
    // How many labels one round of an arrangement looks for a place for, and how many
    // rounds it makes at most.
    static constexpr std::size_t kMostSearchesPerRound = 24;
    static constexpr int kMostRounds = 3;

    struct Entry {
        ktItemWeakRef item;
        std::shared_ptr<ktAttachedItemBehavior> behavior;
    };
    // One box of the last paint.
    struct Box {
        ktItemWeakRef item;
        wxRect rect;
        // All the label drew, its marks too (a point's: empty).
        wxRect whole;
        // The box can be moved by a placement rule.
        bool movable = false;
        // A point's name.
        bool name = false;
    };

    std::vector<Box> CollectBoxes(const ktDrawView& view) const;
    // Labels shown away from a stored place that has become free go back to it.
    bool ReturnFreedLabels(ktDrawView& view, std::vector<Box>& boxes);
    // The labels to move: of each two that meet, one; and the names marks run through.
    static std::set<std::size_t> FindMovers(const ktDrawView& view, const std::vector<Box>& boxes);
    // Of two meeting boxes, the one to move (its index), or boxes.size() when neither may.
    static std::size_t ChooseMover(const std::vector<Box>& boxes, std::size_t first, std::size_t second);
    // Finds the shown place of the label; true when it changed.
    bool PlaceLabel(ktDrawView& view, Box& box);
    // Files the item's shapes at its shown place in the view's cache, and its new box.
    static void RecordAgain(ktDrawView& view, Box& box);
    // The movable names that a dimension line or leader of another label runs through.
    static std::vector<std::size_t> NamesUnderMarks(const ktDrawView& view, const std::vector<Box>& boxes);
    // A number that changes with any box of the paint.
    static std::size_t Signature(const std::vector<Box>& boxes);
    // Drops entries whose items are gone.
    void ForgetGoneItems();

    std::unordered_map<const ktItem*, Entry> shown_;
    std::unordered_map<const ktItem*, ktItemWeakRef> placedByHand_;
    // The boxes as the last arrangement left them.
    std::size_t signature_ = 0;

};

}  // namespace qb
