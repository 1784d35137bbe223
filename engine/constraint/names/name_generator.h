#pragma once

// Name generators: fresh names for the things of a figure (points A, B, ..., lines L0,
// L1, ..., distances a, b, ..., angles θ, φ, ..., the variables of symbolic results).
//
// A generator produces candidates in a fixed sequence (Generate) and hands out the
// first one that no space of its name-space array holds (Next), recording it there.
// Names given back (Release) are forgotten by the spaces; most generators also rewind
// their sequence when the last name they handed out comes back, so that the next
// request reuses it.
//
//   SimpleNameGenerator                 base + 0, 1, 2 ...          (v0, L0, C0 ...)
//   SubscriptNameGenerator              base with subscript 0, 1 ... (m₀, m₁ ...)
//   AlphabetNameGenerator               A ... Z, AA ... YZ, AAA ...
//   SymbolsThenSubscriptsNameGenerator  a ... h, then a₀, a₁ ...
//   GeometryNameGenerator               the eight series of geometric object names
//   SubscriptNameArrayGenerator         groups (x₀, y₀), (x₁, y₁) ... (not a generator)

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/expr/hb_name.h"

namespace qb {

class NameSpaceArray;
class SimpleNameSpace;

class NameGenerator {
  public:
    // The spaces may be null (then names are never checked nor recorded); not owned.
    explicit NameGenerator(NameSpaceArray* spaces) : spaces_(spaces) {}
    NameGenerator(const NameGenerator&) = delete;
    NameGenerator& operator=(const NameGenerator&) = delete;
    virtual ~NameGenerator() = default;

    // The next candidate that no space holds, recorded for this generator.
    virtual HBName Next();
    // The next candidate of the sequence, advancing it.
    virtual HBName Generate() = 0;
    // Generate without any check.
    virtual HBName GenerateOnly();
    // Records the name for this generator.
    virtual void Reserve(const HBName& name);
    // One more holder of the name; false without spaces.
    virtual bool AddReference(const HBName& name);
    // Gives the name back to the spaces (derived generators also rewind).
    virtual void Release(const HBName& name);
    // Restarts the sequence. Base: nothing.
    virtual void Reset();

    // The proposal when it is free (or there are no spaces), else the next free
    // candidate; the answer is recorded for this generator.
    HBName NextFrom(const HBName& proposed);

    NameSpaceArray* Spaces() const { return spaces_; }
    // Whether a space holds the name (false without spaces).
    bool IsHeld(const HBName& name) const;

  private:
    NameSpaceArray* spaces_;
};

// base0, base1, ...
class SimpleNameGenerator : public NameGenerator {
  public:
    SimpleNameGenerator(std::wstring base, NameSpaceArray* spaces)
        : NameGenerator(spaces), base_(std::move(base)) {}

    HBName Generate() override;
    // Rewinds when the name is base followed by counter - 1.
    void Release(const HBName& name) override;
    void Reset() override { counter_ = 0; }

    int32_t Counter() const { return counter_; }

  protected:
    const std::wstring& Base() const { return base_; }
    // Steps back by one when the released number is the last one handed out.
    void RewindFor(int32_t released);
    int32_t TakeCounter() { return counter_++; }

  private:
    std::wstring base_;
    int32_t counter_ = 0;
};

// base with the subscript 0, 1, ...
class SubscriptNameGenerator final : public SimpleNameGenerator {
  public:
    using SimpleNameGenerator::SimpleNameGenerator;

    HBName Generate() override;
    // Rewinds when the name's subscript is counter - 1 (the base is not compared).
    void Release(const HBName& name) override;
};

// The letters of the counter: A ... Z, AA ... YZ, AAA ... for 'A' and 26 letters.
class AlphabetNameGenerator final : public NameGenerator {
  public:
    AlphabetNameGenerator(wchar_t first, int32_t size, NameSpaceArray* spaces)
        : NameGenerator(spaces), first_(first), size_(size) {}

