/*
 * Answers a label's text and selection; the text is read through the first parent at each call and
 * not kept here, while the selection is a plain flag.
 */
#include "doc/items/label.h"

#include <wx/intl.h>

#include "doc/items/item_visitor.h"

namespace qb {

void ktLabel::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitLabel(*this, self);
}

int ktLabel::GetDisplayKind() const { return 8; /* "Label" */ }

int ktLabel::GetCategory() const { return ktItemCategory::kLabel; }

std::wstring ktLabel::GetKindName() const { return wxGetTranslation(L"label").ToStdWstring(); }

bool ktLabel::IsSelected() const { return selected_; }

void ktLabel::SetSelected(bool selected) { selected_ = selected; }

HBGObject ktLabel::GetLabelledObject() const {
    // The lock holds the parent during this call; an expired parent gives an empty handle.
    const ktItemPtr labelled = GetParent(0).lock();
    return labelled ? labelled->GetEngineObject() : HBGObject();
}

std::wstring ktLabel::GetText() const { return GetLabelledObject().GetNameText(); }

}  // namespace qb
