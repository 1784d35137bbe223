// The scripting tests' process: the toolkit initialised once (the test tools open real
// documents, whose results come back as events), an empty configuration in memory so
// that no test reads or writes the user's own, and the document file format installed.

#include <gtest/gtest.h>

#include <memory>

#include <wx/fileconf.h>
#include <wx/init.h>
#include <wx/sstream.h>

#include "doc/file/doc_file_io.h"
#include "doc/model/results/background_evaluate_cancel.h"

namespace qb {
namespace test_scripting_environment {

class ScriptingTestEnvironment final : public ::testing::Environment {
  public:
    void SetUp() override {
        initializer_ = std::make_unique<wxInitializer>();
        wxStringInputStream empty(wxS(""));
        delete wxConfigBase::Set(new wxFileConfig(empty));
        InstallDocumentFileFormat();
        ktBackgroundEvaluateCancel::Install();
    }
    void TearDown() override {
        delete wxConfigBase::Set(nullptr);
        initializer_.reset();
    }

  private:
    std::unique_ptr<wxInitializer> initializer_;
};

// Registered before main runs; gtest owns the environment.
[[maybe_unused]] ::testing::Environment* const kScriptingTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new ScriptingTestEnvironment);

}  // namespace test_scripting_environment
}  // namespace qb
