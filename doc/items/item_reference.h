#pragma once

// References to items. The document's item set is the only owner of its items (shared
// pointers); everything else keeps weak references and must check that the item still
// exists before it uses it.

#include <list>
#include <memory>
#include <type_traits>

namespace qb {

class ktItem;

using ktItemPtr = std::shared_ptr<ktItem>;
using ktItemWeakRef = std::weak_ptr<ktItem>;
// Selections, parents, and item lists passed between actions and views.
using ktItemWeakList = std::list<ktItemWeakRef>;

// A lock on one weak item reference, typed by an item class: it keeps the item alive for
// the lock's life and offers it as that class. Get() is null when the item is gone or is
// of another class.
template <class T>
class ktItemLock {
  public:
    explicit ktItemLock(const ktItemWeakRef& reference)
        : reference_(reference), owner_(reference.lock()), item_(Cast(owner_.get())) {}

    T* Get() const noexcept { return item_; }
    T* operator->() const noexcept { return item_; }
    T& operator*() const noexcept { return *item_; }
    explicit operator bool() const noexcept { return item_ != nullptr; }

    // The locked item as an owning pointer (empty when the item was gone).
    const ktItemPtr& GetShared() const noexcept { return owner_; }
    const ktItemWeakRef& GetReference() const noexcept { return reference_; }

  private:
    static T* Cast(ktItem* item) {
        if constexpr (std::is_same_v<T, ktItem>) {
            return item;
        } else {
            return dynamic_cast<T*>(item);
        }
    }

    ktItemWeakRef reference_;
    ktItemPtr owner_;
    T* item_;
};

// Whether two weak references name the same item (also when both are empty).
inline bool SameItem(const ktItemWeakRef& a, const ktItemWeakRef& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace qb
