#pragma once

// ktSymbolTable: the characters that the symbol commands type into whatever is being
// edited: the Greek letters, small and capital, and eight signs. Command ids are the
// registry ids of the command names ("SYMBOL_LC_ALPHA"), the ids the menus carry.

#include <cstdint>
#include <unordered_map>

namespace qb {

class ktSymbolTable {
public:
    ktSymbolTable() = default;

    // Fills the table on the first call; 0 for an id that is no symbol command.
    std::uint16_t GetCharacter(int commandId);
    // The entry of the id, made with 0 when missing.
    std::uint16_t& operator[](int commandId) { return characters_[commandId]; }
    bool IsFilled() const { return filled_; }
    std::size_t Size() const { return characters_.size(); }

    // The table the draw view's symbol commands use.
    static ktSymbolTable& Program();

private:
    void Fill();

    std::unordered_map<int, std::uint16_t> characters_;
    bool filled_ = false;
};

}  // namespace qb
