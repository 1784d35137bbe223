#pragma once

// The program's own application started once for a whole window test program (its event
// handling is part of what is tested), with every failed check of the toolkit failing the
// running test, and the program's data taken from the resource archive the build made. A
// test program registers it once, in one of its files:
//   const ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(
//       new qb::gui_test::ProgramEnvironment("program_name", QB_TEST_RES_ZIP));

#include <string>

#include <wx/filename.h>
#include <wx/utils.h>

#include "app/shell/app.h"
#include "ui/widgets/tests/gui_test_environment.h"

namespace qb::gui_test {

class ProgramEnvironment : public GuiTestEnvironment {
public:
    ProgramEnvironment(std::string programName, std::string resourceArchive)
        : GuiTestEnvironment(std::move(programName)), archive_(std::move(resourceArchive)) {}

    void SetUp() override {
        GuiTestEnvironment::SetUp();
        wxSetEnv(wxS("QB_DATA_DIR"), wxFileName(wxString::FromUTF8(archive_)).GetPath());
    }

protected:
    wxApp* MakeApplication() override { return new ktApp(); }

private:
    std::string archive_;
};

}  // namespace qb::gui_test
