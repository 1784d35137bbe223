/*
 * Translates single Greek letters to and from the names that four algebra systems use. One table
 * holds a row per letter and a column per system; BuildMaps turns a column into a pair of maps,
 * and each converter class returns the pair of its system to the lookups in the base class. The
 * two directions are not exact inverses: a name shared by two ordinary rows belongs to the later
 * one, and a character-only row can be written but its name does not read back as that character.
 */
#include "engine/expr/printers/algebra_system_unicode_converter.h"

#include <cstddef>

namespace qb {

namespace {

// One Greek letter and its spelling per system, in the order the maps are filled.
struct GreekRow {
    wchar_t code;
    const wchar_t* maple;
    const wchar_t* mupad;
    const wchar_t* derive;
    const wchar_t* maxima;
    // U+03A2 and the final sigma U+03C2 are added to the character-to-name map only,
    // after it has been built as the inverse of the name-to-character map.
    bool characterOnly;
};

// Row order matters wherever two rows share a name in one column. Names are case-sensitive:
// Maple's circle constant is Pi, so U+03C0 takes that spelling and U+03A0 the lower-case one,
// which keeps the two apart in that column.
constexpr GreekRow kGreek[] = {
    {0x0391, L"Alpha", L"Alpha", L"Alpha", L"%Alpha", false},
    {0x0392, L"Beta", L"Beta", L"Beta", L"%Beta", false},
    {0x0393, L"Gamma", L"`&Gamma;`", L"Gamma", L"%Gamma", false},
    {0x0394, L"Delta", L"`&Delta;`", L"Delta", L"%Delta", false},
    {0x0395, L"Epsilon", L"Epsilon", L"Epsilon", L"%Epsilon", false},
    {0x0396, L"Zeta", L"Zeta", L"Zeta", L"%Zeta", false},
    {0x0397, L"Eta", L"Eta", L"Eta", L"%Eta", false},
    {0x0398, L"Theta", L"`&Theta;`", L"Theta", L"%Theta", false},
    {0x0399, L"Iota", L"Iota", L"Iota", L"%Iota", false},
    {0x039A, L"Kappa", L"Kappa", L"Kappa", L"%Kappa", false},
    {0x039B, L"Lambda", L"`&Lambda;`", L"Lambda", L"%Lambda", false},
    {0x039C, L"Mu", L"Mu", L"Mu", L"%Mu", false},
    {0x039D, L"Nu", L"Nu", L"Nu", L"%Nu", false},
    {0x039E, L"Xi", L"`&Xi;`", L"Xi", L"%Xi", false},
    {0x039F, L"Omicron", L"Omicron", L"Omicron", L"%Omicron", false},
    // Derive spells both pi letters "Pi"; the later entry (U+03C0) keeps the name,
    // so capital Pi stays itself there.
    {0x03A0, L"pi", L"`&Pi;`", L"Pi", L"%Pi", false},
    {0x03A1, L"Rho", L"Rho", L"Rho", L"%Rho", false},
    {0x03A3, L"Sigma", L"`&Sigma;`", L"Sigma", L"%Sigma", false},
    {0x03A4, L"Tau", L"Tau", L"Tau", L"%Tau", false},
    {0x03A5, L"Upsilon", L"`&Upsilon;`", L"Upsilon", L"%Upsilon", false},
    {0x03A6, L"Phi", L"`&Phi;`", L"Phi", L"%Phi", false},
    {0x03A7, L"CHI", L"Chi", L"Chi", L"%Chi", false},
    {0x03A8, L"Psi", L"`&Psi;`", L"Psi", L"%Psi", false},
    {0x03A9, L"Omega", L"`&Omega;`", L"Omega", L"%Omega", false},
    {0x03B1, L"alpha", L"`&alpha;`", L"alpha", L"%alpha", false},
    {0x03B2, L"beta", L"`&beta;`", L"beta", L"%beta", false},
    {0x03B3, L"gamma", L"`&gamma;`", L"gamma", L"%gamma", false},
    {0x03B4, L"delta", L"`&delta;`", L"delta", L"%delta", false},
    {0x03B5, L"epsilon", L"`&epsiv;`", L"epsilon", L"%epsilon", false},
    {0x03B6, L"zeta", L"`&zeta;`", L"zeta", L"%zeta", false},
    {0x03B7, L"eta", L"`&eta;`", L"eta", L"%eta", false},
    {0x03B8, L"theta", L"`&theta;`", L"theta", L"%theta", false},
    {0x03B9, L"iota", L"`&iota;`", L"iota", L"%iota", false},
    {0x03BA, L"kappa", L"`&kappa;`", L"kappa", L"%kappa", false},
    {0x03BB, L"lambda", L"`&lambda;`", L"lambda", L"%lambda", false},
    {0x03BC, L"mu", L"`&mu;`", L"mu", L"%mu", false},
    {0x03BD, L"nu", L"`&nu;`", L"nu", L"%nu", false},
    {0x03BE, L"xi", L"`&xi;`", L"xi", L"%xi", false},
    {0x03BF, L"omicron", L"`&omicron;`", L"omicron", L"%omicron", false},
    {0x03C0, L"Pi", L"`&pi;`", L"Pi", L"%pi", false},
    {0x03C1, L"rho", L"`&rho;`", L"rho", L"%rho", false},
    {0x03C3, L"sigma", L"`&sigma;`", L"sigma", L"%sigma", false},
    {0x03C4, L"tau", L"`&tau;`", L"tau", L"%tau", false},
    {0x03C5, L"upsilon", L"`&upsilon;`", L"upsilon", L"%upsilon", false},
    {0x03C6, L"phi", L"`&phi;`", L"phi", L"%phi", false},
    {0x03C7, L"chi", L"`&chi;`", L"chi", L"%chi", false},
    {0x03C8, L"psi", L"`&psi;`", L"psi", L"%psi", false},
    {0x03C9, L"omega", L"`&omega;`", L"omega", L"%omega", false},
    {0x03A2, L"Sigma", L"`&Sigma;`", L"Sigma", L"%Sigma", true},
    {0x03C2, L"sigma", L"`&sigmav;`", L"sigma", L"%sigma", true},
};

using Column = const wchar_t* GreekRow::*;

// Both directions for one system, kept together because the second is derived from the first.
struct ConverterMaps {
    AlgebraSystemUnicodeConverter::NameMap names;
    AlgebraSystemUnicodeConverter::CharacterMap characters;
};

// The argument is a pointer to the GreekRow member to read, so one function serves each column.
// The three passes must keep their order: names from the ordinary rows, characters by inverting
// the names, then the character-only rows.
ConverterMaps BuildMaps(Column column) {
    ConverterMaps maps;
    for (const GreekRow& row : kGreek) {
        // Assignment through operator[] overwrites, so Derive's Pi is first U+03A0 and ends as
        // U+03C0; insert or emplace would keep the first.
        if (!row.characterOnly) maps.names[row.*column] = row.code;  // later insertion wins
    }
    // Inverting the finished map, instead of reading the rows again, leaves out a letter that lost
    // its name. Derive's U+03A0 therefore has no entry, and Convert returns it unchanged.
    for (const auto& [name, code] : maps.names) maps.characters[code] = name;
    for (const GreekRow& row : kGreek) {
        // Only the character map is touched here. In the Maple column U+03C3 and U+03C2 are both
        // written sigma, while sigma still reads back as U+03C3.
        if (row.characterOnly) maps.characters[row.code] = row.*column;
    }
    return maps;
}

// Function-local statics: built once, on first use, safely from any thread.
const ConverterMaps& MapleMaps() {
    // The maps are const after construction, so later lookups from several threads only read them.
    static const ConverterMaps maps = BuildMaps(&GreekRow::maple);
    return maps;
}
const ConverterMaps& MupadMaps() {
    static const ConverterMaps maps = BuildMaps(&GreekRow::mupad);
    return maps;
}
const ConverterMaps& DeriveMaps() {
    static const ConverterMaps maps = BuildMaps(&GreekRow::derive);
    return maps;
}
const ConverterMaps& MaximaMaps() {
    static const ConverterMaps maps = BuildMaps(&GreekRow::maxima);
    return maps;
}

}  // namespace

std::wstring AlgebraSystemUnicodeConverter::Convert(wchar_t c) const {
    const CharacterMap& characters = CharacterToName();
    const auto it = characters.find(c);
    // A miss gives a one-character string, so a caller can pass letters, digits or signs alike
    // without testing first.
    return it != characters.end() ? it->second : std::wstring(1, c);
}

wchar_t AlgebraSystemUnicodeConverter::CharacterOf(const std::wstring& name) const {
    const NameMap& names = NameToCharacter();
    const auto it = names.find(name);
    // The match is exact, backquotes included: the MuPAD map knows `&alpha;` but not alpha. Zero
    // can mark a miss because no row has that code.
    return it != names.end() ? it->second : wchar_t{0};
}

// The overrides of one converter must return maps from the same pair; mixing systems would make
// names written by Convert unknown to CharacterOf.
const AlgebraSystemUnicodeConverter::NameMap& MapleUnicodeConverter::NameToCharacter() const {
    return MapleMaps().names;
}
const AlgebraSystemUnicodeConverter::CharacterMap& MapleUnicodeConverter::CharacterToName()
    const {
    return MapleMaps().characters;
}

const AlgebraSystemUnicodeConverter::NameMap& MupadUnicodeConverter::NameToCharacter() const {
    return MupadMaps().names;
}
const AlgebraSystemUnicodeConverter::CharacterMap& MupadUnicodeConverter::CharacterToName()
    const {
    return MupadMaps().characters;
}

const AlgebraSystemUnicodeConverter::NameMap& DeriveUnicodeConverter::NameToCharacter() const {
    return DeriveMaps().names;
}
const AlgebraSystemUnicodeConverter::CharacterMap& DeriveUnicodeConverter::CharacterToName()
    const {
    return DeriveMaps().characters;
}

const AlgebraSystemUnicodeConverter::NameMap& MaximaUnicodeConverter::NameToCharacter() const {
    return MaximaMaps().names;
}
const AlgebraSystemUnicodeConverter::CharacterMap& MaximaUnicodeConverter::CharacterToName()
    const {
    return MaximaMaps().characters;
}

}  // namespace qb
