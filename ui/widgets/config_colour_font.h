#pragma once

// Colours and fonts of the toolkit's own types as configuration entries, in the
// stored forms the document layer's `wxConfigEx` uses for its value types: a
// colour is one integer (red in bits 16-23, green 8-15, blue 0-7; alpha is not
// kept), a font is seven entries named by a prefix and a fixed suffix (".PointSize",
// ".Family", ".Style", ".Weight", ".FaceName", ".Underlined", ".Encoding").
// Each acts on the configuration's current group and leaves the group alone.

#include <wx/string.h>

class wxColour;
class wxConfigBase;
class wxFont;

namespace qb {

// False, and the colour unchanged, for a null colour or a missing entry; otherwise
// the entry's low 24 bits as red, green and blue at full opacity.
bool ReadConfigColour(const wxConfigBase& config, const wxString& name, wxColour* colour);
// The toolkit's result of writing the colour's integer.
bool WriteConfigColour(wxConfigBase& config, const wxString& name, const wxColour& colour);

// Reads the seven entries in the order above and applies each at once; stops with
// false at the first missing one (what was applied stays). False for a null font.
// An empty face name, or one this machine does not have, leaves the font's own face
// (the toolkit would make the font unusable).
bool ReadConfigFont(const wxConfigBase& config, const wxString& prefix, wxFont* font);
// Writes ".PointSize", ".Family", ".Style", ".Weight", ".Underlined", ".FaceName",
// ".Encoding" in that order; stops with false at the first failed write. Weights are
// written in the classic form (90 normal, 91 light, 92 bold) that the document
// layer and files written by earlier versions use; both forms are read.
bool WriteConfigFont(wxConfigBase& config, const wxString& prefix, const wxFont& font);

}  // namespace qb
