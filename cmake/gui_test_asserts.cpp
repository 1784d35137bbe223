// Joins every window test program: a toolkit check that fires during a test fails that
// test, whatever the program's own set-up does with the toolkit. A test that expects
// checks installs its own handler in its fixture, after this one.

#include <gtest/gtest.h>

#include <wx/debug.h>
#include <wx/string.h>

namespace {

void FailTheTestOnAToolkitCheck(const wxString& file, int line, const wxString& function,
                                const wxString& condition, const wxString& message) {
    ADD_FAILURE() << "toolkit check failed: " << condition << " (" << message << ") in " << function << " at "
                  << file << ":" << line;
}

class ToolkitCheckListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& /*test*/) override { wxSetAssertHandler(FailTheTestOnAToolkitCheck); }
};

const bool kToolkitCheckListenerInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ToolkitCheckListener);
    return true;
}();

}  // namespace
