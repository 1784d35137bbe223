#pragma once

// The developer's test tools of the Test menu that work on files: the test-suite
// runner and the C++ test-program writer. Each asks for its files through the dialog
// runner and tells the user in one message what it did and what went wrong.

#include <memory>

class wxWindow;

namespace qb {

class ktDocFrameServices;

// "Run Test Suite": chooses a suite file, runs it (the figures' own file messages go
// through the services) and reports the tests run, the differences found and the log.
void RunTestSuiteCommand(wxWindow* parent, std::shared_ptr<ktDocFrameServices> services);
// "Create C++ Test Program": chooses test figures and the program file, writes the
// program of the figures (in ascending order of their paths) and reports what it wrote.
void CreateTestProgramCommand(wxWindow* parent);

}  // namespace qb
