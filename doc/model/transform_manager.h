#pragma once

// Two item managers that keep items which belong together from outliving each other:
//   ktTransformConstraintManager         ties a transform's images to their sources in the
//                                        engine when a figure is read back, and drops a
//                                        transform item once none of its pairs is left
//   ktFunctionEquationConstraintManager  a function-equation constraint takes its function
//                                        with it when it is deleted

#include "doc/items/transforms.h"
#include "doc/model/item_manager.h"

namespace qb {

// Tells the engine, pair by pair as far as the shorter list reaches, that the image
// item's engine object is the image of the source item's under the transform object.
// A pair counts only when both items are alive and both entries are flagged; true when
// at least one pair was told.
bool RegisterTransformImages(ktDoc& document, const HBGObject& transformObject, const ktTransformEntryList& sources,
                             const ktTransformEntryList& images);

// Whether the two lists hold, at one position, two live items with both flags set.
bool HasLiveTransformPair(const ktTransformEntryList& sources, const ktTransformEntryList& images);

class ktTransformConstraintManager : public ktItemManager {
  public:
    // Every rotation, dilation, reflection and translation of the document, in item-set
    // order; false without a document.
    static bool GetTransforms(ktDoc* document, ktItemWeakList& transforms);
    // RegisterTransformImages; the document enters a transform read from a file only
    // when this ties at least one pair.
    static bool TieImages(ktDoc& document, const HBGObject& transformObject, const ktTransformEntryList& sources,
                          const ktTransformEntryList& images);

    // Removes every transform item left without a live pair (inside the removal under
    // way, so that it is part of the same undo step).
    void AfterRemoval(ktDoc& document) override;
};

class ktFunctionEquationConstraintManager : public ktItemManager {
  public:
    // Selects the function of every function-equation constraint about to go, so that
    // the removal, which reads the selection again, takes the function too.
    void BeforeRemoval(ktDoc& document, const ktItemWeakList& items,
                       const std::shared_ptr<ktDocCommandScope>& step) override;
};

}  // namespace qb
