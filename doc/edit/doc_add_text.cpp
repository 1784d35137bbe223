/*
 * Enters a new text item into the item set, or returns an empty reference without one.
 */
#include "doc/items/boxes/text.h"
#include "doc/model/doc.h"

#include <memory>

namespace qb {

ktItemWeakRef ktDoc::AddText(const ktBoxRect& box) {
    if (itemSet_ == nullptr) return {};
    auto item = std::make_shared<ktText>(box);
    itemSet_->Insert(item);
    Modify(true);
    return item;
}

}  // namespace qb
