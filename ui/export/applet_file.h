#pragma once

// The Java applet file: the generated source followed by the lines of the two support
// sources the program ships ("java/Utility.j", "java/RealCanv.j" of the export support
// folder), each line ended by a line feed. The applet's name becomes the file's and the
// public class's name, so it must be a Java class name.

#include <wx/string.h>

namespace qb::export_files {

// A letter or underscore, then letters, digits or underscores (ASCII only).
bool IsJavaClassName(const wxString& name);

// Writes <source><Utility.j><RealCanv.j> (every line ended by a line feed) to the path
// whole, or nothing: false with the
// error naming the missing support file or the file that could not be written.
bool WriteJavaAppletFile(const wxString& path, const wxString& source, wxString& error);

}  // namespace qb::export_files
