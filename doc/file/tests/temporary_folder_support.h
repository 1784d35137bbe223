#pragma once

// A folder of its own for a test's files: made empty under the system's temporary folder
// when the fixture is made, and removed with everything in it when the fixture goes, so
// that no test sees another's files (or a file left by an earlier run of the same test).

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/string.h>

namespace qb::temporary_folder {

class TemporaryFolder {
public:
    // Named by the prefix and the process id, and by the running test's name unless
    // `perTest` is false (a fixture whose tests share one name, one test at a time).
    explicit TemporaryFolder(const std::string& prefix, bool perTest = true)
        : path_(std::filesystem::temp_directory_path() / NameOf(prefix, perTest)) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        std::filesystem::create_directories(path_);
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    operator const std::filesystem::path&() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // The path of a file in the folder, as the document's file routines take it.
    wxString PathOf(const std::string& name) const { return wxString((path_ / name).wstring()); }

private:
    static std::string NameOf(const std::string& prefix, bool perTest) {
        std::string name = prefix + std::to_string(::getpid());
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        if (perTest && test != nullptr) name += std::string("_") + test->name();
        // A parameterised test's name ends in "/" and its case number: one folder, not two.
        std::replace(name.begin(), name.end(), '/', '_');
        return name;
    }

    std::filesystem::path path_;
};

}  // namespace qb::temporary_folder
