#include "engine/expr/hb_list.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace qb {

namespace {

using Node = HBListCore::Node;
using ElementComparison = HBListCore::ElementComparison;

constexpr int32_t kAfter = 1;
constexpr int32_t kBefore = 2;

// An open chain of nodes: head to tail through next; tail->next is not read.
struct Chain {
    Node* head = nullptr;
    Node* tail = nullptr;
    int32_t count = 0;

    void Push(Node* node) {
        if (head == nullptr) {
            head = node;
        } else {
            tail->next = node;
        }
        tail = node;
        ++count;
    }
    void Concat(const Chain& other) {
        if (other.head == nullptr) return;
        if (head == nullptr) {
            *this = other;
            return;
        }
        tail->next = other.head;
        tail = other.tail;
        count += other.count;
    }
};

// Bubble passes over the chain that swap the element pointers of neighbours comparing
// 1; at most count - 1 passes, stopping after one without a swap.
void BubbleSort(const Chain& chain, const ElementComparison& comparison) {
    for (int32_t pass = 1; pass < chain.count; ++pass) {
        bool swapped = false;
        Node* node = chain.head;
        // The last pass-1 elements are in place already.
        for (int32_t i = 0; i + pass < chain.count; ++i, node = node->next) {
            Node* next = node->next;
            if (comparison.CompareElements(node->element, next->element) == kAfter) {
                void* element = node->element;
                node->element = next->element;
                next->element = element;
                swapped = true;
            }
        }
        if (!swapped) break;
    }
}

Chain SortChain(Chain chain, const ElementComparison& comparison);

// Partitions around the element of the middle node: elements comparing less go to the
// left part, greater to the right part; those comparing equal stay beside the pivot
// on the side they came from. Both outer parts are sorted and everything is relinked
// as left, pivot, right.
Chain QuickSort(const Chain& chain, const ElementComparison& comparison) {
    Node* pivot = chain.head;
    for (int32_t i = 0; i < chain.count / 2; ++i) pivot = pivot->next;

    Chain less;
    Chain equalBefore;
    Chain equalAfter;
    Chain greater;
    bool pastPivot = false;
    Node* node = chain.head;
    for (int32_t i = 0; i < chain.count; ++i) {
        Node* next = node->next;
        if (node == pivot) {
            pastPivot = true;
        } else {
            const int32_t r = comparison.CompareElements(node->element, pivot->element);
            if (r == kBefore) {
                less.Push(node);
            } else if (r == kAfter) {
                greater.Push(node);
            } else if (pastPivot) {
                equalAfter.Push(node);
            } else {
                equalBefore.Push(node);
            }
        }
        node = next;
    }

    Chain result = SortChain(less, comparison);
    result.Concat(equalBefore);
    Chain middle;
    middle.Push(pivot);
    result.Concat(middle);
    result.Concat(equalAfter);
    result.Concat(SortChain(greater, comparison));
    return result;
}

Chain SortChain(Chain chain, const ElementComparison& comparison) {
    if (chain.count < 2) return chain;
    if (chain.count < HBListCore::kBubbleSortLimit) {
        BubbleSort(chain, comparison);
        return chain;
    }
    return QuickSort(chain, comparison);
}

}  // namespace

void HBListCore::AddFront(void* element) {
    if (element == nullptr) return;
    LinkFront(new Node{nullptr, element});
}

void HBListCore::AddBack(void* element) {
    if (element == nullptr) return;
    LinkBack(new Node{nullptr, element});
}

HBListCore::Node* HBListCore::InsertAfterNode(Node* node, void* element) {
    if (element == nullptr) return nullptr;
    Node* added = new Node{nullptr, element};
    LinkAfter(node, added);
    return added;
}

void HBListCore::LinkFront(Node* node) noexcept {
    if (tail_ == nullptr) {
        LinkBack(node);
        return;
    }
    node->next = tail_->next;
    tail_->next = node;
    ++count_;
}

void HBListCore::LinkBack(Node* node) noexcept {
    if (tail_ == nullptr) {
        node->next = node;
    } else {
        node->next = tail_->next;
        tail_->next = node;
    }
    tail_ = node;
    ++count_;
}

