// The application tests' process: the toolkit initialised once and an empty configuration in
// memory, so that the program-wide defaults (result options, display kinds) come from
// a known place and no test reads or writes the user's own configuration file.

#include <gtest/gtest.h>

#include <wx/fileconf.h>
#include <wx/init.h>
#include <wx/sstream.h>

namespace qb {
namespace test_app_environment {

class AppTestEnvironment final : public ::testing::Environment {
  public:
    void SetUp() override {
        initializer_ = std::make_unique<wxInitializer>();
        wxStringInputStream empty(wxS(""));
        delete wxConfigBase::Set(new wxFileConfig(empty));
    }
    void TearDown() override {
        delete wxConfigBase::Set(nullptr);
        initializer_.reset();
    }

  private:
    std::unique_ptr<wxInitializer> initializer_;
};

// Registered before main runs; gtest owns the environment.
[[maybe_unused]] ::testing::Environment* const kAppTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new AppTestEnvironment);

}  // namespace test_app_environment
}  // namespace qb
