// ktDoc: arranging the selection in the drawing order, and scaling the selected items
// after a figure has been imported.

#include "doc/items/attached_item.h"
#include "doc/items/attachment_behavior.h"
#include "doc/model/doc.h"
#include "engine/numeric/transform.h"

#include <wx/intl.h>

namespace qb {

void ktDoc::Arrange(int mode, int count) {
    CommandScope step(this, wxGetTranslation(wxS("Arrange")));
    for (int i = 0; i < count; ++i) {
        ktItemWeakList selected = GetSelectedItems();
        itemSet_->Reorder(selected, mode);
    }
    Modify(true);
    // Stored even when nothing moved: the user asked for a step and undo shows one.
    step.SetDiscard(false);
}

void ktDoc::ScaleSelectedItems(double factor) {
    const transform scaling = transform::Scaling(HBReal(factor), HBReal(factor));
    for (const ktItemWeakRef& reference : GetSelectedItems()) {
        const ktItemPtr item = reference.lock();
        if (!item) continue;
        if (const HBGObject object = item->GetEngineObject()) object->apply_transform(scaling);
        // A label keeps its offset in world lengths: it grows with the figure.
        if (auto* attached = dynamic_cast<ktAttachedItem*>(item.get())) {
            if (const auto behavior = attached->GetBehavior()) behavior->Scale(HBReal(factor));
        }
    }
}

}  // namespace qb