void HBListCore::LinkAfter(Node* at, Node* node) noexcept {
    if (at == nullptr || tail_ == nullptr) {
        LinkBack(node);
        return;
    }
    node->next = at->next;
    at->next = node;
    ++count_;
}

HBListCore::Node* HBListCore::DetachAfter(Node* prev) noexcept {
    Node* node = prev->next;
    if (node == cursor_) {
        // The built-in walk goes on with the removed node's successor.
        cursor_ = node == prev ? nullptr : prev;
    }
    if (node == prev) {
        tail_ = nullptr;
    } else {
        prev->next = node->next;
        if (node == tail_) tail_ = prev;
    }
    --count_;
    return node;
}

void HBListCore::UnlinkAfter(Node* prev) noexcept { delete DetachAfter(prev); }

void* HBListCore::PopFrontElement() {
    if (tail_ == nullptr) return nullptr;
    void* element = tail_->next->element;
    UnlinkAfter(tail_);
    return element;
}

void* HBListCore::PopBackElement() {
    if (tail_ == nullptr) return nullptr;
    void* element = tail_->element;
    RemoveElement(element);
    return element;
}

bool HBListCore::RemoveElement(const void* element) {
    if (tail_ == nullptr || element == nullptr) return false;
    Node* prev = tail_;
    for (int32_t i = 0; i < count_; ++i) {
        if (prev->next->element == element) {
            UnlinkAfter(prev);
            return true;
        }
        prev = prev->next;
    }
    return false;
}

void* HBListCore::ElementAt(int32_t index) const noexcept {
    if (index < 0 || index >= count_) return nullptr;
    Node* node = tail_->next;
    for (int32_t i = 0; i < index; ++i) node = node->next;
    return node->element;
}

void HBListCore::ClearNodes() noexcept {
    if (tail_ != nullptr) {
        Node* node = tail_->next;
        tail_->next = nullptr;
        while (node != nullptr) {
            Node* next = node->next;
            delete node;
            node = next;
        }
    }
    tail_ = nullptr;
    count_ = 0;
    cursor_ = nullptr;
}

void* HBListCore::ResetIteration() noexcept {
    cursor_ = tail_;
    return NextIteration();
}

void* HBListCore::NextIteration() noexcept {
    if (cursor_ == nullptr) return nullptr;
    Node* node = cursor_->next;
    cursor_ = node == tail_ ? nullptr : node;
    return node->element;
}

void HBListCore::SwapPositions(int32_t i, int32_t j) {
    if (i == j || i < 0 || j < 0 || i >= count_ || j >= count_) return;
    // Relinks through an array of the nodes: exact for neighbours, for the pair
    // (first, tail) and for two-element lists alike.
    std::vector<Node*> nodes;
    nodes.reserve(static_cast<std::size_t>(count_));
    Node* node = tail_->next;
    for (int32_t k = 0; k < count_; ++k, node = node->next) nodes.push_back(node);
    std::swap(nodes[static_cast<std::size_t>(i)], nodes[static_cast<std::size_t>(j)]);
    for (std::size_t k = 0; k + 1 < nodes.size(); ++k) nodes[k]->next = nodes[k + 1];
    tail_ = nodes.back();
    tail_->next = nodes.front();
}

bool HBListCore::IsSorted(const ElementComparison& comparison) const {
    if (count_ < 2) return true;
    Node* node = tail_->next;
    for (int32_t k = 1; k < count_; ++k, node = node->next) {
        if (comparison.CompareElements(node->element, node->next->element) == kAfter) {
            return false;
        }
    }
    return true;
}

void HBListCore::Sort(const ElementComparison& comparison) {
    if (count_ < 2) return;
    // Open the circle into a chain from the first node to the tail.
    Chain chain{tail_->next, tail_, count_};
    chain = SortChain(chain, comparison);
    // Close it again.
    chain.tail->next = chain.head;
    tail_ = chain.tail;
    // A walk in progress would follow moved nodes; restart it from the end.
    cursor_ = nullptr;
}

}  // namespace qb
