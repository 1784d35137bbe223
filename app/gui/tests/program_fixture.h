#pragma once

// The program started for a window test as a user starts it, with a configuration folder
// of its own (removed afterwards) and a scripted dialog runner that answers its message
// boxes and dialogs. The toolkit itself is started once for the whole test program
// (test_main_frame.cpp).

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <wx/string.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include "app/gui/tests/event_pump.h"
#include "app/shell/app_globals.h"
#include "doc/items/display/config_ex.h"
#include "app/shell/app_shell.h"
#include "app/shell/doc_manager.h"
#include "app/shell/frame.h"
#include "ui/drawview/dialog_runner.h"

namespace qb::gui_test {

// The discard port of the loopback interface: connections are refused at once.
inline const wxString kNoUpdateServer = wxS("http://127.0.0.1:9");

class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // A parameterised suite's name holds a slash: the folder is one name all the same.
        std::string suite = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
        for (char& c : suite)
            if (c == '/') c = '_';
        folder = std::filesystem::temp_directory_path() / ("qb_" + suite + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "config");
        wxSetEnv(wxS("XDG_CONFIG_HOME"), wxString((folder / "config").wstring()));
        // The user's copy of the figure gallery is made here, never in the real home.
        std::filesystem::create_directories(folder / "data");
        wxSetEnv(wxS("XDG_DATA_HOME"), wxString((folder / "data").wstring()));
        previousRunner_ = ktDialogRunner::Install(runner);
    }
    void TearDown() override {
        Stop();
        // A program started in another language leaves its catalogs installed for the
        // process; the next test starts untranslated, as a fresh program does.
        wxTranslations::Set(nullptr);
        if (previousRunner_) ktDialogRunner::Install(previousRunner_);
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }

    // Starts the program with the arguments of its command line and lets it settle.
    ktFrame* Start(const std::vector<wxString>& arguments = {},
                   std::chrono::milliseconds settle = std::chrono::milliseconds(200)) {
        shell = std::make_unique<ktAppShell>();
        EXPECT_TRUE(shell->Start(arguments, wxString(folder.wstring()))) << shell->GetStartError();
        // Help > Check for Updates and the online galleries ask a port nobody listens on: no
        // test reaches the internet.
        if (wxConfigBase* config = wxConfigEx::Get(false)) {
            config->Write(wxS("/Updates/Server"), kNoUpdateServer);
            config->Write(wxS("/Gallery/PelloryServer"), kNoUpdateServer);
            config->Write(wxS("/Gallery/GalleryServer"), kNoUpdateServer);
        }
        PumpFor(settle);
        return g_mainFrame;
    }
    // The program goes without asking, as when it is ended unattended.
    void Stop() {
        if (shell) shell->Stop();
        shell.reset();
        PumpFor(std::chrono::milliseconds(20));
    }

    wxDocManagerEx& Manager() const { return *shell->GetDocManager(); }
    wxString PathOf(const char* name) const { return wxString((folder / name).wstring()); }

    std::filesystem::path folder;
    std::unique_ptr<ktAppShell> shell;
    std::shared_ptr<ktScriptedDialogRunner> runner = std::make_shared<ktScriptedDialogRunner>();

private:
    std::shared_ptr<ktDialogRunner> previousRunner_;
};

}  // namespace qb::gui_test
