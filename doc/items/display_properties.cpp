/*
 * Resolves a property in three steps: the block's own value, the default block of the kind, then a
 * built-in constant. The default blocks form one array shared by the whole program, which exists
 * only between CreateDefaultDisplayProperties and DestroyDefaultDisplayProperties. A default set
 * outside that span, or for a kind outside 0 to 32, is silently dropped.
 */
#include "doc/items/display_properties.h"

#include <array>
#include <memory>

namespace qb {

namespace {

constexpr int kDisplayKindCount = 33;

using DefaultBlocks = std::array<ktDisplayProperties, kDisplayKindCount>;

std::unique_ptr<DefaultBlocks>& DefaultDisplayBlocks() {
    static std::unique_ptr<DefaultBlocks> blocks;
    return blocks;
}

ktDisplayProperties* MutableDefaultBlock(int kind) {
    auto& blocks = DefaultDisplayBlocks();
    if (!blocks || kind < 0 || kind >= kDisplayKindCount) return nullptr;
    return &(*blocks)[static_cast<std::size_t>(kind)];
}

}  // namespace

bool ktDisplayProperties::GetVisible(int kind) const {
    if (mask_.Test(kVisibleFlag)) return visible_;
    const ktDisplayProperties* defaults = GetDefaultDisplayProperties(kind);
    // A default counts only once its flag is set; new blocks have empty masks and so fall through
    // to the built-in value.
    if (defaults != nullptr && defaults->mask_.Test(kVisibleFlag)) return defaults->visible_;
    return true;
}

void ktDisplayProperties::SetDefaultVisible(bool visible, int kind) {
    if (ktDisplayProperties* block = MutableDefaultBlock(kind)) block->SetVisible(visible);
}

bool ktDisplayProperties::GetPinned(int kind) const {
    if (mask_.Test(kPinnedFlag)) return pinned_;
    const ktDisplayProperties* defaults = GetDefaultDisplayProperties(kind);
    if (defaults != nullptr && defaults->mask_.Test(kPinnedFlag)) return defaults->pinned_;
    return false;
}

void ktDisplayProperties::SetDefaultPinned(bool pinned, int kind) {
    if (ktDisplayProperties* block = MutableDefaultBlock(kind)) block->SetPinned(pinned);
}

void CreateDefaultDisplayProperties() {
    auto& blocks = DefaultDisplayBlocks();
    if (!blocks) blocks = std::make_unique<DefaultBlocks>();
}

// Frees the blocks, so a pointer obtained earlier from GetDefaultDisplayProperties must not be
// used afterwards.
void DestroyDefaultDisplayProperties() { DefaultDisplayBlocks().reset(); }

bool HasDefaultDisplayProperties() { return DefaultDisplayBlocks() != nullptr; }

const ktDisplayProperties* GetDefaultDisplayProperties(int kind) { return MutableDefaultBlock(kind); }

}  // namespace qb
