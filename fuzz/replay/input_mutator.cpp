// Seeded changes of fuzz inputs: see input_mutator.h.

#include "fuzz/replay/input_mutator.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <string_view>

namespace qb::fuzz {

namespace {

// Turns dictionary text into byte words and derives changed copies of inputs from them.
// ReadDictionary supplies the words the mutator is built with; Next copies one input, sends it
// through MutateOnce a few times and cuts the result to the size cap. Every random choice comes
// from the one state_, so adding, removing or reordering a draw changes what a seed yields.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The word between the first and the last quote of the line, escapes resolved.
std::optional<Bytes> DictionaryWord(std::string_view line) {
    const std::size_t open = line.find('"');
    const std::size_t close = line.rfind('"');
    // A line with a single quote finds it from both ends, so close equals open and the line is
    // refused.
    if (open == std::string_view::npos || close <= open) return std::nullopt;
    const std::string_view quoted = line.substr(open + 1, close - open - 1);
    Bytes word;
    for (std::size_t i = 0; i < quoted.size(); ++i) {
        if (quoted[i] != '\\') {
            word.push_back(static_cast<std::uint8_t>(quoted[i]));
            continue;
        }
        // A backslash with nothing after it inside the quotes makes the whole word unreadable.
        if (++i == quoted.size()) return std::nullopt;
        if (quoted[i] == 'x') {
            const int high = i + 1 < quoted.size() ? HexValue(quoted[i + 1]) : -1;
            const int low = i + 2 < quoted.size() ? HexValue(quoted[i + 2]) : -1;
            if (high < 0 || low < 0) return std::nullopt;
            word.push_back(static_cast<std::uint8_t>(high * 16 + low));
            // Steps onto the second digit; the loop's own increment then leaves the escape. For
            // \x4A the byte is 4 * 16 + 10 = 74.
            i += 2;
        } else {
            word.push_back(static_cast<std::uint8_t>(quoted[i]));
        }
    }
    if (word.empty()) return std::nullopt;
    return word;
}

}  // namespace

std::vector<Bytes> ReadDictionary(const std::filesystem::path& path) {
    std::vector<Bytes> words;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        if (std::optional<Bytes> word = DictionaryWord(line)) words.push_back(std::move(*word));
    }
    return words;
}

InputMutator::InputMutator(std::uint64_t seed, std::vector<Bytes> dictionary, std::size_t maxSize)
    : state_(seed), dictionary_(std::move(dictionary)), maxSize_(std::max<std::size_t>(maxSize, 1)) {}

std::uint64_t InputMutator::Random() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A zero bound gives 0 without a draw. That 0 is no valid index into an empty list, so callers
// check for emptiness first.
std::size_t InputMutator::Below(std::size_t bound) {
    return bound == 0 ? 0 : static_cast<std::size_t>(Random() % bound);
}

Bytes InputMutator::Next(const std::vector<Bytes>& inputs) {
    Bytes data = inputs.empty() ? Bytes() : inputs[Below(inputs.size())];
    const std::size_t changes = 1 + Below(4);
    for (std::size_t i = 0; i < changes; ++i) MutateOnce(data, inputs);
    // The cap is applied only after the last change, so data may exceed it between changes.
    if (data.size() > maxSize_) data.resize(maxSize_);
    return data;
}

void InputMutator::MutateOnce(Bytes& data, const std::vector<Bytes>& inputs) {
    // Without a dictionary only cases 0 to 3 can be drawn, which keeps the two word changes from
    // indexing an empty dictionary_.
    switch (Below(dictionary_.empty() ? 4 : 6)) {
        case 0: FlipBit(data); break;
        case 1: InsertBytes(data); break;
        case 2: DeleteBytes(data); break;
        case 3: Splice(data, inputs.empty() ? Bytes() : inputs[Below(inputs.size())]); break;
        case 4: InsertWord(data); break;
        default: OverwriteWithWord(data); break;
    }
}

void InputMutator::FlipBit(Bytes& data) {
    if (data.empty()) {
        InsertBytes(data);
        return;
    }
    // The right side of a compound assignment is evaluated first since C++17, so the bit is drawn
    // before the position.
    data[Below(data.size())] ^= static_cast<std::uint8_t>(1u << Below(8));
}

// One to eight bytes: random ones, or one byte repeated (runs find length fields).
void InputMutator::InsertBytes(Bytes& data) {
    const std::size_t at = Below(data.size() + 1);
    const std::size_t count = 1 + Below(8);
    const bool repeat = Below(2) == 0;
    const auto first = static_cast<std::uint8_t>(Random());
    Bytes inserted(count, first);
    if (!repeat)
        for (std::uint8_t& byte : inserted) byte = static_cast<std::uint8_t>(Random());
    data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), inserted.begin(), inserted.end());
}

void InputMutator::DeleteBytes(Bytes& data) {
    if (data.empty()) return;
    const std::size_t at = Below(data.size());
    // The count stays within the bytes left: at 8 of 10 bytes the bound is min(2, 16), so one or
    // two go.
    const std::size_t count = 1 + Below(std::min<std::size_t>(data.size() - at, 16));
    data.erase(data.begin() + static_cast<std::ptrdiff_t>(at),
               data.begin() + static_cast<std::ptrdiff_t>(at + count));
}

// The data's start up to a cut, then the other input from a cut of its own.
void InputMutator::Splice(Bytes& data, const Bytes& other) {
    // The + 1 lets a cut fall at the very end: all of data may be kept, or nothing taken from
    // other.
    const std::size_t keep = Below(data.size() + 1);
    const std::size_t from = Below(other.size() + 1);
    data.resize(keep);
    data.insert(data.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
}

void InputMutator::InsertWord(Bytes& data) {
    const Bytes& word = dictionary_[Below(dictionary_.size())];
    const std::size_t at = Below(data.size() + 1);
    data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), word.begin(), word.end());
}

void InputMutator::OverwriteWithWord(Bytes& data) {
    const Bytes& word = dictionary_[Below(dictionary_.size())];
    const std::size_t at = Below(data.size() + 1);
    // A word may run past the end: at 4 in 5 bytes, a 3-byte word grows data to 7.
    if (data.size() < at + word.size()) data.resize(at + word.size());
    std::copy(word.begin(), word.end(), data.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace qb::fuzz
