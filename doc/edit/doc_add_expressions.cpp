// ktDoc: adding formula boxes. A live expression is parsed from its typeset label and
// evaluated like a measurement; an annotation expression only shows its formula. Each add
// is one step; no equivalent is looked for (a formula typed twice is two boxes).

#include <memory>

#include <wx/intl.h>

#include "doc/items/angle_mode.h"
#include "doc/items/boxes/expression.h"
#include "doc/model/doc.h"

namespace qb {

ktItemWeakRef ktDoc::AddExpression(const s_point& position, const MUIRef& label, int valueMode,
                                   const ktValuePtr* initialValue, const ktResultOptions* options, int angleMode) {
    if (itemSet_ == nullptr) return {};
    CommandScope step(this, wxGetTranslation(wxS("Add Expression")));
    UpdateLock hold(this);
    const ktResultOptions chosen = options != nullptr ? *options : ktResultOptions();
    // A formula typed in degrees has its trigonometry rewritten in radians, the form
    // evaluation works in.
    auto item = std::make_shared<ktExpression>(position.x.GetValue(), position.y.GetValue(), label,
                                               MakeResultRecord(chosen), valueMode,
                                               initialValue != nullptr ? *initialValue : ktValuePtr(),
                                               angleMode == kDegreesAngleMode);
    itemSet_->Insert(item);
    // Its first value comes with the update that ends the hold.
    MarkSymbolicResultsPending();
    Modify(true);
    step.SetDiscard(false);
    return item;
}

ktItemWeakRef ktDoc::AddAnnotationExpression(const s_point& position, const MUIRef& label) {
    if (itemSet_ == nullptr) return {};
    CommandScope step(this, wxGetTranslation(wxS("Add Annotation Expression")));
    UpdateLock hold(this);
    auto item = std::make_shared<ktExpressionAnnotation>(position.x.GetValue(), position.y.GetValue(), label);
    itemSet_->Insert(item);
    Modify(true);
    step.SetDiscard(false);
    return item;
}

}  // namespace qb
