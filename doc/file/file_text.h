#pragma once

// The bytes of a document text as the reader keeps them: a vector whose new elements are
// left as they are rather than set to zero, so that a text can be inflated straight into
// its own storage. Zeroing several megabytes first, or inflating elsewhere and copying,
// costs as much again as a good part of the inflate.

#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace qb {

// An allocator that leaves elements made without a value uninitialised (for bytes:
// whatever the storage held); every other construction is the standard one.
template <class T>
class ktUninitialisedAllocator : public std::allocator<T> {
  public:
    template <class U>
    struct rebind {
        using other = ktUninitialisedAllocator<U>;
    };
    ktUninitialisedAllocator() noexcept = default;
    template <class U>
    ktUninitialisedAllocator(const ktUninitialisedAllocator<U>&) noexcept {}

    template <class U>
    void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        std::construct_at(at, std::forward<Args>(args)...);
    }
};

using ktFileText = std::vector<unsigned char, ktUninitialisedAllocator<unsigned char>>;

}  // namespace qb
