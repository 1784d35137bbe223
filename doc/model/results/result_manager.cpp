#include "doc/model/results/result_manager.h"

#include <algorithm>
#include <array>
#include <climits>

#include "engine/constraint/names/name_generator.h"

namespace qb {

void ktResultManager::AttachEngine(NameGenerator* generator, NameKnown nameKnown) {
    generator_ = generator;
    nameKnown_ = generator != nullptr ? std::move(nameKnown) : NameKnown();
}

bool ktResultManager::IsFree(const HBName& name) const {
    if (generator_->IsHeld(name)) return false;
    return !(nameKnown_ && nameKnown_(name));
}

HBName ktResultManager::GetUniqueName(const HBName& requested, bool keep) {
    if (generator_ == nullptr) return HBName();
    if (requested.GetText().empty()) return generator_->Next();
    if (keep && IsFree(requested)) {
        generator_->Reserve(requested);
        return requested;
    }
    // The generator keeps a free request as it is; a name the engine already uses
    // (which the generator's spaces may not know) gets a fresh one.
    if (IsFree(requested)) return generator_->NextFrom(requested);
    return generator_->Next();
}

bool ktResultManager::ReserveName(const HBName& name) {
    if (generator_ == nullptr || !IsFree(name)) return false;
    generator_->Reserve(name);
    return true;
}

void ktResultManager::ReleaseName(const HBName& name) {
    if (generator_ != nullptr) generator_->Release(name);
}

int ktResultManager::GetMaxDiagramWeight() const {
    if (!sizeLevel_) return INT_MAX;
    return MaxDiagramWeightForLevel(sizeLevel_());
}

int ktResultManager::MaxDiagramWeightForLevel(int level) {
    static constexpr std::array<int, 7> kWeights{0, 16, 32, 64, 128, 256, INT_MAX};
    return kWeights[static_cast<std::size_t>(std::clamp(level, 0, 6))];
}

}  // namespace qb
