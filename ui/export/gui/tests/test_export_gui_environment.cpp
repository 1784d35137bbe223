/*
 * Registers the GUI test environment with GoogleTest during static initialisation, before the
 * tests run.
 */
#include "ui/widgets/tests/gui_test_environment.h"

namespace qb {
namespace test_export_gui_environment {

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiTestEnvironment("ui_export_gui_tests"));

}  // namespace test_export_gui_environment
}  // namespace qb
