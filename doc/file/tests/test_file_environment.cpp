// The file tests' process: the toolkit initialised once and an empty configuration in
// memory, so that the program-wide defaults (result options, display kinds) come from
// a known place and no test reads or writes the user's own configuration file.
//
// Two guards run around every test of the program:
// - the program-wide settings a test may change (the per-kind display defaults with
//   the angle mode among them, the evaluations' angle mode) are put back after it, so
//   that the tests pass in one process in any order (--gtest_shuffle);
// - every document a test saves is kept as the text the save wrote, and at the end each
//   distinct text must open, save, open and save again to the same bytes.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/fileconf.h>
#include <wx/init.h>
#include <wx/sstream.h>

#include "doc/file/doc_file_io.h"
#include "doc/file/tests/round_trip_support.h"
#include "doc/items/display/display_properties.h"
#include "doc/model/results/background_evaluate.h"

namespace qb {
namespace test_file_environment {

namespace fs = std::filesystem;

// The settings every test starts with and is given back after it ends.
class ProgramSettingsGuard final : public ::testing::EmptyTestEventListener {
  public:
    void OnTestStart(const ::testing::TestInfo&) override {
        displayDefaults_ = CopyDefaultDisplayProperties();
        evaluationAngleMode_ = ktBackgroundEvaluate::GetAngleMode();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        RestoreDefaultDisplayProperties(displayDefaults_);
        ktBackgroundEvaluate::SetAngleMode(evaluationAngleMode_);
    }

  private:
    std::vector<ktDisplayProperties> displayDefaults_;
    int evaluationAngleMode_ = 0;
};

// The texts the tests' saves wrote, each once, with the first test that wrote it.
struct SavedText {
    std::string test;
    std::vector<unsigned char> text;
};

class FileTestEnvironment final : public ::testing::Environment {
  public:
    void SetUp() override {
        initializer_ = std::make_unique<wxInitializer>();
        wxStringInputStream empty(wxS(""));
        delete wxConfigBase::Set(new wxFileConfig(empty));
        ::testing::UnitTest::GetInstance()->listeners().Append(new ProgramSettingsGuard);
        ktDocFileIO::SetSaveObserverForTesting([this](const ktDoc& document) { Keep(document); });
    }
    void TearDown() override {
        ktDocFileIO::SetSaveObserverForTesting({});
        CheckSavedTexts();
        delete wxConfigBase::Set(nullptr);
        initializer_.reset();
    }

  private:
    void Keep(const ktDoc& document) {
        SavedText saved;
        if (!ktDocFileIO::WriteFileText(document, saved.text) || !seen_.insert(saved.text).second) return;
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        saved.test = test == nullptr ? std::string("(outside a test)")
                                     : std::string(test->test_suite_name()) + "." + test->name();
        saved_.push_back(std::move(saved));
    }

    void CheckSavedTexts() {
        const fs::path folder = fs::temp_directory_path() / ("qb_saved_round_trip_" + std::to_string(::getpid()));
        for (const SavedText& saved : saved_) {
            const std::string difference = round_trip::OpenSaveOpenSaveDifference(saved.text, folder);
            EXPECT_EQ(difference, "") << "A file saved by " << saved.test
                                      << " does not open and save again to the same text.";
            if (!difference.empty()) KeepFailingText(saved);
        }
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // QB_KEEP_ROUND_TRIP_FAILURES=folder: each text that fails is written there, to be
    // opened on its own (numbered in the order the tests saved them).
    void KeepFailingText(const SavedText& saved) {
        const char* folder = std::getenv("QB_KEEP_ROUND_TRIP_FAILURES");
        if (folder == nullptr || *folder == '\0') return;
        fs::create_directories(folder);
        const fs::path path = fs::path(folder) / ("failing_" + std::to_string(++kept_) + ".xml");
        document_text::WriteBytes(path, std::string(saved.text.begin(), saved.text.end()));
        std::cerr << "kept " << path << " (saved by " << saved.test << ")\n";
    }

    std::unique_ptr<wxInitializer> initializer_;
    int kept_ = 0;
    std::set<std::vector<unsigned char>> seen_;
    std::vector<SavedText> saved_;
};

// Registered before main runs; gtest owns the environment.
[[maybe_unused]] ::testing::Environment* const kFileTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new FileTestEnvironment);

}  // namespace test_file_environment
}  // namespace qb
