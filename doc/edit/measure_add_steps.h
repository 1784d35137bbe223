#pragma once

// The end that every measure's add action shares: the new measure, built by the action
// inside its undoable step with solving held back, enters the document and closes the
// step. Measures read from a file arrive with their stored value, which counts as
// pending when it went stale.

#include <memory>

#include "doc/model/doc.h"
#include "doc/model/item_set.h"
#include "doc/model/results/value_object.h"

namespace qb {

// The stored value an add action was given, or no value.
inline ktValuePtr StoredValueOrNone(const ktValuePtr* stored) {
    return stored != nullptr ? *stored : ktValuePtr();
}

// Marks the measure pending when its stored value is stale, enters it in the document,
// marks the document changed and keeps the step; the new measure.
template <class Measure>
ktItemWeakRef EnterNewMeasure(ktDoc& document, ktDoc::CommandScope& step,
                              const std::shared_ptr<Measure>& measure, bool stale) {
    if (stale) measure->SetPending();
    document.GetItemSet()->Insert(measure);
    document.Modify(true);
    step.SetDiscard(false);
    return measure;
}

}  // namespace qb
