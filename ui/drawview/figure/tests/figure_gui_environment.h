#pragma once

// The toolkit with its GUI started once for the whole test program: the item images make
// pens and fonts, which need the display of the virtual X server.

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/image.h>

#include "engine/codegen/engine_initialization.h"

namespace qb {
namespace figure_test {

class FigureGuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "ui_drawview_figure_tests";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp());
        // Counted, unlike wxEntryStart: a test that takes the toolkit with a wxInitializer of
        // its own then gives back only its count, not the GUI application every later test uses.
        ASSERT_TRUE(wxInitialize(argc, argv));
        wxInitAllImageHandlers();
        InitializeEngine();
    }
    void TearDown() override { wxUninitialize(); }
};

inline const ::testing::Environment* const kFigureGuiEnvironment =
    ::testing::AddGlobalTestEnvironment(new FigureGuiEnvironment);

}  // namespace figure_test
}  // namespace qb