    HBName Generate() override;
    // When the name is the last one handed out, steps back over it and over every
    // earlier name that is free again.
    void Release(const HBName& name) override;
    void Reset() override { counter_ = 0; }

    // The letters of a counter value. Two-letter texts starting with the last letter
    // never occur (the sequence goes from YZ to AAA).
    std::wstring Letters(int32_t n) const;

  private:
    wchar_t first_;
    int32_t size_;
    int32_t counter_ = 0;
};

// Each symbol alone, then the base character with subscripts 0, 1, ...
class SymbolsThenSubscriptsNameGenerator final : public NameGenerator {
  public:
    SymbolsThenSubscriptsNameGenerator(std::wstring symbols, wchar_t base, NameSpaceArray* spaces)
        : NameGenerator(spaces), symbols_(std::move(symbols)), base_(base) {}

    HBName Generate() override;
    void Reset() override { counter_ = 0; }

  private:
    std::wstring symbols_;
    wchar_t base_;
    int32_t counter_ = 0;
};

// Names of geometric objects by series: 0 default (v0 ...), 1 vectors (r ... w, rr
// ...), 2 points (A ... Z, AA ...), 3 lines (L0 ...), 4 circles (C0 ...), 5 conics
// (u0 ...), 6 and 7 (x0 ..., y0 ...). Each series has its own simple space in the
// geometry spaces, so a name given to an object of one series is skipped by all.
class GeometryNameGenerator final : public NameGenerator {
  public:
    static constexpr int32_t kSeriesCount = 8;

    // Pushes one space per series into the geometry spaces (which must have room).
    explicit GeometryNameGenerator(NameSpaceArray& spaces);

    // The next free name of series 0.
    HBName Next() override;
    HBName Generate() override;
    // Given back in series 0 to 5, each rewinding its sequence.
    void Release(const HBName& name) override;
    // Series 0 to 5 start over.
    void Reset() override;

    // The next free name of the series 1 to 7; any other value means series 0.
    HBName NextName(int32_t series);
    // Records a name chosen elsewhere (a name read from a file) in the space of the
    // series (1 to 7; any other value means series 0), so that no series hands it out
    // while it is in use. Release gives it back like a generated name.
    void ReserveIn(int32_t series, const HBName& name);
    // ReserveIn of a name's text already hashed (FlatTextTable::Hash), and the read ahead
    // of where it will go, for a file's names entered one after another.
    void ReserveTextIn(int32_t series, std::wstring_view text, std::size_t hash);
    void PrefetchIn(int32_t series, std::size_t hash) const noexcept;
    // Whether any series holds the name.
    bool Holds(const HBName& name) const;
    // Room in the space of the series (as for ReserveIn) for that many names more.
    void ReserveRoom(int32_t series, std::size_t count);

  private:
    static std::size_t SeriesIndex(int32_t series) noexcept;
    NameGenerator& Series(int32_t series) const;

    std::array<std::unique_ptr<NameGenerator>, kSeriesCount> series_;
    // Each series' own space, owned by the geometry spaces.
    std::array<SimpleNameSpace*, kSeriesCount> seriesSpaces_{};
};

// Groups of names with one subscript: (x₀, y₀), (x₁, y₁) ... for the letters "xy".
class SubscriptNameArrayGenerator {
  public:
    SubscriptNameArrayGenerator(const std::wstring& letters, NameSpaceArray* spaces);
    SubscriptNameArrayGenerator(const SubscriptNameArrayGenerator&) = delete;
    SubscriptNameArrayGenerator& operator=(const SubscriptNameArrayGenerator&) = delete;
    virtual ~SubscriptNameArrayGenerator() = default;

    virtual void Reset() { group_ = 0; }
    // Every letter with the group counter as subscript, the counter moving on until no
    // name of the group is held. The names are not recorded.
    std::vector<HBName> NextGroup();

  private:
    std::wstring letters_;
    std::vector<std::unique_ptr<SubscriptNameGenerator>> generators_;
    NameSpaceArray* spaces_;
    int32_t group_ = 0;
};

}  // namespace qb
