#include "engine/notation/layout/mui_functional.h"

#include "engine/notation/layout/mui_string.h"

namespace qb {

void RecurseFirstMUIFunctional::Apply(MUIRef& handle) {
    // Keep the object alive while its children are walked, even if a visit of one of
    // them drops the last other handle.
    const MUIRef keep = handle;
    keep->ApplyToChildren(*this);
    Visit(handle);
}

void InsertObjectFunctional::Visit(MUIRef& handle) {
    if (handle.get() != cursor_->object.get()) return;
    const MUIRef old = handle;
    handle = InsertAt(old, cursor_->position, object_, *cursor_);
}

void DeleteSelectionFunctional::Visit(MUIRef& handle) {
    if (done_ || handle.get() != selection_->object.get()) return;
    const MUIRef old = handle;
    handle = DeleteRange(old, selection_->start, selection_->end, *cursor_);
    done_ = true;
}

void InsertObject(MUIRef& root, const MUIRef& object, MUICursor& cursor) {
    InsertObjectFunctional functional(object, cursor);
    functional.Apply(root);
}

void DeleteSelection(MUIRef& root, const MUISelection& selection, MUICursor& cursor) {
    // The functional reads the selection while handles are replaced: keep a copy so
    // that a selection held inside the tree's owner stays valid.
    const MUISelection kept = selection;
    DeleteSelectionFunctional functional(kept, cursor);
    functional.Apply(root);
}

MUIRef InsertAt(const MUIRef& o, int32_t position, const MUIRef& x, MUICursor& cursor) {
    const int32_t n = o->Length();
    const int32_t k = x->Length();
    MUIRef result;
    if (position == 0) {
        result = x->Concatenate(o);
        cursor = MUICursor(result, k);
    } else if (position == n) {
        result = o->Concatenate(x);
        cursor = MUICursor(result, n + k);
    } else {
        result = o->Head(position)->Concatenate(x)->Concatenate(o->Tail(position));
        cursor = MUICursor(result, position + k);
    }
    return result;
}

MUIRef DeleteRange(const MUIRef& o, int32_t start, int32_t end, MUICursor& cursor) {
    const int32_t n = o->Length();
    MUIRef result;
    if (start != 0) {
        result = o->Head(start);
        if (end < n) result = result->Concatenate(o->Tail(end));
        cursor = MUICursor(result, start);
    } else {
        result = end == n ? MakeStringLayout(std::wstring()) : o->Tail(end);
        cursor = MUICursor(result, 0);
    }
    return result;
}

}  // namespace qb
