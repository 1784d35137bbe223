#pragma once

// Running generated programs in tests: a private scratch directory, UTF-8 files, tools
// on the path and the numbers a program prints after "QB " markers.

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qb::process_test {

inline bool ToolInstalled(const char* tool) {
    const std::string command = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Skips the test when the outside tool is missing, except in a build that requires the
// tools (CI), where a missing tool fails the test instead of letting it pass unrun.
#ifdef QB_REQUIRE_TEST_TOOLS
#define QB_REQUIRE_TOOL(tool, what)                                                   \
    if (!::qb::process_test::ToolInstalled(tool))                                     \
    GTEST_FAIL() << what << ": \"" << tool << "\" is not on the path"
#else
#define QB_REQUIRE_TOOL(tool, what)                                                   \
    if (!::qb::process_test::ToolInstalled(tool))                                     \
    GTEST_SKIP() << what << ": \"" << tool << "\" is not on the path"
#endif

// A private directory removed with everything in it at the end of the test.
class ScratchDirectory {
  public:
    ScratchDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qb-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    bool Ok() const { return !path_.empty(); }
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const char* name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// UTF-8 of a wide text (code points as wchar_t).
inline std::string Utf8(const std::wstring& text) {
    std::string out;
    for (const wchar_t w : text) {
        const auto u = static_cast<unsigned>(w);
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else if (u < 0x10000) {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (u >> 18));
            out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The command's standard output.
inline std::string RunCommand(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    pclose(pipe);
    return output;
}

// The numbers that follow each "QB " marker in the output.
inline std::vector<double> MarkedNumbers(const std::string& output) {
    std::vector<double> numbers;
    for (size_t at = output.find("QB "); at != std::string::npos; at = output.find("QB ", at + 3)) {
        numbers.push_back(std::strtod(output.c_str() + at + 3, nullptr));
    }
    return numbers;
}

}  // namespace qb::process_test
