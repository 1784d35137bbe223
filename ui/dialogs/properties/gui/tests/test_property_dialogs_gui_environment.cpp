/*
 * Starts wxWidgets before the first test and shuts it down after the last. The environment
 * registers itself during static initialisation and Google Test then owns it; the application
 * object is set before wxInitialize, which would otherwise create one.
 */
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

namespace qb {
namespace test_property_dialogs_gui_environment {

// The toolkit's GUI, once for the whole program.
class PropertyDialogsGuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "ui_property_dialogs_gui_tests";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp());
        ASSERT_TRUE(wxInitialize(argc, argv));
        wxInitAllImageHandlers();
    }
    void TearDown() override { wxUninitialize(); }
};

const ::testing::Environment* const kPropertyDialogsGuiEnvironment =
    ::testing::AddGlobalTestEnvironment(new PropertyDialogsGuiEnvironment);

}  // namespace test_property_dialogs_gui_environment
}  // namespace qb
