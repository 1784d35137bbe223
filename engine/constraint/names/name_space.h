#pragma once

// Name spaces: where the names handed out by the engine's name generators are held.
//
// A generator asks the spaces whether a candidate is taken (Contains) and records the
// name it hands out (Add) or one more holder of a shared name (AddReference). Each
// space records names only for its owner generator but answers Contains for anyone,
// so a generator skips names its siblings, the document's variables (the scalar
// lookup map) or its user functions (the function table) already use.
//
//   SimpleNameSpace                the owner's names as a set of texts
//   ReferenceCountedNameSpace      the same with a count of holders per name
//   SymScalarLookupMapNameSpace    the variables of a scalar lookup map (read only)
//   SymFunctionLookupMapNameSpace  the functions of a function table (read only)
//   NameSpaceArray                 several spaces asked as one (owns them)
//
// Names are compared by their text (HBName::GetText: x, or x[1] for a subscript).

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/constraint/names/flat_text_table.h"
#include "engine/expr/ce_string_list.h"
#include "engine/expr/hb_name.h"

namespace qb {

class NameGenerator;
class SymFunctionLookupMap;
class SymScalarLookupMap;

class NameSpace {
  public:
    NameSpace() = default;
    NameSpace(const NameSpace&) = delete;
    NameSpace& operator=(const NameSpace&) = delete;
    virtual ~NameSpace() = default;

    // The base versions do nothing and answer false.
    virtual void Release(const HBName& name, const NameGenerator* generator);
    // ContainsText of the name's text.
    bool Contains(const HBName& name) const { return ContainsText(name.GetText()); }
    // Whether the space holds a name of this text (the question every generator asks
    // once per candidate, of every space: the text is made once for all of them).
    virtual bool ContainsText(const std::wstring& text) const;
    virtual void Add(const HBName& name, const NameGenerator* generator);
    virtual bool AddReference(const HBName& name, const NameGenerator* generator);
    // Forgets the names of the generator (when it owns this space).
    virtual void ClearFor(const NameGenerator* generator);
    virtual void Clear();
};

class SimpleNameSpace : public NameSpace {
  public:
    explicit SimpleNameSpace(const NameGenerator* owner) : owner_(owner) {}

    void Release(const HBName& name, const NameGenerator* generator) override;
    bool ContainsText(const std::wstring& text) const override;
    void Add(const HBName& name, const NameGenerator* generator) override;
    void ClearFor(const NameGenerator* generator) override;
    void Clear() override;

    int32_t Count() const { return static_cast<int32_t>(texts_.Size()); }
    // Room for that many names more, so that adding them grows nothing.
    void Reserve(std::size_t count);

    // Add for the owner, of a text already hashed (FlatTextTable::Hash), and the read
    // ahead of the place it will go: a file's names are entered one after another.
    void AddText(std::wstring_view text, std::size_t hash) { texts_.TryEmplace(text, hash); }
    void Prefetch(std::size_t hash) const noexcept { texts_.Prefetch(hash); }

  protected:
    bool IsOwner(const NameGenerator* generator) const { return generator == owner_; }
    void InsertText(const std::wstring& text) { texts_.TryEmplace(text); }
    void EraseText(const std::wstring& text) { texts_.Erase(text); }

  private:
    struct Held {};

    const NameGenerator* owner_;
    // Hashed: every new object's name is checked against all names held, and a list
    // made naming a document's objects quadratic in the document.
    FlatTextTable<Held> texts_;
};

// A name stays held while any of its holders keeps it: AddReference counts one more,
// Release one fewer, and the name is forgotten at zero.
class ReferenceCountedNameSpace final : public SimpleNameSpace {
  public:
    using SimpleNameSpace::SimpleNameSpace;

    void Release(const HBName& name, const NameGenerator* generator) override;
    void Add(const HBName& name, const NameGenerator* generator) override;
    bool AddReference(const HBName& name, const NameGenerator* generator) override;
    void ClearFor(const NameGenerator* generator) override;
    void Clear() override;

    // The holders of the name; 0 when it is not held.
    int32_t ReferenceCount(const HBName& name) const;

  private:
    std::map<std::wstring, int32_t> counts_;
};

class SymScalarLookupMapNameSpace final : public NameSpace {
  public:
    explicit SymScalarLookupMapNameSpace(const SymScalarLookupMap& map) : map_(map) {}
    bool ContainsText(const std::wstring& text) const override;

  private:
    const SymScalarLookupMap& map_;
};

class SymFunctionLookupMapNameSpace final : public NameSpace {
  public:
    explicit SymFunctionLookupMapNameSpace(const SymFunctionLookupMap& map) : map_(map) {}
    bool ContainsText(const std::wstring& text) const override;

  private:
    const SymFunctionLookupMap& map_;
};

class NameSpaceArray final : public NameSpace {
  public:
    explicit NameSpaceArray(int32_t capacity) : capacity_(capacity) {}

    // Stores the space while there is room; a space beyond the capacity is dropped
    // (deleted) and false is answered.
    bool Push(std::unique_ptr<NameSpace> space);
    int32_t Count() const { return static_cast<int32_t>(spaces_.size()); }
    int32_t Capacity() const { return capacity_; }

    // Every member in order.
    void Release(const HBName& name, const NameGenerator* generator) override;
    // True when any member holds the name.
    bool ContainsText(const std::wstring& text) const override;
    void Add(const HBName& name, const NameGenerator* generator) override;
    // Every member is asked; true when any answered true.
    bool AddReference(const HBName& name, const NameGenerator* generator) override;
    void ClearFor(const NameGenerator* generator) override;
    void Clear() override;

  private:
    int32_t capacity_;
    std::vector<std::unique_ptr<NameSpace>> spaces_;
};

}  // namespace qb
