#pragma once

// The steps that the actions of polyline collections (regular n-gons and curve
// approximations) share. The engine makes a collection's points and pieces itself, and
// their items come back through the document's creation notices, so both actions collect
// those items, bring the new points to the front, and rebuild the collection's parts
// whenever its count changes.

#include "engine/expr/sym_scalar.h"
#include "engine/graph/hb_gobject.h"

namespace qb {

class ktDoc;
class ktDocItemSet;
class ktPolyLineCollection;

// Empties the program-wide list of items made by creation notices when an action starts
// and again when it ends, however it ends.
class ktCreatedItemsClearer {
public:
    ktCreatedItemsClearer();
    ~ktCreatedItemsClearer();
    ktCreatedItemsClearer(const ktCreatedItemsClearer&) = delete;
    ktCreatedItemsClearer& operator=(const ktCreatedItemsClearer&) = delete;
};

// Collects the items made by creation notices for as long as it lives, or until Stop.
class ktCreatedItemsCollecting {
public:
    ktCreatedItemsCollecting();
    ~ktCreatedItemsCollecting();
    ktCreatedItemsCollecting(const ktCreatedItemsCollecting&) = delete;
    ktCreatedItemsCollecting& operator=(const ktCreatedItemsCollecting&) = delete;
    void Stop();
};

// The collection's point and segment items, taken again from its engine object. The parts
// stay undeletable alone unless the collection as a whole is selected.
void RefreshCollectionParts(const ktDoc& document, ktPolyLineCollection& collection);

// The points collected while the engine built a collection go in front of everything, one
// at a time in the order made.
void BringCollectedPointsToFront(ktDocItemSet& items);

// Gives the collection (engine object `object`, now on the count `current`) the count
// `wanted`: its count edge is replaced and the engine adds or removes points and pieces at
// once, inside the document's current step. A count the engine refuses leaves the
// collection on its old count. True when the collection took the wanted count; false
// also when it equals the current one.
bool ChangeCollectionCount(ktDoc& document, ktPolyLineCollection& collection,
                           const HBGObject& object, const SymScalar& current,
                           const SymScalar& wanted);

}  // namespace qb
