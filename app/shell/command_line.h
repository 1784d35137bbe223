#pragma once

// The program's command line: optional file names, opened in order, and eight on/off
// switches, each with a short and a long name.
//   c convert     a compressed document that is loaded is also written beside it as XML
//   r res         window layouts and pictures from the folder "res" instead of res.zip
//   s skipsplash  accepted without effect (there is no splash screen)
//   t test        the test menu
//   x xml         the XML document template; documents saved as plain XML
//   z zoom        the zoom commands zoom the view instead of scaling the figure
//   q cwd         paths are taken relative to the working directory
//   f force       every item's display properties are written

#include <vector>

#include <wx/string.h>

class wxCmdLineParser;

namespace qb {

struct ktCommandLineOptions {
    bool convertOnLoad = false;
    bool resourcesFromFolder = false;
    bool skipSplash = false;
    bool testMenu = false;
    bool xmlEnabled = false;
    bool zoomView = false;
    bool useCurrentDir = false;
    bool forceDisplayProperties = false;
    // The file parameters in command-line order, made absolute against the folder the
    // program was started in: a relative name means the same file whatever folder the
    // program later resolves its own paths against.
    std::vector<wxString> files;
    // False when the line did not parse; the options then keep their defaults.
    bool parsed = true;
    wxString usage;
};

// Declares the switches and the file parameter on the parser.
void DeclareCommandLine(wxCmdLineParser& parser);
// Parses the arguments (without the program name); startDir is the working directory the
// program was started in.
ktCommandLineOptions ParseCommandLine(const std::vector<wxString>& arguments, const wxString& startDir);

}  // namespace qb
