#pragma once

// The program started for a GUI test as a user starts it, with a configuration folder of
// its own, on a bare virtual X server or under a light window manager (the test's
// parameter). The toolkit itself is started once for the whole test program
// (test_main_frame.cpp). Tests that draw keep a picture in app-gui/ of the build folder.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/window.h>
#include <wx/utils.h>

#include "app/gui/tests/display_support.h"
#include "app/gui/tests/event_pump.h"
#include "app/gui/tests/program_fixture.h"
#include "app/shell/app_globals.h"
#include "app/shell/app_shell.h"
#include "app/shell/frame.h"
#include "ui/drawview/dialog_runner.h"

namespace qb::gui_test {

// A document the project ships.
inline wxString SamplePath(const char* name) {
    return wxString::FromUTF8(QB_SOURCE_DIR) + wxS("/samples/") + wxString::FromUTF8(name);
}

// The screen with the window raised, saved as app-gui/<name>.png for a person to look
// at. The whole screen: a window manager's frame lies around the window's own rectangle.
inline void SaveScreenshot(wxWindow& window, const std::string& name) {
    window.Raise();
    window.Refresh();
    window.Update();
    PumpFor(std::chrono::milliseconds(200));
    wxFileName::Mkdir(wxS("app-gui"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    EXPECT_TRUE(SaveScreenPicture("app-gui/" + name + ".png")) << name;
}

// The parameter: whether a window manager looks after the display.
class ShellSessionTest : public ProgramFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        if (UnderWindowManager()) {
            if (!WindowManagerProcess::IsInstalled() && !WindowManagerProcess::IsRunning()) {
#ifdef QB_REQUIRE_TEST_TOOLS
                GTEST_FAIL() << "the window manager \"" << WindowManagerProcess::kProgram << "\" is not on the path";
#else
                GTEST_SKIP() << "no window manager: \"" << WindowManagerProcess::kProgram
                             << "\" is not on the path (scripts/deps.sh installs it)";
#endif
            }
            ASSERT_TRUE(windowManager_.Start()) << "the window manager did not take the display";
        }
        ProgramFixture::SetUp();
    }
    void TearDown() override {
        ProgramFixture::TearDown();
        windowManager_.Stop();
        // Until the toolkit knows the manager has gone, a later test's frame on the bare
        // display would wait for it and never show.
        if (UnderWindowManager() && !WindowManagerProcess::IsRunning()) {
            EXPECT_TRUE(PumpUntil([] { return !ToolkitSeesWindowManager(); }, std::chrono::seconds(60)))
                << "the toolkit still takes the ended window manager to be there";
            ForgetWindowManagerBorders();
        }
    }

    bool UnderWindowManager() const { return GetParam(); }
    // "-wm" or "-bare", for the names of pictures.
    std::string Variant() const { return UnderWindowManager() ? "-wm" : "-bare"; }

    // Starts the program with the arguments of its command line and waits until the frame
    // has its final size: maximised, where a window manager is there to do it.
    ktFrame* Start(const std::vector<wxString>& arguments = {}) {
        ktFrame* frame = ProgramFixture::Start(arguments, std::chrono::milliseconds(0));
        if (!frame) return nullptr;
        EXPECT_TRUE(PumpUntil([frame] { return frame->IsShownOnScreen(); }));
        if (UnderWindowManager()) {
            EXPECT_TRUE(PumpUntil([frame] { return frame->IsMaximized(); }));
        }
        PumpUntilSizeSettles(*frame);
        return frame;
    }

    // Until the window kept its size for a while.
    static void PumpUntilSizeSettles(wxWindow& window) {
        wxSize last = window.GetSize();
        auto since = std::chrono::steady_clock::now();
        PumpUntil(
            [&] {
                if (window.GetSize() != last) {
                    last = window.GetSize();
                    since = std::chrono::steady_clock::now();
                }
                return std::chrono::steady_clock::now() - since > std::chrono::milliseconds(300);
            },
            std::chrono::seconds(5));
    }

    // A command as the menus send it to the frame.
    static void Choose(ktFrame& frame, int id) {
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(&frame);
        frame.GetEventHandler()->ProcessEvent(command);
        PumpFor(std::chrono::milliseconds(50));
    }

private:
    WindowManagerProcess windowManager_;
};

inline std::string WindowManagerVariantName(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "UnderAWindowManager" : "OnABareDisplay";
}

}  // namespace qb::gui_test
