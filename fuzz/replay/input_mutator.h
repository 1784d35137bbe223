#pragma once

// Random changes of fuzz inputs for the smoke run of the ordinary build: the kinds of
// change libFuzzer makes most (bit flips, inserted and deleted bytes, splices of two
// inputs, words of the target's dictionary), driven by one seeded generator so that a
// run repeats exactly from its seed on every machine.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qb::fuzz {

using Bytes = std::vector<std::uint8_t>;

// The words of a libFuzzer dictionary file: one quoted word per line, optionally after
// "name=", with \\, \" and \xNN escapes; '#' lines are comments. Lines it cannot read
// are skipped; a missing file gives no words.
std::vector<Bytes> ReadDictionary(const std::filesystem::path& path);

class InputMutator {
  public:
    InputMutator(std::uint64_t seed, std::vector<Bytes> dictionary, std::size_t maxSize);

    // A changed copy of one of the inputs (chosen by the generator), with one to four
    // changes; other inputs serve as splice sources.
    Bytes Next(const std::vector<Bytes>& inputs);

  private:
    std::uint64_t Random();
    std::size_t Below(std::size_t bound);
    void MutateOnce(Bytes& data, const std::vector<Bytes>& inputs);
    void FlipBit(Bytes& data);
    void InsertBytes(Bytes& data);
    void DeleteBytes(Bytes& data);
    void Splice(Bytes& data, const Bytes& other);
    void InsertWord(Bytes& data);
    void OverwriteWithWord(Bytes& data);

    // splitmix64: the same sequence from a seed with every compiler and library, which the
    // standard distributions do not promise.
    std::uint64_t state_;
    std::vector<Bytes> dictionary_;
    std::size_t maxSize_;
};

}  // namespace qb::fuzz
