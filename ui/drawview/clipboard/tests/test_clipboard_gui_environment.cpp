#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/image.h>

namespace qb {
namespace test_clipboard_gui_environment {

// A failed check of the toolkit fails the test instead of opening a message box that
// nobody answers.
void FailTestOnToolkitAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                             const wxString& message) {
    ADD_FAILURE() << "toolkit assertion " << condition << " (" << message << ") in " << function << " at " << file
                  << ":" << line;
}

// The toolkit's GUI, once for the whole program.
class ClipboardGuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "ui_drawview_clipboard_tests";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp());
        // Counted, unlike wxEntryStart: a test that takes the toolkit with a wxInitializer of
        // its own then gives back only its count, not the GUI application every later test uses.
        ASSERT_TRUE(wxInitialize(argc, argv));
        wxInitAllImageHandlers();
        wxSetAssertHandler(FailTestOnToolkitAssert);
    }
    void TearDown() override { wxUninitialize(); }
};

const ::testing::Environment* const kClipboardGuiEnvironment =
    ::testing::AddGlobalTestEnvironment(new ClipboardGuiEnvironment);

}  // namespace test_clipboard_gui_environment
}  // namespace qb
