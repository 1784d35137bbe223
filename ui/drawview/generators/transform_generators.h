#pragma once

// The generators of the transform tools: each maps a copy of the items that were selected
// when the tool was chosen about the defining item the user picked (the centre point, the
// mirror line, the vector) through the document's transform action. A rotation or
// dilation is made about a fresh variable (an angle or a factor), which opens for typing
// at once.

#include "doc/items/item_reference.h"
#include "ui/drawview/generators/item_generator.h"

namespace qb {

class ktTransformGenerator : public ktDrawView::ItemGenerator {
public:
    // type: one of ktDoc's transform types.
    ktTransformGenerator(int type, ktItemWeakList items, ktItemWeakRef definingItem)
        : type_(type), items_(std::move(items)), definingItem_(std::move(definingItem)) {}

    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    // "Add Rotation", "Add Dilation", "Add Translation" or "Add Reflection".
    wxString GetUndoName() const override;
    // The label keeps the place its constructor gave it beside the defining item.
    void Place(ktDrawView* view, const ktItemWeakRef& item) override;
    // A new rotation's angle or dilation's factor opens for typing.
    bool EditAfterCreate() const override;

    // The undo name of a transform type.
    static wxString StepName(int type);

private:
    int type_;
    ktItemWeakList items_;
    ktItemWeakRef definingItem_;
};

}  // namespace qb
