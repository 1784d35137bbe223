#pragma once

// Where the program finds its data: the program folder (the folder of the running
// binary), the data folder that holds "res.zip", "res" and "locale", and the location of
// one resource inside the archive or the resource folder. The program never changes its
// working directory; relative paths are taken against the folders named here.

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxConfigBase;

namespace qb {

class ktAppPaths {
public:
    // The folder of the running program with a trailing "/". Computed once and cached;
    // while nothing is cached and the current-directory switch is on, the empty string,
    // so that every path built from it is relative to the working directory.
    static wxString GetProgramDir();
    // Forgets the cached folder (the application does so before it reads its command line).
    static void ResetProgramDir();
    // The folder that holds the program's data, with a trailing "/": $QB_DATA_DIR when it
    // is set, else the program folder.
    static wxString GetDataDir();

    // Where resources come from: the archive (true) or the resource folder (false).
    static void SetResourcesFromArchive(bool fromArchive);
    static bool GetResourcesFromArchive();
    // The location of a resource for the toolkit's file system: data folder + "res.zip" +
    // "#zip:" + name from the archive, else data folder + "res/" + name.
    static wxString GetResourcePath(const wxString& name);
};

// Whether a stored frame size is usable: true, changing nothing, when the width is at least
// 400 or the height at least 300. Otherwise false; with reread, the size is read again from
// the configuration's "Frame.Width" and "Frame.Height" at the root (the screen size as
// default), a size still below 400 x 300 is replaced by the screen size, and fullScreen
// becomes whether the size equals the screen size.
bool ValidateFrameSize(int& width, int& height, bool& fullScreen, bool reread, const wxSize& screen,
                       wxConfigBase* config);

}  // namespace qb
