#include "ui/widgets/symbol_table.h"

#include <string>

#include <wx/xrc/xmlres.h>

namespace qb {

namespace {

// The registry id of a command name, made on first use (the menus and buttons carry it).
int SymbolCommandId(const char* name) { return wxXmlResource::GetXRCID(name, wxID_NONE); }

// The letter names in the order of the Greek alphabet's code points, from alpha (small
// U+03B1, capital U+0391) on; an empty name marks the code point of the final sigma,
// which has no command of its own.
constexpr const char* kGreekLetterNamesByCodePoint[] = {
    "ALPHA", "BETA", "GAMMA", "DELTA", "EPSILON", "ZETA", "ETA", "THETA", "IOTA", "KAPPA", "LAMDA", "MU",
    "NU", "XI", "OMICRON", "PI", "RHO", "", "SIGMA", "TAU", "UPSILON", "PHI", "CHI", "PSI", "OMEGA",
};

struct SignEntry {
    const char* command;
    std::uint16_t character;
};

constexpr SignEntry kSignEntries[] = {
    {"SYMBOL_APPROX_EQUAL", 0x2248}, {"SYMBOL_DEGREES", 0x00B0},   {"SYMBOL_GT", 0x003E},
    {"SYMBOL_GT_EQUAL", 0x2265},     {"SYMBOL_LT", 0x003C},        {"SYMBOL_LT_EQUAL", 0x2264},
    {"SYMBOL_NOT_EQUAL", 0x2260},    {"SYMBOL_PLUS_MINUS", 0x00B1},
};

}  // namespace

std::uint16_t ktSymbolTable::GetCharacter(int commandId) {
    if (!filled_) {
        Fill();
        filled_ = true;
    }
    const auto found = characters_.find(commandId);
    return found == characters_.end() ? 0 : found->second;
}

void ktSymbolTable::Fill() {
    constexpr std::uint16_t kSmallAlpha = 0x03B1;
    constexpr std::uint16_t kCapitalAlpha = 0x0391;
    const int count = static_cast<int>(sizeof(kGreekLetterNamesByCodePoint) / sizeof(kGreekLetterNamesByCodePoint[0]));
    for (const auto& [prefix, first] : {std::pair{"SYMBOL_LC_", kSmallAlpha}, std::pair{"SYMBOL_UC_", kCapitalAlpha}}) {
        for (int i = 0; i < count; ++i) {
            const std::string name = kGreekLetterNamesByCodePoint[i];
            if (name.empty()) continue;
            characters_[SymbolCommandId((prefix + name).c_str())] = static_cast<std::uint16_t>(first + i);
        }
    }
    for (const SignEntry& sign : kSignEntries) characters_[SymbolCommandId(sign.command)] = sign.character;
}

ktSymbolTable& ktSymbolTable::Program() {
    static ktSymbolTable table;
    return table;
}

}  // namespace qb
