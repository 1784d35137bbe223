#include "doc/items/angle_mode.h"

#include <wx/intl.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"

namespace qb {

wxString AngleModeName(int mode) {
    switch (mode) {
        case kRadiansAngleMode:
            return wxGetTranslation(L"Radians");
        case kDegreesAngleMode:
            return wxGetTranslation(L"Degrees");
        default:
            return wxGetTranslation(L"Unknown Angle Mode");
    }
}

std::wstring AngleModeUnit(int mode) { return mode == kDegreesAngleMode ? std::wstring(1, L'\u00B0') : std::wstring(); }

int GetAngleMode() {
    // A block that sets nothing itself resolves every property from the kind's defaults.
    static const ktDisplayProperties unsetBlock;
    return unsetBlock.GetAngleMode(kMathDisplayKind);
}

void SetAngleModeDefault(int mode) {
    // Without the per-kind defaults the mode would have nowhere to live.
    CreateDefaultDisplayProperties();
    ktDisplayProperties::SetDefaultAngleMode(mode, kMathDisplayKind);
}

}  // namespace qb
