#pragma once

// Intrusive reference counting for objects shared between owners: typeset layout
// objects, stream buffers, geometry objects and the cancellation monitor.
//
// The count lives in the object (a 16-bit field of RefCountObject) and is not atomic:
// a pointee and all handles to it belong to one thread at a time.

#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

namespace qb {

// Base of every object held through CountedRef. A new object starts with count 0;
// every handle that takes it adds one, and the release that finds the count at 1
// (or below) deletes it.
class RefCountObject {
public:
    RefCountObject() = default;
    // A copy is a new object: it is not held by the handles of the original.
    RefCountObject(const RefCountObject&) noexcept {}
    RefCountObject& operator=(const RefCountObject&) noexcept { return *this; }
    virtual ~RefCountObject() = default;

    int16_t RefCount() const { return refCount_; }

    // The count saturates at this value: an object taken by that many handles is
    // kept alive for good rather than freed while handles still point at it.
    static constexpr int16_t kPinnedCount = std::numeric_limits<int16_t>::max();

private:
    template <class T>
    friend class CountedRef;

    void AddRef() noexcept {
        if (refCount_ != kPinnedCount) ++refCount_;
    }
    // Answers true when the caller must delete the object.
    bool DropRef() noexcept {
        if (refCount_ == kPinnedCount) return false;
        if (refCount_ <= 1) return true;
        --refCount_;
        return false;
    }

    int16_t refCount_ = 0;
};

// What a default-constructed CountedRef<T> holds: null unless a family specialises
// this (the layout objects make a default handle hold an empty string).
template <class T>
struct CountedRefDefault {
    static T* Make() { return nullptr; }
};

// Handle to a RefCountObject-derived T. Copies share the pointee.
template <class T>
class CountedRef {
public:
    using element_type = T;

    CountedRef() : ptr_(CountedRefDefault<T>::Make()) { Take(); }
    explicit CountedRef(T* p) noexcept : ptr_(p) { Take(); }
    CountedRef(std::nullptr_t) noexcept : ptr_(nullptr) {}

    CountedRef(const CountedRef& other) noexcept : ptr_(other.ptr_) { Take(); }
    CountedRef(CountedRef&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}

    // From a handle to a derived class.
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    CountedRef(const CountedRef<U>& other) noexcept : ptr_(other.get()) {
        Take();
    }
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    CountedRef(CountedRef<U>&& other) noexcept : ptr_(other.Detach()) {}

    ~CountedRef() { Drop(); }

    // Assigning a handle of the same pointee (itself included) changes nothing;
    // otherwise the new pointee gains its count before the old one is released.
    CountedRef& operator=(const CountedRef& other) noexcept {
        Assign(other.ptr_);
        return *this;
    }
    CountedRef& operator=(CountedRef&& other) noexcept {
        if (this != &other) {
            T* incoming = std::exchange(other.ptr_, nullptr);
            if (incoming == ptr_) {
                // Both held the same pointee: drop the duplicate count the other had.
                Drop(incoming);
            } else {
                Drop();
                ptr_ = incoming;
            }
        }
        return *this;
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    CountedRef& operator=(const CountedRef<U>& other) noexcept {
        Assign(other.get());
        return *this;
    }

    // Releases the pointee and leaves the handle null.
    void Reset() noexcept {
        Drop();
        ptr_ = nullptr;
    }

    // Gives up the pointee without releasing it; the caller takes over one count.
    T* Detach() noexcept { return std::exchange(ptr_, nullptr); }

    T* get() const noexcept { return ptr_; }
    T* operator->() const noexcept { return ptr_; }
    T& operator*() const noexcept { return *ptr_; }
    explicit operator bool() const noexcept { return ptr_ != nullptr; }

    friend bool operator==(const CountedRef& a, const CountedRef& b) noexcept {
        return a.ptr_ == b.ptr_;
    }

private:
    // T may be incomplete where a handle is only declared; it must be complete
    // wherever a count changes.
    static RefCountObject* Base(T* p) noexcept {
        static_assert(std::is_base_of_v<RefCountObject, T>,
                      "CountedRef holds RefCountObject-derived objects only");
        return p;
    }
    void Take() noexcept {
        if (ptr_) Base(ptr_)->AddRef();
    }
    static void Drop(T* p) noexcept {
        if (p && Base(p)->DropRef()) delete p;
    }
    void Drop() noexcept { Drop(ptr_); }
    void Assign(T* p) noexcept {
        if (p == ptr_) return;
        if (p) Base(p)->AddRef();
        T* old = std::exchange(ptr_, p);
        Drop(old);
    }

    T* ptr_;
};

// A handle to a new T built from the arguments.
template <class T, class... Args>
CountedRef<T> MakeCounted(Args&&... args) {
    return CountedRef<T>(new T(std::forward<Args>(args)...));
}

}  // namespace qb
