#include "ui/dialogs/properties/selection_properties.h"

#include <wx/intl.h>

#include "doc/items/item.h"
#include "doc/items/line_items.h"
#include "doc/model/doc.h"

namespace qb {

namespace {

bool IsBoxKind(int kind) { return kind == kPlotDisplayKind || kind == kTableDisplayKind; }

}  // namespace

ktPropertyMask ktSelectionProperties::ItemApplicableMask(const ktItem& item) {
    ktPropertyMask added;
    ktPropertyMask allowed = ktPropertyMask::All();
    item.GetPropertyMask(added, allowed);
    return (GetDisplayPropertyMask(item.GetDisplayKind()) | added) & allowed;
}

std::vector<ktItemPtr> ktSelectionProperties::EditableItems(ktDoc& document) {
    std::vector<ktItemPtr> items;
    for (const ktItemWeakRef& reference : document.GetSelectedItems()) {
        ktItemPtr item = reference.lock();
        if (item && !IsBoxKind(item->GetDisplayKind())) items.push_back(std::move(item));
    }
    return items;
}

wxString ktSelectionProperties::DisabledReason(ktDoc* document) {
    if (document == nullptr) return wxString();
    int kind = -1;
    bool any = false;
    bool boxes = false;
    for (const ktItemWeakRef& reference : document->GetSelectedItems()) {
        const ktItemPtr item = reference.lock();
        if (!item) continue;
        const int itemKind = item->GetDisplayKind();
        if (any && itemKind != kind) return _("Select items of one kind to set their properties together.");
        any = true;
        kind = itemKind;
        boxes = boxes || IsBoxKind(itemKind);
    }
    if (!any) return _("Select the items whose properties you want to set.");
    if (boxes) return _("Plot and table boxes keep their properties in their own windows.");
    if (!Prepare(*document)) return _("The selected items have no properties to set.");
    return wxString();
}

std::optional<ktPropertyTarget> ktSelectionProperties::Prepare(ktDoc& document) {
    const std::vector<ktItemPtr> items = EditableItems(document);
    if (items.empty()) return std::nullopt;
    const ktItem& first = *items.front();
    ktPropertyTarget target;
    target.kind = first.GetDisplayKind();
    target.applicable = ItemApplicableMask(first);
    for (const ktItemPtr& item : items) {
        // One dialog for items of several kinds would show rows that mean nothing to some.
        if (item->GetDisplayKind() != target.kind) return std::nullopt;
        target.applicable &= ItemApplicableMask(*item);
    }
    target.properties = first.GetDisplayProperties();
    target.hasResult = first.GetOutputName(target.options);
    if (BuildPropertyRows(target.kind, target.applicable).empty() && !target.hasResult) return std::nullopt;
    return target;
}

ktPropertyEditOutcome ktSelectionProperties::Apply(ktDoc& document, const ktPropertyEdit& edit) {
    ktPropertyEditOutcome outcome;
    if (edit.IsEmpty()) return outcome;
    for (const ktItemPtr& item : EditableItems(document)) {
        bool changed = false;
        if (!edit.changes.empty()) {
            const ktDisplayProperties before = item->GetDisplayProperties();
            ktDisplayProperties after = before;
            if (ApplyPropertyChanges(after, edit.changes)) {
                item->SetDisplayProperties(after);
                item->ApplyDrawingStyle(after);
                changed = true;
                outcome.resultsNeedUpdate = outcome.resultsNeedUpdate || after.LineEquationStyleDiffers(before);
                outcome.axesChanged = outcome.axesChanged || dynamic_cast<ktLineAxis*>(item.get()) != nullptr;
            }
        }
        ktResultOptions options;
        if (edit.showName && item->GetOutputName(options)) {
            if (options.ShowName != *edit.showName) outcome.resultsNeedUpdate = true;
            options.ShowName = *edit.showName;
            item->SetOutputName(options);
            changed = true;
        }
        if (changed) ++outcome.itemsChanged;
    }
    if (outcome.itemsChanged > 0) document.Modify(true);
    return outcome;
}

}  // namespace qb
