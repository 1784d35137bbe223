#pragma once

// ktResultManager: the document's keeper of output names (ktResultGenerator's
// Manager). Output names live in the constraint engine's name table beside the
// names of objects, variables and functions, so a result never takes a name the
// figure uses: names are handed out, reserved and given back through the engine's
// result-name operations. The manager also turns the result-size level into the
// largest value size shown on the canvas. GUI thread only.
//
// The manager reaches the engine and the level through the callbacks its owner
// (the document) gives it: without an engine every name is empty and nothing can
// be reserved, without a level every size fits.

#include <functional>

#include "doc/model/results/result_generator.h"

namespace qb {

class constraint_engine;

class ktResultManager final : public ktResultGenerator::Manager {
public:
    // The engine whose name table holds the names; null while there is none.
    using EngineSource = std::function<constraint_engine*()>;
    // The result-size level, 0 to 6.
    using SizeLevel = std::function<int()>;

    explicit ktResultManager(EngineSource engine = nullptr, SizeLevel sizeLevel = nullptr)
        : engine_(std::move(engine)), sizeLevel_(std::move(sizeLevel)) {}

    // A name handed out here is reserved at once: generators made one after another
    // must never receive the same fresh name (the generator releases it when it dies).
    // Forgets the engine and the level (the owner is going): names are then empty and
    // every size fits.
    void Detach() {
        engine_ = nullptr;
        sizeLevel_ = nullptr;
    }

    HBName GetUniqueName(const HBName& requested, bool keep) override;
    bool ReserveName(const HBName& name) override;
    void ReleaseName(const HBName& name) override;
    int GetMaxDiagramWeight() const override;

    // 0, 16, 32, 64, 128, 256 for the levels 0 to 5 and no limit for 6; a level
    // below 0 counts as 0, above 6 as 6.
    static int MaxDiagramWeightForLevel(int level);

private:
    constraint_engine* Engine() const { return engine_ ? engine_() : nullptr; }

    EngineSource engine_;
    SizeLevel sizeLevel_;
};

}  // namespace qb
