#pragma once

// Fresh folders and whole-file reads and writes for the scripting tests.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace qb::temporary_files {

// An empty folder of its own under the system's temporary folder.
inline std::filesystem::path FreshFolder(const std::string& prefix, const std::string& name) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / (prefix + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace qb::temporary_files
