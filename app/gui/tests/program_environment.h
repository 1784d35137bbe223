#pragma once

// The program's own application started once for a whole window test program, with every
// failed check of the toolkit failing the running test, and the program's data taken from
// the resource archive the build made. A test program registers it once, in one of its
// files:
//   const ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(
//       new qb::gui_test::ProgramEnvironment("program_name", QB_TEST_RES_ZIP));

#include <gtest/gtest.h>

#include <string>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/utils.h>

#include "app/shell/app.h"

namespace qb::gui_test {

class ProgramEnvironment : public ::testing::Environment {
public:
    ProgramEnvironment(std::string programName, std::string resourceArchive)
        : name_(std::move(programName)), archive_(std::move(resourceArchive)) {}

    void SetUp() override {
        static int argc = 1;
        static char* argv[] = {nullptr, nullptr};
        argv[0] = name_.data();
        // The program's own application: its event handling is part of what is tested.
        wxApp::SetInstance(new ktApp());
        // Counted, unlike wxEntryStart: a test that takes the toolkit with a wxInitializer of
        // its own then gives back only its count, not the GUI application every later test uses.
        ASSERT_TRUE(wxInitialize(argc, argv));
        wxSetAssertHandler(FailTestOnToolkitAssert);
        // The program's data is the archive the build made.
        wxSetEnv(wxS("QB_DATA_DIR"), wxFileName(wxString::FromUTF8(archive_)).GetPath());
    }
    void TearDown() override { wxUninitialize(); }

private:
    static void FailTestOnToolkitAssert(const wxString& file, int line, const wxString& function,
                                        const wxString& condition, const wxString& message) {
        ADD_FAILURE() << "toolkit assertion " << condition << " (" << message << ") in " << function << " at "
                      << file << ":" << line;
    }

    std::string name_;
    std::string archive_;
};

}  // namespace qb::gui_test
