/*
 * Walks the document's items in drawing order and reapplies font and colour to texts that override
 * neither, counting those whose stored text changes.
 */
#include "ui/dialogs/properties/default_text_style.h"

#include "doc/items/boxes/text.h"
#include "doc/model/doc.h"
#include "doc/model/item_set.h"

namespace qb {

int RestyleTextsWithDefaultStyle(ktDoc& document) {
    const ktDocItemSet* items = document.GetItemSet();
    if (items == nullptr) return 0;
    int changed = 0;
    for (const ktItemPtr& item : items->DrawOrder().Items()) {
        auto* text = dynamic_cast<ktText*>(item.get());
        if (text == nullptr) continue;
        const ktDisplayProperties& own = text->GetDisplayProperties();
        const ktPropertyMask mask = own.GetPropertyMask();
        // One override is enough to skip a text, even if its other property follows the default.
        if (mask.Test(kTextFontFlag) || mask.Test(kTextColorFlag)) continue;
        // Comparing before and after keeps an unchanged text from marking the document modified.
        const wxString before = text->GetText();
        text->ApplyFontAndColour(own.GetTextFont(kTextDisplayKind), own.GetTextColor(kTextDisplayKind));
        if (text->GetText() != before) ++changed;
    }
    if (changed > 0) document.Modify(true);
    return changed;
}

}  // namespace qb
