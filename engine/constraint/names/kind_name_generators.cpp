/*
 * Keeps two tables indexed by kind number, one of generators for single names and one for name
 * groups, and answers each request from the slot of its kind. The constructor fills a slot in just
 * one table for each kind, so the null slot in the other is what makes a request of the wrong sort
 * fail. Single names go on from the previous request unless a restart is asked for, while groups
 * are searched from subscript 0 on every call.
 */
#include "engine/constraint/names/kind_name_generators.h"

namespace qb {

KindNameGenerators::KindNameGenerators(NameSpaceArray* spaces) {
    // θ φ ψ ω α β γ
    const std::wstring angles = L"\u03B8\u03C6\u03C8\u03C9\u03B1\u03B2\u03B3";
    single_[0] = std::make_unique<SymbolsThenSubscriptsNameGenerator>(L"abcdefgh", L'a', spaces);
    single_[1] = std::make_unique<SymbolsThenSubscriptsNameGenerator>(angles, angles[0], spaces);
    single_[2] = std::make_unique<SymbolsThenSubscriptsNameGenerator>(L"rstuv", L'r', spaces);
    single_[3] = std::make_unique<SubscriptNameGenerator>(L"m", spaces);
    single_[9] = std::make_unique<SymbolsThenSubscriptsNameGenerator>(L"ts", L't', spaces);
    single_[11] = std::make_unique<SymbolsThenSubscriptsNameGenerator>(L"n", L'n', spaces);
    groups_[4] = std::make_unique<SubscriptNameArrayGenerator>(L"xy", spaces);
    groups_[5] = std::make_unique<SubscriptNameArrayGenerator>(L"uv", spaces);
    groups_[6] = std::make_unique<SubscriptNameArrayGenerator>(L"ABC", spaces);
    groups_[7] = std::make_unique<SubscriptNameArrayGenerator>(L"def", spaces);
    groups_[8] = std::make_unique<SubscriptNameArrayGenerator>(L"abcdef", spaces);
    groups_[10] = std::make_unique<SubscriptNameArrayGenerator>(L"mb", spaces);
}

KindNameGenerators::~KindNameGenerators() = default;

bool KindNameGenerators::NextName(HBName& out, int32_t kind, bool restart) {
    // The check has to come before the cast: -1 as size_t would index far outside the array.
    if (!InRange(kind)) return false;
    NameGenerator* generator = single_[static_cast<size_t>(kind)].get();
    if (generator == nullptr) return false;
    if (restart) generator->Reset();
    out = generator->Next();
    return true;
}

bool KindNameGenerators::NextNameGroup(int32_t kind, std::vector<HBName>& out) {
    if (!InRange(kind)) return false;
    SubscriptNameArrayGenerator* generator = groups_[static_cast<size_t>(kind)].get();
    if (generator == nullptr) return false;
    generator->Reset();
    // Replaces whatever the caller's vector held; nothing is appended.
    out = generator->NextGroup();
    return true;
}

}  // namespace qb
