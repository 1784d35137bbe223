#pragma once

// What the export tests read back: a written file's bytes.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace qb::export_test {

// The bytes of the file; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace qb::export_test
