#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/debug.h>
#include <wx/image.h>
#include <wx/log.h>

namespace qb {
namespace test_display_environment {

void FailOnToolkitAssertion(const wxString& file, int line, const wxString& func,
                            const wxString& cond, const wxString& msg) {
    ADD_FAILURE() << "toolkit assertion " << cond << " in " << func << " (" << file << ":" << line
                  << "): " << msg;
}

// The toolkit's GUI, once for the whole program; its assertions fail the test that
// set them off instead of opening a message box nobody can close.
class WidgetsGuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "ui_widgets_display_tests";
        static char* argv[] = {name, nullptr};
        wxSetAssertHandler(FailOnToolkitAssertion);
        wxApp::SetInstance(new wxApp());
        // Counted, unlike wxEntryStart: a test that takes the toolkit with a wxInitializer of
        // its own then gives back only its count, not the GUI application every later test uses.
        ASSERT_TRUE(wxInitialize(argc, argv));
        // Messages to the test's output, not to message boxes at shut-down.
        delete wxLog::SetActiveTarget(new wxLogStderr);
        wxInitAllImageHandlers();
    }
    void TearDown() override { wxUninitialize(); }
};

const ::testing::Environment* const kWidgetsGuiEnvironment =
    ::testing::AddGlobalTestEnvironment(new WidgetsGuiEnvironment);

}  // namespace test_display_environment
}  // namespace qb
