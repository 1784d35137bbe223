#pragma once

// ktDrawView::GetAttachedItemListVisitor: gathers the attached items (labels, measures,
// constraints and annotations that hang from other items) among the items it visits, in
// the order visited, so that they can be placed again after their parents moved.

#include "doc/items/item_reference.h"
#include "doc/items/item_visitor.h"
#include "ui/drawview/draw_view.h"

namespace qb {

class ktDrawView::GetAttachedItemListVisitor : public ktItemVisitor {
public:
    void Visit(ktItem& item, const ktItemWeakRef& self) override;
    const ktItemWeakList& GetList() const { return list_; }

private:
    ktItemWeakList list_;
};

}  // namespace qb
