#pragma once

// Spellings of single Greek letters in the algebra systems the engine exports to.
// Each converter has a name-to-character and a character-to-name map, shared by all
// instances of its class and built once, on first use, by thread-safe static
// initialisation.

#include <map>
#include <string>

namespace qb {

class AlgebraSystemUnicodeConverter {
public:
    using NameMap = std::map<std::wstring, wchar_t>;
    using CharacterMap = std::map<wchar_t, std::wstring>;

    virtual ~AlgebraSystemUnicodeConverter() = default;

    // The system's name of the character, or the character itself when it has none.
    std::wstring Convert(wchar_t c) const;

    // The character a system name stands for, or 0 when the name is not one of the
    // converter's names.
    wchar_t CharacterOf(const std::wstring& name) const;

    virtual const NameMap& NameToCharacter() const = 0;
    virtual const CharacterMap& CharacterToName() const = 0;
};

class MapleUnicodeConverter final : public AlgebraSystemUnicodeConverter {
public:
    const NameMap& NameToCharacter() const override;
    const CharacterMap& CharacterToName() const override;
};

class MupadUnicodeConverter final : public AlgebraSystemUnicodeConverter {
public:
    const NameMap& NameToCharacter() const override;
    const CharacterMap& CharacterToName() const override;
};

class DeriveUnicodeConverter final : public AlgebraSystemUnicodeConverter {
public:
    const NameMap& NameToCharacter() const override;
    const CharacterMap& CharacterToName() const override;
};

class MaximaUnicodeConverter final : public AlgebraSystemUnicodeConverter {
public:
    const NameMap& NameToCharacter() const override;
    const CharacterMap& CharacterToName() const override;
};

}  // namespace qb
