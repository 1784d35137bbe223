/*
 * Keeps colours and fonts in a wxWidgets configuration and gives the display defaults typed access
 * to it. A colour is one integer under its key, while a font is spread over seven entries whose
 * names are the key plus a suffix. DisplayDefaultsStore remembers the configuration's path when it
 * is built, moves to a kind's group in SelectKindGroup and restores the path when destroyed.
 * Select a group before reading or writing, because relative keys are resolved against the current
 * path.
 */
#include "doc/items/config_ex.h"

#include "doc/items/display_property_keys.h"

#include <wx/config.h>

namespace qb {

namespace {

// The font's sub-keys, as the writer writes them.
constexpr const wxChar* kFontPointSizeKey = wxS(".PointSize");
// Appended to the caller's key: Label becomes Label.Family. Reader and writer share these names,
// so after a change to one, ReadFont fails on fonts stored earlier.
constexpr const wxChar* kFontFamilyKey = wxS(".Family");
constexpr const wxChar* kFontStyleKey = wxS(".Style");
constexpr const wxChar* kFontWeightKey = wxS(".Weight");
constexpr const wxChar* kFontUnderlinedKey = wxS(".Underlined");
constexpr const wxChar* kFontFaceNameKey = wxS(".FaceName");
constexpr const wxChar* kFontEncodingKey = wxS(".Encoding");

}  // namespace

// With create false the result is null when no configuration object has been set.
wxConfigBase* wxConfigEx::Get(bool create) { return wxConfigBase::Get(create); }

void wxConfigEx::WriteColour(wxConfigBase& config, const wxString& key, const ktColour& colour) {
    config.Write(key, colour.ToRgbInteger());
}

bool wxConfigEx::ReadColour(const wxConfigBase& config, const wxString& key, ktColour& colour) {
    // Read into a local first, so the caller's colour survives a failed read.
    long value = 0;
    if (!config.Read(key, &value)) return false;
    colour = ktColour::FromRgbInteger(value);
    return true;
}

void wxConfigEx::WriteFont(wxConfigBase& config, const wxString& key,
                           const ktFontDescription& font) {
    config.Write(key + kFontPointSizeKey, font.pointSize);
    config.Write(key + kFontFamilyKey, font.family);
    config.Write(key + kFontStyleKey, font.style);
    config.Write(key + kFontWeightKey, font.weight);
    config.Write(key + kFontUnderlinedKey, font.underlined);
    config.Write(key + kFontFaceNameKey, font.faceName);
    config.Write(key + kFontEncodingKey, font.encoding);
}

// Fields are filled one by one, so a failure can leave a mixture: if only the encoding is absent,
// the other six are already overwritten. Pass a copy if the old font must survive.
bool wxConfigEx::ReadFont(const wxConfigBase& config, const wxString& key,
                          ktFontDescription& font) {
    if (!config.Read(key + kFontPointSizeKey, &font.pointSize)) return false;
    if (!config.Read(key + kFontFamilyKey, &font.family)) return false;
    if (!config.Read(key + kFontStyleKey, &font.style)) return false;
    if (!config.Read(key + kFontWeightKey, &font.weight)) return false;
    if (!config.Read(key + kFontFaceNameKey, &font.faceName)) return false;
    if (!config.Read(key + kFontUnderlinedKey, &font.underlined)) return false;
    if (!config.Read(key + kFontEncodingKey, &font.encoding)) return false;
    // Reached only when all seven entries were read.
    font.ok = true;
    return true;
}

DisplayDefaultsStore::DisplayDefaultsStore(wxConfigBase& config)
    : config_(config), savedPath_(config.GetPath()) {}

// The configuration object can be in use elsewhere, where relative keys depend on its path. It
// must outlive this store, which still uses it here.
DisplayDefaultsStore::~DisplayDefaultsStore() { config_.SetPath(savedPath_); }

void DisplayDefaultsStore::SelectKindGroup(int kind) { config_.SetPath(MakeDisplayGroupPath(kind)); }

// A missing key gives false and leaves the value alone, so the caller can put its default there
// beforehand.
bool DisplayDefaultsStore::ReadInt(const wxString& key, int& value) const {
    return config_.Read(key, &value);
}

bool DisplayDefaultsStore::ReadBool(const wxString& key, bool& value) const {
    return config_.Read(key, &value);
}

bool DisplayDefaultsStore::ReadText(const wxString& key, wxString& value) const {
    return config_.Read(key, &value);
}

bool DisplayDefaultsStore::ReadColour(const wxString& key, ktColour& colour) const {
    return wxConfigEx::ReadColour(config_, key, colour);
}

bool DisplayDefaultsStore::ReadFont(const wxString& key, ktFontDescription& font) const {
    // Works on a copy, which makes the read all or nothing: a font with one entry missing leaves
    // the caller's font unchanged.
    ktFontDescription read = font;
    if (!wxConfigEx::ReadFont(config_, key, read)) return false;
    font = read;
    return true;
}

void DisplayDefaultsStore::WriteInt(const wxString& key, int value) { config_.Write(key, value); }

void DisplayDefaultsStore::WriteBool(const wxString& key, bool value) { config_.Write(key, value); }

void DisplayDefaultsStore::WriteText(const wxString& key, const wxString& value) {
    config_.Write(key, value);
}

// Uses the same helper class as the read side, so both agree on the stored format.
void DisplayDefaultsStore::WriteColour(const wxString& key, const ktColour& colour) {
    wxConfigEx::WriteColour(config_, key, colour);
}

void DisplayDefaultsStore::WriteFont(const wxString& key, const ktFontDescription& font) {
    wxConfigEx::WriteFont(config_, key, font);
}

}  // namespace qb
