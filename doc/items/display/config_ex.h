#pragma once

// The program's configuration object and the stored forms of colours and fonts
// in it. A colour is one integer (red x 65536 + green x 256 + blue); a font is
// seven sub-keys of its key. The colour and font operations take any
// `wxConfigBase`, so tests pass a file configuration of their own.
//
// The store is a text file of the toolkit's file configuration: the user's file
// in the XDG configuration folder ($XDG_CONFIG_HOME, else ~/.config), plus a
// machine-wide file that is consulted for entries the user's file lacks and is
// never written. The document layer and the windows reach the same object,
// because it is also installed as the toolkit's global configuration.

#include <wx/fileconf.h>

#include "doc/items/display/display_values.h"

namespace qb {

class wxConfigEx : public wxFileConfig {
public:
    // The toolkit's file configuration with these names and style flags.
    wxConfigEx(const wxString& appName, const wxString& vendorName,
               const wxString& localFilename, const wxString& globalFilename, long style);

    // The user's store of application `appName`: the file `UserFilePath(appName)`,
    // with the machine-wide file of the same name as fallback. A damaged or
    // unreadable file gives an object that answers every read with the caller's
    // default (the lines it could not read are kept when it is written back);
    // nothing is reported and nothing crashes.
    static wxConfigEx* CreateForUser(const wxString& appName, const wxString& vendorName);
    // <XDG configuration folder>/<app, lower case>/<app, lower case>.conf
    static wxString UserFilePath(const wxString& appName);

    // Makes `config` the program's object and the toolkit's global configuration;
    // answers the object that was the program's before (the caller owns it).
    static wxConfigEx* Set(wxConfigEx* config);
    // The program's object. Without one, a store that someone installed as the
    // toolkit's global configuration serves (tests install files of their own).
    // With neither and `create` true, the toolkit's default object (it makes one
    // only while its automatic creation is on) is replaced by a user store named
    // after the running application. Null when the program released its object
    // and switched automatic creation off.
    static wxConfigBase* Get(bool create = true);

    // The colour's integer under `key`; false when the write failed.
    static bool WriteColour(wxConfigBase& config, const wxString& key, const ktColour& colour);
    // False, leaving `colour` alone, when the key is absent or not a number;
    // otherwise the stored red, green and blue at full opacity.
    static bool ReadColour(const wxConfigBase& config, const wxString& key, ktColour& colour);

    // Writes key + ".PointSize", ".Family", ".Style", ".Weight", ".Underlined",
    // ".FaceName" and ".Encoding", in that order, and stops with false at the first
    // write that fails.
    static bool WriteFont(wxConfigBase& config, const wxString& key, const ktFontDescription& font);
    // Reads ".PointSize", ".Family", ".Style", ".Weight", ".FaceName", ".Underlined"
    // and ".Encoding" in that order into `font`, and stops and answers false at
    // the first sub-key that is absent or unreadable (the sub-keys read before it
    // stay applied). When all seven are read the font counts as set.
    static bool ReadFont(const wxConfigBase& config, const wxString& key, ktFontDescription& font);

protected:
    // A write of the value the store holds already under the key changes nothing. The
    // toolkit's file store counts every write as a change and then writes its whole file
    // back when it is flushed; the program writes every display default at exit, so
    // each exit rewrote the whole file although nothing had changed. Every typed write
    // (numbers, flags, binary data) reaches the store through this one.
    bool DoWriteString(const wxString& key, const wxString& value) override;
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
