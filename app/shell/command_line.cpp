/*
 * Turns the program's arguments into a ktCommandLineOptions. One table drives both halves:
 * DeclareCommandLine registers each row as a switch, and ParseCommandLine, which calls it before
 * parsing, copies each result into the field that row points to. File parameters are made absolute
 * last. A failed parse returns early, with the usage text but no files.
 */
#include "app/shell/command_line.h"

#include <string>

#include <wx/cmdline.h>
#include <wx/filename.h>
#include <wx/intl.h>

namespace qb {

namespace {
struct SwitchSpec {
    const char* shortName;
    const char* longName;
    const char* help;
    // The option field this switch sets, so a new switch needs a row and a field but no code of
    // its own.
    bool ktCommandLineOptions::*flag;
};

// wxTRANSLATE only marks the help texts for extraction; they are translated when declared, in the
// language active then.
const SwitchSpec kCommandLineSwitches[] = {
    {"c", "convert", wxTRANSLATE("Convert .tw to .xml on load"), &ktCommandLineOptions::convertOnLoad},
    {"r", "res", wxTRANSLATE("Load resources from res folder"), &ktCommandLineOptions::resourcesFromFolder},
    {"s", "skipsplash", wxTRANSLATE("Skip splash screen"), &ktCommandLineOptions::skipSplash},
    {"t", "test", wxTRANSLATE("Enable test menu"), &ktCommandLineOptions::testMenu},
    {"x", "xml", wxTRANSLATE("Enable XML load/save"), &ktCommandLineOptions::xmlEnabled},
    {"z", "zoom", wxTRANSLATE("Zoom by default"), &ktCommandLineOptions::zoomView},
    {"q", "cwd", wxTRANSLATE("Use current dir as cwd"), &ktCommandLineOptions::useCurrentDir},
    {"f", "force", wxTRANSLATE("Force display properties"), &ktCommandLineOptions::forceDisplayProperties},
};
}  // namespace

void DeclareCommandLine(wxCmdLineParser& parser) {
    for (const SwitchSpec& spec : kCommandLineSwitches)
        parser.AddSwitch(spec.shortName, spec.longName, wxGetTranslation(spec.help));
    parser.AddParam(wxGetTranslation("file(s)"), wxCMD_LINE_VAL_STRING,
                    wxCMD_LINE_PARAM_OPTIONAL | wxCMD_LINE_PARAM_MULTIPLE);
}

ktCommandLineOptions ParseCommandLine(const std::vector<wxString>& arguments, const wxString& startDir) {
    // The parser takes the words as a C argument vector; these own the characters.
    std::vector<std::wstring> words{L"quillaby"};
    for (const wxString& argument : arguments) words.push_back(argument.ToStdWstring());
    std::vector<wxChar*> argv;
    // A separate loop, because push_back on words may move the strings and leave earlier pointers
    // dangling.
    for (std::wstring& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    wxCmdLineParser parser;
    // The count leaves out the closing null; the parser skips the first word as the program name.
    parser.SetCmdLine(static_cast<int>(words.size()), argv.data());
    DeclareCommandLine(parser);

    ktCommandLineOptions options;
    options.usage = parser.GetUsageString();
    // False keeps the parser from showing the usage itself; any result but 0 counts as not parsed.
    if (parser.Parse(false) != 0) {
        options.parsed = false;
        return options;
    }
    for (const SwitchSpec& spec : kCommandLineSwitches) options.*spec.flag = parser.Found(spec.shortName);
    for (size_t i = 0; i < parser.GetParamCount(); ++i) {
        wxFileName file(parser.GetParam(i));
        // With startDir "/home/u", "a.xml" becomes "/home/u/a.xml"; an absolute name keeps its
        // folder.
        if (file.IsRelative()) file.MakeAbsolute(startDir);
        options.files.push_back(file.GetFullPath());
    }
    return options;
}

}  // namespace qb
