/*
 * Turns name requests into operations on the constraint engine's name table; the engine is fetched
 * through the owner's callback at each request and not kept here between calls.
 */
#include "doc/model/results/result_manager.h"

#include <algorithm>
#include <array>
#include <climits>

#include "engine/constraint/constraint_engine.h"

namespace qb {

HBName ktResultManager::GetUniqueName(const HBName& requested, bool keep) {
    constraint_engine* engine = Engine();
    if (engine == nullptr) return HBName();
    HBName name;
    if (requested.GetText().empty()) {
        name = engine->FreshResultName();
    } else if (keep && engine->AcceptsResultName(requested)) {
        name = requested;
    } else {
        name = engine->UniqueResultName(requested);
    }
    engine->ReserveResultName(name);
    return name;
}

bool ktResultManager::ReserveName(const HBName& name) {
    constraint_engine* engine = Engine();
    return engine != nullptr && engine->ReserveResultName(name);
}

void ktResultManager::ReleaseName(const HBName& name) {
    if (constraint_engine* engine = Engine()) engine->ReleaseResultName(name);
}

int ktResultManager::GetMaxDiagramWeight() const {
    // The callback is tested first because calling an empty std::function throws.
    if (!sizeLevel_) return INT_MAX;
    return MaxDiagramWeightForLevel(sizeLevel_());
}

int ktResultManager::MaxDiagramWeightForLevel(int level) {
    static constexpr std::array<int, 7> kWeights{0, 16, 32, 64, 128, 256, INT_MAX};
    // Clamping comes before the cast: level -1 becomes index 0, whereas casting first would turn
    // it into a huge unsigned index.
    return kWeights[static_cast<std::size_t>(std::clamp(level, 0, 6))];
}

}  // namespace qb
