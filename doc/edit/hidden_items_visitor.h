#pragma once

// ktDoc::HiddenItemsVisitor: finds the items the user hid. Only an item's own Visible
// setting counts: an item hidden because its kind is hidden by default is no hidden item
// of the figure. Axis lines are never listed. In showing mode every item found loses its
// own Visible setting and follows its kind's default again.

#include "doc/items/item_visitor.h"
#include "doc/model/doc.h"

namespace qb {

class ktDoc::HiddenItemsVisitor : public ktItemVisitor {
public:
    // showing false: count and list only.
    explicit HiddenItemsVisitor(bool showing) : showing_(showing) {}

    void Visit(ktItem& item, const ktItemWeakRef& self) override;
    void VisitLineAxis(ktLineAxis& item, const ktItemWeakRef& self) override;

    int GetCount() const { return count_; }
    const ktItemWeakList& GetItems() const { return items_; }

private:
    bool showing_;
    int count_ = 0;
    ktItemWeakList items_;
};

}  // namespace qb
