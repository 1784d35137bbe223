#include "ui/notation/math_style.h"

#include <vector>

#include <wx/font.h>
#include <wx/gdicmn.h>

#include "doc/items/angle_mode.h"

namespace qb {

namespace {

// The keys of the fonts met last. Reading a font's attributes goes through the platform's
// font description and costs more than the rest of drawing a cached value; the fonts of
// a figure are few and shared (one font object per item font and zoom). An entry holds a
// reference to its font, so the shared font data it is known by cannot change under it
// (a change to a shared font copies it first) nor be freed and reused.
class FontKeyMemo {
public:
    bool Find(const wxFont& font, dvFontKey& key) const {
        const dvFontKey* found = Find(font);
        if (found == nullptr) return false;
        key = *found;
        return true;
    }
    const dvFontKey* Find(const wxFont& font) const {
        for (const Entry& entry : entries_)
            if (entry.font.GetRefData() == font.GetRefData()) return &entry.key;
        return nullptr;
    }
    void Remember(const wxFont& font, const dvFontKey& key) {
        constexpr std::size_t kEntries = 16;
        if (entries_.size() >= kEntries) entries_.erase(entries_.begin());
        entries_.push_back({font, key});
    }

private:
    struct Entry {
        wxFont font;
        dvFontKey key;
    };
    std::vector<Entry> entries_;
};

// Fonts are used on the GUI thread only. The memo is never destroyed: its fonts must not
// outlive the toolkit at the program's exit.
FontKeyMemo& Memo() {
    static auto* memo = new FontKeyMemo();
    return *memo;
}

}  // namespace

dvFontKey::dvFontKey(const wxFont& font) {
    if (!font.IsOk()) return;
    if (Memo().Find(font, *this)) return;
    ReadFrom(font);
    Memo().Remember(font, *this);
}

void dvFontKey::ReadFrom(const wxFont& font) {
    pointSize = font.GetPointSize();
    family = static_cast<int>(font.GetFamily());
    style = static_cast<int>(font.GetStyle());
    weight = static_cast<int>(font.GetWeight());
    underlined = font.GetUnderlined();
    faceName = font.GetFaceName().ToStdWstring();
}

bool dvFontKey::operator==(const dvFontKey& other) const {
    if (!IsSet() || !other.IsSet()) return IsSet() == other.IsSet();
    return pointSize == other.pointSize && family == other.family && style == other.style &&
           weight == other.weight && underlined == other.underlined &&
           faceName == other.faceName;
}

dvColourKey::dvColourKey(const wxColour& colour) {
    if (!colour.IsOk()) return;
    red = colour.Red();
    green = colour.Green();
    blue = colour.Blue();
    alpha = colour.Alpha();
}

bool dvColourKey::operator==(const dvColourKey& other) const {
    if (!IsSet() || !other.IsSet()) return IsSet() == other.IsSet();
    return red == other.red && green == other.green && blue == other.blue &&
           alpha == other.alpha;
}

bool dvMathStyleKey::operator==(const dvMathStyleKey& other) const {
    if (!set || !other.set) return set == other.set;
    return mode == other.mode && font == other.font && colour == other.colour &&
           angleMode == other.angleMode && layoutOption == other.layoutOption &&
           digitCount == other.digitCount && unit == other.unit;
}

wxColour dvMathStyle::GetDrawingColour() const {
    return colour_.IsOk() ? colour_ : *wxBLACK;
}

void dvMathStyle::SetFont(const wxFont& font) { ownedFont_ = std::make_shared<const wxFont>(font); }

const wxFont& dvMathStyle::GetFont() const {
    return ownedFont_ ? *ownedFont_ : *wxNORMAL_FONT;
}

namespace {

// Whether the key is the font's, without copying the key the memo keeps for the font.
bool IsKeyOf(const dvFontKey& key, const wxFont& font) {
    if (!font.IsOk()) return key == dvFontKey();
    if (const dvFontKey* known = Memo().Find(font)) return key == *known;
    return key == dvFontKey(font);
}

}  // namespace

bool dvMathStyle::HasKey(const dvMathStyleKey& key) const {
    // As key == GetKey(), which is always set: every value drawn at every paint asks.
    return key.set && key.mode == mode_ && key.colour == dvColourKey(colour_) &&
           key.angleMode == GetAngleMode() && key.layoutOption == layoutOption_ &&
           key.digitCount == digitCount_ && key.unit == unit_ && IsKeyOf(key.font, GetFont());
}

dvMathStyleKey dvMathStyle::GetKey() const {
    dvMathStyleKey key;
    key.mode = mode_;
    key.font = dvFontKey(GetFont());
    key.colour = dvColourKey(colour_);
    key.angleMode = GetAngleMode();
    key.layoutOption = layoutOption_;
    key.digitCount = digitCount_;
    key.unit = unit_;
    key.set = true;
    return key;
}

}  // namespace qb
