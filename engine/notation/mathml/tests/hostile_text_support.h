#pragma once

// Helpers of the hostile-input tests of the MathML readers.

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

#include "cmake/sanitizer_build.h"

namespace qb::hostile_test {

inline constexpr double kSecondsAllowed = 1.0 * sanitizer_build::kTimeFactor;

inline std::wstring Repeat(const std::wstring& piece, std::size_t count) {
    std::wstring text;
    text.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i) text += piece;
    return text;
}

// A local file with a secret line, which no refused text may ever bring in. Each test
// program names its own file, so that programs running side by side do not share one.
class SecretFile {
  public:
    explicit SecretFile(const char* name) : path_(std::filesystem::temp_directory_path() / name) {
        std::ofstream(path_) << "TOPSECRET";
    }
    ~SecretFile() { std::filesystem::remove(path_); }
    SecretFile(const SecretFile&) = delete;
    SecretFile& operator=(const SecretFile&) = delete;
    std::wstring Url() const { return L"file://" + path_.wstring(); }

  private:
    std::filesystem::path path_;
};

}  // namespace qb::hostile_test
