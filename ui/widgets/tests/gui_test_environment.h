#pragma once

// The toolkit's GUI started once for a whole test program, with every failed check of the
// toolkit failing the running test instead of opening a message box that nobody answers.
// A test program registers it once, in one of its files:
//   const ::testing::Environment* const kEnvironment =
//       ::testing::AddGlobalTestEnvironment(new qb::GuiTestEnvironment("program_name"));

#include <gtest/gtest.h>

#include <string>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

namespace qb {

class GuiTestEnvironment : public ::testing::Environment {
public:
    explicit GuiTestEnvironment(std::string programName) : name_(std::move(programName)) {}

    void SetUp() override {
        static int argc = 1;
        static char* argv[] = {nullptr, nullptr};
        argv[0] = name_.data();
        wxApp::SetInstance(MakeApplication());
        // Counted, unlike wxEntryStart: a test that takes the toolkit with a wxInitializer of
        // its own then gives back only its count, not the GUI application every later test uses.
        ASSERT_TRUE(wxInitialize(argc, argv));
        wxInitAllImageHandlers();
        wxSetAssertHandler(FailTestOnToolkitAssert);
    }
    void TearDown() override { wxUninitialize(); }

protected:
    // The application the toolkit runs: a plain one, or a program's own.
    virtual wxApp* MakeApplication() { return new wxApp(); }

private:
    static void FailTestOnToolkitAssert(const wxString& file, int line, const wxString& function,
                                        const wxString& condition, const wxString& message) {
        ADD_FAILURE() << "toolkit assertion " << condition << " (" << message << ") in " << function << " at " << file
                      << ":" << line;
    }

    std::string name_;
};

}  // namespace qb
