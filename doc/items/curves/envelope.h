#pragma once

// ktEnvelope: the trace of items while a variable runs from a start value to an end value
// in a number of steps; the draw view paints the items once per step into an image it
// keeps. The envelope has no engine object: it names the items and the range, and tells
// the images that keep its drawing (its listeners) when it changes.

#include <memory>
#include <string>
#include <vector>

#include "doc/items/item.h"
#include "engine/expr/sym_scalar.h"

namespace qb {

// What keeps a drawing of an envelope (the draw view's image of it).
class ktEnvelopeItemListener {
  public:
    // The envelope changed: its drawing must be made again.
    virtual void OnEnvelopeChanged(const ktItemWeakRef& envelope) = 0;

  protected:
    ~ktEnvelopeItemListener() = default;
};

class ktEnvelope : public ktItem {
  public:
    struct Range {
        SymScalar parameter;
        HBReal start;
        HBReal end;
        HBReal steps;
    };

    ktEnvelope(const SymScalar& parameter, HBReal start, HBReal end, HBReal steps, const ktItemWeakList& sources);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    bool IsSelected() const override { return selected_; }
    void SetSelected(bool selected) override { selected_ = selected; }
    // Never while a drag hides it; otherwise the item base's answer.
    bool IsShown(const ItemLookup& lookup, bool ignoreVisible) const override;
    std::wstring GetKindName() const override;

    Range GetRange() const { return {parameter_, start_, end_, steps_}; }
    // Answers whether anything changed (the variable compared by its text).
    bool SetRange(const SymScalar& parameter, HBReal start, HBReal end, HBReal steps);
    // The step between sampled values: with one step, more than the whole range (only the
    // start is sampled); otherwise the range over steps - 1, so that both ends are sampled.
    HBReal GetStepSize() const;
    const ktItemWeakList& GetSources() const { return sources_; }
    // One of the traced items is this item.
    bool UsesItem(const ktItemWeakRef& item) const;

    bool IsDragVisible() const { return dragVisible_; }
    void SetDragVisible(bool visible) { dragVisible_ = visible; }

    // Adds a listener that still exists (after pruning those that are gone).
    void AddListener(const std::weak_ptr<ktEnvelopeItemListener>& listener);
    // Orders the listeners by owner and drops the gone ones.
    void PruneListeners();
    // Tells every listener that still exists, in order.
    void NotifyListeners(const ktItemWeakRef& self);
    std::size_t GetListenerCount() const { return listeners_.size(); }

  private:
    SymScalar parameter_;
    HBReal start_;
    HBReal end_;
    HBReal steps_;
    ktItemWeakList sources_;
    bool dragVisible_ = true;
    std::vector<std::weak_ptr<ktEnvelopeItemListener>> listeners_;
    bool selected_ = false;
};

}  // namespace qb
