/*
 * Stores the item, bounds and text of an edit request; the font is made afresh on each call under
 * a lock on the weakly held item.
 */
#include "ui/views/edit_request.h"

#include "doc/items/item.h"
#include "ui/views/item_style.h"

namespace qb {

ktEditRequest::ktEditRequest(ktItemWeakRef item, const wxRect& partBounds, const wxString& text)
    : item_(std::move(item)), rect_(partBounds), text_(text) {}

wxFont ktEditRequest::GetEditFont(const ViewTransform* view) const {
    const ktItemLock<ktItem> item(item_);
    if (!item) return *wxNORMAL_FONT;
    return MakeItemFont(item.Get(), view);
}

}  // namespace qb
