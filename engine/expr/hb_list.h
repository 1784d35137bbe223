#pragma once

// HBList: the engine's circular singly linked list of element pointers.
//
// The list is kept by its last node (the tail); the tail's successor is the first
// node, so adding at either end and reading either end are constant time. Add puts
// the element FIRST (after the tail, which does not move); Append puts it last (the
// new node becomes the tail). A null element is never stored.
//
// The node work and the sort live once in HBListCore over untyped pointers; HBList<T>
// gives them their element type. The base list does not own its elements; the owning
// lists (SymScalarList, CEStringList) derive from it and delete what they hold.
//
// Iteration: the list carries one built-in cursor (Reset, Next); nested loops over
// one list use separate HBListIterator objects. Not thread-safe: a list belongs to
// the computation that built it.

#include <cstdint>

namespace qb {

class HBListCore {
  public:
    struct Node {
        Node* next;
        void* element;
    };

    // The order the sort uses: 0 equal, 1 first after second, 2 first before second.
    class ElementComparison {
      public:
        virtual ~ElementComparison() = default;
        virtual int32_t CompareElements(const void* a, const void* b) const = 0;
    };

    // Below this many elements a chain is sorted by bubble passes, at and above it by a
    // linked quicksort around the middle element.
    static constexpr int32_t kBubbleSortLimit = 150;

    HBListCore(const HBListCore&) = delete;
    HBListCore& operator=(const HBListCore&) = delete;

    int32_t Count() const noexcept { return count_; }
    bool IsEmpty() const noexcept { return count_ == 0; }
    // The last node; its next is the first node. Null when empty.
    Node* Tail() const noexcept { return tail_; }
    Node* FirstNode() const noexcept { return tail_ ? tail_->next : nullptr; }

    // Exchanges the nodes at two 0-based positions by relinking them (the tail moves
    // with its node). Equal positions, positions out of range or an empty list change
    // nothing.
    void SwapPositions(int32_t i, int32_t j);

    // True when no neighbouring pair compares 1 (at most one element: true).
    bool IsSorted(const ElementComparison& comparison) const;
    // Sorts in place so that no neighbouring pair compares 1 (for a consistent
    // order): bubble passes below kBubbleSortLimit elements, a linked quicksort at and
    // above. Elements that compare 0 may end in either order.
    void Sort(const ElementComparison& comparison);

  protected:
    HBListCore() = default;
    ~HBListCore() { ClearNodes(); }

    void AddFront(void* element);
    void AddBack(void* element);
    Node* InsertAfterNode(Node* node, void* element);
    // The same for a node the caller made (its element set, never null), for a list that
    // keeps its element inside the node: one allocation per element instead of two. Such
    // a list frees its nodes itself, through DetachAfter, and never lets the core free one.
    void LinkFront(Node* node) noexcept;
    void LinkBack(Node* node) noexcept;
    void LinkAfter(Node* at, Node* node) noexcept;
    // Unlinks the node after prev (which must exist) and hands it back unfreed.
    Node* DetachAfter(Node* prev) noexcept;
    void* PopFrontElement();
    void* PopBackElement();
    bool RemoveElement(const void* element);
    void* FirstElement() const noexcept { return tail_ ? tail_->next->element : nullptr; }
    void* LastElement() const noexcept { return tail_ ? tail_->element : nullptr; }
    // The element at a 0-based position from the first, or null when out of range.
    void* ElementAt(int32_t index) const noexcept;
    // Frees every node (not the elements).
    void ClearNodes() noexcept;

    void* ResetIteration() noexcept;
    void* NextIteration() noexcept;

  private:
    // Unlinks the node after prev (which must exist) and frees it.
    void UnlinkAfter(Node* prev) noexcept;

    Node* tail_ = nullptr;
    int32_t count_ = 0;
    // The built-in cursor: the node last returned, null once the walk has passed the
    // tail (or before any walk).
    Node* cursor_ = nullptr;
};

template <class T>
class HBList : public HBListCore {
  public:
    HBList() = default;
    virtual ~HBList() = default;

    // The element becomes the first; null is ignored.
    void Add(T* element) { AddFront(element); }
    // The element becomes the last; null is ignored.
    void Append(T* element) { AddBack(element); }
    // A new node after the given one (a null node or an empty list appends); the tail
    // does not move, so inserting after the tail puts the element first. Null element:
    // nothing, returns null.
    Node* InsertAfter(Node* node, T* element) { return InsertAfterNode(node, element); }
    // The first element, its node freed; null when empty.
    T* PopFront() { return static_cast<T*>(PopFrontElement()); }
    // The tail's element, after removing the FIRST node that holds that same pointer;
    // null when empty.
    T* PopBack() { return static_cast<T*>(PopBackElement()); }
    // Unlinks the first node holding exactly this pointer (identity); true when found.
    bool Remove(const T* element) { return RemoveElement(element); }
    T* First() const noexcept { return static_cast<T*>(FirstElement()); }
    T* Last() const noexcept { return static_cast<T*>(LastElement()); }
    T* At(int32_t index) const noexcept { return static_cast<T*>(ElementAt(index)); }
    // Frees every node; the elements are not touched.
    void Clear() noexcept { ClearNodes(); }

    // Built-in iteration: Reset restarts and returns the first element; Next returns
    // the following one, null after the last (and null again on every later call).
    T* Reset() noexcept { return static_cast<T*>(ResetIteration()); }
    T* Next() noexcept { return static_cast<T*>(NextIteration()); }
};

// A separate cursor over a list. Created on the list's tail; Next returns the
// elements in order and null after the last; First restarts from the list's current
// tail.
template <class T>
class HBListIterator {
  public:
    explicit HBListIterator(const HBListCore& list) noexcept : list_(&list), cursor_(list.Tail()) {}
    virtual ~HBListIterator() = default;

    virtual T* Next() noexcept {
        if (cursor_ == nullptr) return nullptr;
        HBListCore::Node* node = cursor_->next;
        cursor_ = node == list_->Tail() ? nullptr : node;
        return static_cast<T*>(node->element);
    }
    virtual T* First() noexcept {
        cursor_ = list_->Tail();
        return Next();
    }
    const HBListCore& Owner() const noexcept { return *list_; }

  private:
    const HBListCore* list_;
    HBListCore::Node* cursor_;
};

}  // namespace qb
