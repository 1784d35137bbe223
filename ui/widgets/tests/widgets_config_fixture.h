#pragma once

// A program configuration on a file of its own in a temporary folder, installed
// for the length of one test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <wx/init.h>

#include "doc/items/display/config_ex.h"

namespace qb {
namespace widgets_test_support {

class InstalledConfigTest : public ::testing::Test {
protected:
    InstalledConfigTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "widgets-config-XXXXXX");
        if (mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
    }
    ~InstalledConfigTest() override {
        delete wxConfigEx::Set(nullptr);
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }

    void SetUp() override {
        ASSERT_FALSE(folder_.empty());
        Install();
    }

    std::filesystem::path ConfigPath() const { return folder_ / "settings.conf"; }

    // Installs a store on the file (written with `text` first when given).
    wxConfigEx& Install(const char* text = nullptr) {
        delete wxConfigEx::Set(nullptr);
        if (text != nullptr) std::ofstream(ConfigPath()) << text;
        auto* config = new wxConfigEx(wxS("widgets-test"), wxString(),
                                      wxString(ConfigPath().string()), wxString(),
                                      wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_RELATIVE_PATH);
        wxConfigEx::Set(config);
        return *config;
    }

    // Writes the store to its file, releases it and opens the file again: what
    // the next run of the program sees.
    wxConfigEx& Reopen() {
        wxConfigEx::Get(false)->Flush();
        delete wxConfigEx::Set(nullptr);
        return Install();
    }

    wxInitializer init_;
    std::filesystem::path folder_;
};

}  // namespace widgets_test_support
}  // namespace qb
