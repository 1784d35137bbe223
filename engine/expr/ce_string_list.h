#pragma once

// CEStringList: a list of wide strings on the engine's circular list, each a heap
// copy owned by the list.

#include <memory>
#include <string>

#include "engine/expr/hb_list.h"

namespace qb {

class CEStringList : public HBList<std::wstring> {
  public:
    CEStringList() = default;
    CEStringList(const CEStringList& other) : HBList<std::wstring>() { AppendCopies(other); }
    CEStringList& operator=(const CEStringList& other) {
        if (this != &other) {
            DeleteAll();
            AppendCopies(other);
        }
        return *this;
    }
    ~CEStringList() override { DeleteAll(); }

    // Appends a heap copy of the text.
    void AppendCopy(const std::wstring& text) { Append(new std::wstring(text)); }
    // The stored string equal to text, or null.
    const std::wstring* Find(const std::wstring& text) const {
        Node* node = FirstNode();
        for (int32_t i = 0; i < Count(); ++i, node = node->next) {
            const auto* s = static_cast<const std::wstring*>(node->element);
            if (*s == text) return s;
        }
        return nullptr;
    }
    bool Contains(const std::wstring& text) const { return Find(text) != nullptr; }
    // Unlinks and deletes the first stored string equal to text; true when found.
    bool Remove(const std::wstring& text) {
        const std::wstring* s = Find(text);
        if (s == nullptr) return false;
        HBList::Remove(s);
        delete s;
        return true;
    }
    void DeleteAll() noexcept {
        while (std::wstring* s = HBList::PopFront()) delete s;
    }
    // The list owns its strings, so clearing deletes them too.
    void Clear() noexcept { DeleteAll(); }
    // The first (last) string, now the caller's; null when empty.
    std::unique_ptr<std::wstring> PopFront() {
        return std::unique_ptr<std::wstring>(HBList::PopFront());
    }
    std::unique_ptr<std::wstring> PopBack() {
        return std::unique_ptr<std::wstring>(HBList::PopBack());
    }

  private:
    void AppendCopies(const CEStringList& other) {
        Node* node = other.FirstNode();
        for (int32_t i = 0, n = other.Count(); i < n; ++i, node = node->next) {
            AppendCopy(*static_cast<const std::wstring*>(node->element));
        }
    }
};

}  // namespace qb
