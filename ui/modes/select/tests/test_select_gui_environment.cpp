#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include "ui/widgets/resource_archive.h"

namespace qb {
namespace test_select_gui_environment {

void FailSelectTestOnToolkitAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                                   const wxString& message) {
    ADD_FAILURE() << "toolkit assertion " << condition << " (" << message << ") in " << function << " at " << file
                  << ":" << line;
}

// The toolkit's GUI and the program's resource archive (mode cursors), once for the whole
// program.
class SelectGuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "ui_modes_select_tests";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp());
        // Counted, unlike wxEntryStart: a test that takes the toolkit with a wxInitializer of
        // its own then gives back only its count, not the GUI application every later test uses.
        ASSERT_TRUE(wxInitialize(argc, argv));
        wxInitAllImageHandlers();
        wxSetAssertHandler(FailSelectTestOnToolkitAssert);
        ASSERT_EQ(OpenResourceArchive(wxString::FromUTF8(QB_TEST_RES_ZIP)), wxString());
    }
    void TearDown() override {
        CloseResourceArchive();
        wxUninitialize();
    }
};

const ::testing::Environment* const kSelectGuiEnvironment =
    ::testing::AddGlobalTestEnvironment(new SelectGuiEnvironment);

}  // namespace test_select_gui_environment
}  // namespace qb
