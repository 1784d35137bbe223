#pragma once

// The ends that the add actions share: the new item, built by the action inside its
// undoable step with solving held back, enters the document and is handed to the step.
// Measures run in a plain step and arrive from a file with their stored value, which
// counts as pending when it went stale; annotations and constraints run in a constraint
// scope, which solves and reports once for the item it records.

#include <memory>
#include <vector>

#include "doc/model/doc.h"
#include "doc/model/item_set.h"
#include "doc/model/results/value_object.h"

namespace qb {

// The stored value an add action was given, or no value.
inline ktValuePtr StoredValueOrNone(const ktValuePtr* stored) {
    return stored != nullptr ? *stored : ktValuePtr();
}

// Enters an item an add action made inside its step: below the first of its parents in
// the draw order (a line below the points it passes through), appended when it has none;
// marks the document changed and keeps the step; the new item.
template <class Item>
ktItemWeakRef EnterNewItem(ktDoc& document, ktDoc::CommandScope& step, const std::shared_ptr<Item>& item,
                           const std::vector<std::shared_ptr<ktItem>>& parents) {
    if (parents.empty())
        document.GetItemSet()->Insert(item);
    else
        document.GetItemSet()->InsertWithParents(item, parents);
    document.Modify(true);
    step.SetDiscard(false);
    return item;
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

// Enters an annotation or constraint made inside the constraint scope, marks the document
// changed and records the item as the one the scope made; the new item.
template <class Item>
ktItemWeakRef EnterScopedItem(ktDoc& document, ktDoc::ConstraintScope& scope,
                              const std::shared_ptr<Item>& item) {
    document.GetItemSet()->Insert(item);
    document.Modify(true);
    scope.SetItem(item);
    return item;
}

}  // namespace qb
