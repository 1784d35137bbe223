#pragma once

// The toolkit with its GUI started once for the whole test program (fonts, bitmaps, grids
// and frames need the display of the virtual X server), the engine, and the output windows
// installed as the program installs them. Drawings are saved under plots-pixels/ in the
// build folder for a person to look at.

#include <gtest/gtest.h>

#include <string>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>

#include "engine/codegen/engine_initialization.h"
#include "ui/plots/output_windows_install.h"

namespace qb {
namespace plots_gui_test {

class PlotsGuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "ui_plots_gui_tests";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp());
        // Counted, so that the initialisers of the fixtures (the results' environment)
        // only raise and lower the count: the toolkit stays up until the program ends, and
        // the hidden frames of the boxes always have an application.
        ASSERT_TRUE(wxInitialize(argc, argv));
        wxInitAllImageHandlers();
        InitializeEngine();
        InstallOutputWindows();
    }
    void TearDown() override {
        ktOutputWindowFactory::Install(nullptr);
        wxUninitialize();
    }
};

inline const ::testing::Environment* const kPlotsGuiEnvironment =
    ::testing::AddGlobalTestEnvironment(new PlotsGuiEnvironment);

// Keeps a drawing for review.
inline void SavePlotsBitmap(const wxBitmap& bitmap, const std::string& name) {
    wxFileName::Mkdir("plots-pixels", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    bitmap.ConvertToImage().SaveFile("plots-pixels/" + name + ".png", wxBITMAP_TYPE_PNG);
}

// Whether some pixel within the distance of the point differs from white.
inline bool InkNear(const wxImage& image, const wxPoint& p, int distance) {
    for (int y = p.y - distance; y <= p.y + distance; ++y) {
        for (int x = p.x - distance; x <= p.x + distance; ++x) {
            if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight()) continue;
            if (image.GetRed(x, y) < 200 || image.GetGreen(x, y) < 200 || image.GetBlue(x, y) < 200) return true;
        }
    }
    return false;
}

}  // namespace plots_gui_test
}  // namespace qb
