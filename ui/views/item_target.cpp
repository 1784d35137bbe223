/*
 * Gives hit targets their default behaviour and the two courses an edit can take. Edit goes
 * through the virtual CreateEditRequest, so a target that merely holds a request overrides just
 * that, while a dialog target overrides Edit itself and ends with null. The item is locked within
 * a single call, so a target does not prolong its life between calls.
 */
#include "ui/views/item_target.h"

#include "doc/items/item.h"
#include "doc/model/doc.h"
#include "ui/views/edit_request.h"

namespace qb {

void ktItemTarget::Click(ktDoc*) {}

bool ktItemTarget::IsItemSelected() const {
    const ktItemLock<ktItem> item(item_);
    return item && item->IsSelected();
}

void ktItemTarget::SelectItem(bool select) {
    const ktItemLock<ktItem> item(item_);
    if (item) item->SetSelected(select);
}

std::shared_ptr<ktEditRequest> ktItemTarget::Edit(ktDoc* document, const ViewTransform*) {
    return CreateEditRequest(document);
}

std::shared_ptr<ktEditRequest> ktItemTarget::CreateEditRequest(ktDoc*) { return nullptr; }

int ktItemTarget::GetItemCategory() const {
    const ktItemLock<ktItem> item(item_);
    return item ? item->GetCategory() : ktItemCategory::kNone;
}

std::shared_ptr<ktEditRequest> ktRequestTarget::CreateEditRequest(ktDoc*) {
    if (GetItem().expired()) return nullptr;
    // With requestPart_ 2, parts 2 and -1 get the request and part 3 gets null; kEveryPart skips
    // the test.
    if (requestPart_ != kEveryPart && GetPart() != requestPart_ && GetPart() != -1) {
        return nullptr;
    }
    return request_;
}

std::shared_ptr<ktEditRequest> ktDialogTarget::Edit(ktDoc* document, const ViewTransform*) {
    ktViewServices& services = GetViewServices();
    if (GetItem().expired() || !services.HasEditDialog(dialog_)) return nullptr;
    const bool changed = services.OpenEditDialog(dialog_, document, GetItem());
    // An envelope may be traced along the function just redefined: every envelope, shown
    // or hidden, draws itself afresh rather than keep the trace of the old function.
    if (changed && dialog_ == ktEditDialogKind::kFunction && document != nullptr) document->InvalidateAllEnvelopes();
    return nullptr;
}

// requestPart keeps its default kEveryPart, so only a gone item withholds the request.
ktOutputNameTarget::ktOutputNameTarget(const ktItemWeakRef& item, const wxRect& partBounds)
    : ktRequestTarget(item, -1, std::make_shared<ktEditRequestOutputName>(item, partBounds)) {}

}  // namespace qb
