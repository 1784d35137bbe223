#pragma once

// The store of window perspectives: the docking layouts of the main window that
// the user saved under names, the layout it had when it was last closed, and two
// built-in layouts ("Dynamic Geometry" and "Geometry Publishing", translated). Kept
// in the program's configuration below a base group (the shell passes
// GetPerspectivesGroup()):
//   base + "Current2" / "Current"  the layout at the last close
//   base + "Saved2" / <name>       one entry per saved perspective
// A layout is the docking manager's perspective text ("layout2|...").
// Every function that reads or writes selects its group and leaves it selected.
// GUI thread only.

#include <wx/arrstr.h>
#include <wx/string.h>

namespace qb {

wxString GetPerspectivesGroup();

// Empty when absent or when there is no configuration.
wxString ReadCurrentPerspective(const wxString& base);
// False, writing nothing, for an empty layout.
bool WriteCurrentPerspective(const wxString& base, const wxString& layout);

// The saved perspectives plus the two built-ins (2 without a configuration).
int CountPerspectives(const wxString& base);
// Appends the saved names and the two built-in names, then sorts the whole list
// in the toolkit's string order (upper case before lower case).
void ListPerspectives(const wxString& base, wxArrayString& names);

// Name trimmed; false unless name and layout are both non-empty.
bool SaveNamedPerspective(const wxString& base, const wxString& name, const wxString& layout);
// Name trimmed; the toolkit's result, false for an empty name.
bool DeleteNamedPerspective(const wxString& base, const wxString& name);
// The saved layout of the (trimmed) name; when there is none, the built-in layout
// whose translated name equals the name as given; else empty. A saved perspective
// therefore overrides a built-in one of the same name.
wxString LoadNamedPerspective(const wxString& base, const wxString& name);

// The text without leading and trailing white space.
wxString TrimBoth(const wxString& text);

// The built-in layouts, in the docking manager's perspective form.
wxString DynamicGeometryPerspective();
wxString GeometryPublishingPerspective();

}  // namespace qb
