#pragma once

// Care for items that no single item can give itself (sets rebuilt when a member goes,
// axes and permanent items kept through a deletion, engine objects that belong to a set
// rather than to an item). The document calls every manager, in list order, when an
// engine object has no item of its own, when the selection is cleared, before a
// removal, for every item removed and after a removal, and when an item is added.

#include "doc/items/item_reference.h"
#include "engine/graph/hb_gobject.h"

#include <memory>

namespace qb {

class ktDoc;
class ktDocCommandScope;

class ktItemManager {
public:

    virtual ~ktItemManager() = default;

    // The item that stands for an engine object this manager knows; empty otherwise.
    virtual ktItemWeakRef FindItem(const ktDoc& /*document*/, const HBGObject& /*object*/) const {
        return {};
    }
    virtual void OnSelectionCleared(ktDoc& /*document*/) {}
    // The items about to be removed and the removal's step: a manager that changes
    // something clears the step's discard flag so that the removal is stored.
    virtual void BeforeRemoval(ktDoc& /*document*/, const ktItemWeakList& /*items*/,
                               const std::shared_ptr<ktDocCommandScope>& /*step*/) {}
    virtual void OnItemRemoved(ktDoc& /*document*/, const ktItemWeakRef& /*item*/) {}
    virtual void AfterRemoval(ktDoc& /*document*/) {}
    virtual void OnItemAdded(ktDoc& /*document*/, ktItemPtr /*item*/) {}
};

}  // namespace qb
