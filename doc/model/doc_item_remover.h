#pragma once

// ktDocItemRemover: the span of one removal. Removing is driven by the engine: the
// document asks it to delete an object, the engine deletes the object with everything
// that rests on it and tells the document about each object that goes, and the document
// removes that object's item. Everything removed while one remover lives is one undoable
// step, "Remove Items", solved once at its end; nested removals (a manager dissolving a
// set, the engine deleting on its own) find the living remover through the document.

#include "doc/model/doc.h"

#include <memory>

namespace qb {

class ktDocItemRemover {
public:
    // Opens the step and takes the hold; use ktDoc::GetItemRemover, which keeps one alive
    // per document.
    explicit ktDocItemRemover(ktDoc* document);
    ktDocItemRemover(const ktDocItemRemover&) = delete;
    ktDocItemRemover& operator=(const ktDocItemRemover&) = delete;
    // When anything was removed: marks the document modified and lets the step store;
    // then the hold goes (the figure is solved) and then the step (the solved state is
    // stored).
    virtual ~ktDocItemRemover();

    // Deletes the item's engine object (and what depends on it); the engine's notices
    // remove the items. Unless engineNotifies is set the item itself is also taken out
    // directly. An item without an engine object is taken out directly.
    void RemoveItem(const ktItemWeakRef& item, bool engineNotifies);
    // The engine deletes this object: its item goes, and a point's label with it.
    void OnObjectDeleted(const HBGObject& object);
    // Takes the item out of the item set, with the area and perimeter measures of it
    // (they stand on nothing else); the engine is not involved.
    void RemoveFromItemSet(const ktItemWeakRef& item);
    // Deletes what is marked for deletion in the engine, then the selected items; a
    // selected label is hidden instead (it belongs to its point).
    void RemoveSelection();

    std::shared_ptr<ktDoc::CommandScope> GetStep() const { return step_; }
    bool HasRemoved() const { return removed_; }

private:
    void RemoveShapeMeasuresOf(const ktItem& shape);

    bool removed_ = false;
    // Declared before the hold: the hold is released (solving) before the step stores.
    std::shared_ptr<ktDoc::CommandScope> step_;
    std::shared_ptr<ktDoc::UpdateLock> hold_;
    ktDoc* document_;
};

}  // namespace qb
