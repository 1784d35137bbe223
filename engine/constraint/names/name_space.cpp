/*
 * Keeps sets of taken names behind one interface, so that a generator can test a candidate against
 * several sources and record it with a single call. NameSpaceArray passes each call on to its
 * members; the owner check inside a member decides whether a change takes effect, while
 * ContainsText and Clear take no generator. The spaces over the scalar and function maps override
 * ContainsText alone and inherit the empty base versions of the rest, so adding or clearing leaves
 * those maps as they are. The reference-counted space keeps a count per text beside the inherited
 * set, and the two must change together.
 */
#include "engine/constraint/names/name_space.h"

#include "engine/algebra/analysis_functionals.h"
#include "engine/algebra/function_lookup_map.h"

namespace qb {

// --- NameSpace -------------------------------------------------------------------------

void NameSpace::Release(const HBName&, const NameGenerator*) {}
bool NameSpace::ContainsText(const std::wstring&) const { return false; }
void NameSpace::Add(const HBName&, const NameGenerator*) {}
bool NameSpace::AddReference(const HBName&, const NameGenerator*) { return false; }
void NameSpace::ClearFor(const NameGenerator*) {}
void NameSpace::Clear() {}

// --- SimpleNameSpace -------------------------------------------------------------------

void SimpleNameSpace::Release(const HBName& name, const NameGenerator* generator) {
    if (IsOwner(generator)) texts_.Erase(name.GetText());
}

bool SimpleNameSpace::ContainsText(const std::wstring& text) const { return texts_.Contains(text); }

void SimpleNameSpace::Add(const HBName& name, const NameGenerator* generator) {
    if (!IsOwner(generator)) return;
    // A text already held stays as it is, so a name added twice is still freed by one Release.
    texts_.TryEmplace(name.GetText());
}

void SimpleNameSpace::Reserve(std::size_t count) {
    texts_.Reserve(texts_.Size() + count);
}

void SimpleNameSpace::ClearFor(const NameGenerator* generator) {
    if (IsOwner(generator)) texts_.Clear();
}

void SimpleNameSpace::Clear() { texts_.Clear(); }

// --- ReferenceCountedNameSpace ---------------------------------------------------------

void ReferenceCountedNameSpace::Release(const HBName& name, const NameGenerator* generator) {
    if (!IsOwner(generator)) return;
    const std::wstring text = name.GetText();
    const auto found = counts_.find(text);
    if (found == counts_.end()) return;
    // With two holders the count drops from 2 to 1 and the name stays; from 1 to 0 both the count
    // and the text go.
    if (--found->second > 0) return;
    counts_.erase(found);
    EraseText(text);
}

void ReferenceCountedNameSpace::Add(const HBName& name, const NameGenerator* generator) {
    if (!IsOwner(generator)) return;
    const std::wstring text = name.GetText();
    // Add does not count a further holder: after two Adds one Release frees the name, after Add
    // and AddReference it takes two.
    if (counts_.contains(text)) return;
    counts_.emplace(text, 1);
    InsertText(text);
}

bool ReferenceCountedNameSpace::AddReference(const HBName& name, const NameGenerator* generator) {
    if (!IsOwner(generator)) return false;
    const std::wstring text = name.GetText();
    const auto [entry, inserted] = counts_.emplace(text, 1);
    if (inserted) {
        InsertText(text);
    } else {
        ++entry->second;
    }
    return true;
}

void ReferenceCountedNameSpace::ClearFor(const NameGenerator* generator) {
    if (!IsOwner(generator)) return;
    SimpleNameSpace::ClearFor(generator);
    // A count left behind would make a later Add of that text return early, and ContainsText would
    // then deny a name that is counted.
    counts_.clear();
}

void ReferenceCountedNameSpace::Clear() {
    SimpleNameSpace::Clear();
    counts_.clear();
}

int32_t ReferenceCountedNameSpace::ReferenceCount(const HBName& name) const {
    const auto found = counts_.find(name.GetText());
    return found == counts_.end() ? 0 : found->second;
}

// --- Lookup-map spaces -----------------------------------------------------------------

bool SymScalarLookupMapNameSpace::ContainsText(const std::wstring& text) const {
    return map_.Contains(text);
}

bool SymFunctionLookupMapNameSpace::ContainsText(const std::wstring& text) const {
    SymFunction function;
    return map_.Lookup(text, function);
}

// --- NameSpaceArray --------------------------------------------------------------------

bool NameSpaceArray::Push(std::unique_ptr<NameSpace> space) {
    // On refusal the space is destroyed with the parameter, so a raw pointer the caller kept to it
    // dangles.
    if (Count() >= capacity_) return false;
    spaces_.push_back(std::move(space));
    return true;
}

void NameSpaceArray::Release(const HBName& name, const NameGenerator* generator) {
    for (auto& space : spaces_) space->Release(name, generator);
}

bool NameSpaceArray::ContainsText(const std::wstring& text) const {
    for (const auto& space : spaces_) {
        if (space->ContainsText(text)) return true;
    }
    return false;
}

void NameSpaceArray::Add(const HBName& name, const NameGenerator* generator) {
    for (auto& space : spaces_) space->Add(name, generator);
}

bool NameSpaceArray::AddReference(const HBName& name, const NameGenerator* generator) {
    bool any = false;
    // The call stands before the ||, so a true from an earlier member does not keep later ones
    // from counting the reference.
    for (auto& space : spaces_) any = space->AddReference(name, generator) || any;
    return any;
}

void NameSpaceArray::ClearFor(const NameGenerator* generator) {
    for (auto& space : spaces_) space->ClearFor(generator);
}

void NameSpaceArray::Clear() {
    for (auto& space : spaces_) space->Clear();
}

}  // namespace qb
