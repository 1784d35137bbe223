#pragma once

// ktResultManager: the document's keeper of output names (ktResultGenerator's
// Manager). Names come from the engine's symbol generator, whose counted name
// space lets results share nothing by accident: a name is handed out, reserved or
// given back through it. The manager also turns the application-wide result-size
// level into the largest value size shown on the canvas. GUI thread only.
//
// The document attaches its engine's generator and name table when it has an
// engine, and tells the manager its size level; without a generator every name is
// empty and nothing can be reserved, without a level every size fits.

#include <functional>

#include "doc/model/results/result_generator.h"

namespace qb {

class NameGenerator;

class ktResultManager final : public ktResultGenerator::Manager {
public:
    // Answers whether the engine already uses a name (its objects, variables and
    // functions).
    using NameKnown = std::function<bool(const HBName&)>;
    // The application-wide result-size level, 0 to 6.
    using SizeLevel = std::function<int()>;

    explicit ktResultManager(SizeLevel sizeLevel = nullptr) : sizeLevel_(std::move(sizeLevel)) {}

    // The engine's symbol generator (not owned) and name table; null detaches.
    void AttachEngine(NameGenerator* generator, NameKnown nameKnown);

    HBName GetUniqueName(const HBName& requested, bool keep) override;
    bool ReserveName(const HBName& name) override;
    void ReleaseName(const HBName& name) override;
    int GetMaxDiagramWeight() const override;

    // 0, 16, 32, 64, 128, 256 for the levels 0 to 5 and no limit for 6; a level
    // below 0 counts as 0, above 6 as 6.
    static int MaxDiagramWeightForLevel(int level);

private:
    // Free for a new result: neither the generator's spaces nor the engine hold it.
    bool IsFree(const HBName& name) const;

    SizeLevel sizeLevel_;
    NameGenerator* generator_ = nullptr;
    NameKnown nameKnown_;
};

}  // namespace qb
