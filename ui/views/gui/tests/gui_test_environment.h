#pragma once

// The toolkit with its GUI started once for the whole test program (fonts, bitmaps and
// dialogs need the display of the virtual X server), the image handlers, the archive file
// system and the engine.

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/image.h>

#include "engine/codegen/engine_initialization.h"

namespace qb {
namespace views_gui_test {

class ViewsGuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "ui_views_gui_tests";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp());
        // Counted, unlike wxEntryStart: a test that takes the toolkit with a wxInitializer of
        // its own then gives back only its count, not the GUI application every later test uses.
        ASSERT_TRUE(wxInitialize(argc, argv));
        wxInitAllImageHandlers();
        wxFileSystem::AddHandler(new wxArchiveFSHandler);
        InitializeEngine();
    }
    void TearDown() override { wxUninitialize(); }
};

inline const ::testing::Environment* const kViewsGuiEnvironment =
    ::testing::AddGlobalTestEnvironment(new ViewsGuiEnvironment);

}  // namespace views_gui_test
}  // namespace qb
