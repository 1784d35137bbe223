#pragma once

// ktDrawView::ItemGenerator: what an adding command makes from the document's selection.
// A command handler builds one generator with the command's variant and hands it to
// ktDrawView::RunGenerator, which owns everything around it: the undoable step named by
// the generator, holding solving back while items are added, the label placement of the
// new item, its immediate symbolic evaluation and the reset of the mode.

#include <memory>

#include <wx/string.h>

#include "doc/items/item_reference.h"
#include "doc/model/doc.h"
#include "ui/drawview/draw_view.h"

namespace qb {

class ktDrawView::ItemGenerator {
public:
    virtual ~ItemGenerator() = default;

    // Builds the new item(s) through the document's actions and writes the (last) new
    // or reused item into result; leaves it empty when nothing could be made.
    virtual void Generate(ktItemWeakRef& result, ktDoc* document) = 0;
    // The translated text of the step's undo entry.
    virtual wxString GetUndoName() const = 0;
    // Whether the new item's symbolic result is requested at once.
    virtual bool IsSymbolic() const { return false; }
    // Positions the new item's label relative to the figure. Here: an item with exactly
    // one parent goes to the point the user picked that parent at, then its attachment
    // finishes its placement.
    virtual void Place(ktDrawView* view, const ktItemWeakRef& item);
    // Whether the new item's value is edited in place at once.
    virtual bool EditAfterCreate() const { return false; }

    // Opens the generator's step on the document, still marked to be discarded.
    std::shared_ptr<ktDoc::CommandScope> BeginCommand(ktDoc* document) const;

protected:
    ItemGenerator() = default;
    ItemGenerator(const ItemGenerator&) = default;
    ItemGenerator& operator=(const ItemGenerator&) = default;
};

}  // namespace qb
