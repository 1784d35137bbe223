#pragma once

// ktLabel: shows the name of another item's engine object (a point's "A"), placed beside
// that item, its first parent, by its behaviour. A label has no engine object of its own,
// so it keeps its selection itself.

#include <string>

#include "doc/items/attached_item.h"

namespace qb {

class ktLabel : public ktAttachedItem {
  public:
    // Not selected; the parent and behaviour are set afterwards.
    ktLabel() = default;

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    int GetCategory() const override;
    std::wstring GetKindName() const override;
    bool IsSelected() const override;
    void SetSelected(bool selected) override;

    // The engine object of the labelled item; empty when it is gone.
    HBGObject GetLabelledObject() const;
    // The name of that object; empty when there is none.
    std::wstring GetText() const;

  private:
    bool selected_ = false;
};

}  // namespace qb
