#pragma once

// The developer's test tools of the Test menu that work on files: the script
// interpreter, the test-suite runner and the C++ test-program writer. Each asks for its files through the dialog
// runner and tells the user in one message what it did and what went wrong.

#include <memory>

class wxWindow;

namespace qb {

class ktCommandParser;
class ktDocFrameServices;

// "Run Script": chooses a script file and runs it in the session's interpreter, so that
// the named values and open engines of earlier scripts are there for it; reports what it
// printed, what of it was passed over, and where it stopped when its text is broken. The
// script may write files only in its own folder.
void RunScriptCommand(wxWindow* parent, ktCommandParser& interpreter);

// "Run Test Suite": chooses a suite file, runs it (the figures' own file messages go
// through the services) and reports the tests run, the differences found and the log.
void RunTestSuiteCommand(wxWindow* parent, std::shared_ptr<ktDocFrameServices> services);
// "Create C++ Test Program": chooses test figures and the program file, writes the
// program of the figures (in ascending order of their paths) and reports what it wrote.
void CreateTestProgramCommand(wxWindow* parent);

}  // namespace qb
