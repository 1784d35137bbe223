#pragma once

// The program's configuration object and the stored forms of colours and fonts
// in it. A colour is one integer (red x 65536 + green x 256 + blue); a font is
// seven sub-keys of its key. Any `wxConfigBase` will do, so tests pass a file
// configuration of their own.

#include "doc/items/display_values.h"

class wxConfigBase;

namespace qb {

class wxConfigEx {
public:
    wxConfigEx() = delete;

    // The program's configuration object; when there is none and `create` is
    // true, the toolkit's default one for this platform is made. Null otherwise.
    static wxConfigBase* Get(bool create = true);

    // The colour's integer under `key`.
    static void WriteColour(wxConfigBase& config, const wxString& key, const ktColour& colour);
    // False, leaving `colour` alone, when the key is absent or not a number;
    // otherwise the stored red, green and blue at full opacity.
    static bool ReadColour(const wxConfigBase& config, const wxString& key, ktColour& colour);

    // Writes key + ".PointSize", ".Family", ".Style", ".Weight", ".Underlined",
    // ".FaceName" and ".Encoding", in that order.
    static void WriteFont(wxConfigBase& config, const wxString& key, const ktFontDescription& font);
    // Reads ".PointSize", ".Family", ".Style", ".Weight", ".FaceName", ".Underlined"
    // and ".Encoding" in that order into `font`, and stops and answers false at
    // the first sub-key that is absent or unreadable (the sub-keys read before it
    // stay applied). When all seven are read the font counts as set.
    static bool ReadFont(const wxConfigBase& config, const wxString& key, ktFontDescription& font);
};

// Reading and writing the keys of one configuration group at a time; the group
// that was current when the store was made is current again when it goes.
class DisplayDefaultsStore {
public:
    explicit DisplayDefaultsStore(wxConfigBase& config);
    ~DisplayDefaultsStore();
    DisplayDefaultsStore(const DisplayDefaultsStore&) = delete;
    DisplayDefaultsStore& operator=(const DisplayDefaultsStore&) = delete;

    // Makes the group of display kind `kind` ("/DP_%02d") current.
    void SelectKindGroup(int kind);

    // Each reader answers false and leaves its value alone when the key is absent
    // or does not hold a value of its type.
    bool ReadInt(const wxString& key, int& value) const;
    bool ReadBool(const wxString& key, bool& value) const;
    bool ReadText(const wxString& key, wxString& value) const;
    bool ReadColour(const wxString& key, ktColour& colour) const;
    // All seven sub-keys or nothing: `font` changes only when every one is read.
    bool ReadFont(const wxString& key, ktFontDescription& font) const;

    void WriteInt(const wxString& key, int value);
    void WriteBool(const wxString& key, bool value);
    void WriteText(const wxString& key, const wxString& value);
    void WriteColour(const wxString& key, const ktColour& colour);
    void WriteFont(const wxString& key, const ktFontDescription& font);

private:
    wxConfigBase& config_;
    wxString savedPath_;
};

}  // namespace qb
