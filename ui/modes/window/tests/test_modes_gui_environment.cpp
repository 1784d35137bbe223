// The toolkit's GUI for the whole test program.

#include <gtest/gtest.h>

#include "ui/widgets/tests/gui_test_environment.h"

namespace {

const ::testing::Environment* const kGuiEnvironment =
    ::testing::AddGlobalTestEnvironment(new qb::GuiTestEnvironment("ui_modes_window_tests"));

}  // namespace
