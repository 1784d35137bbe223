#include "doc/file/private_folder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace qb {

ktPrivateFolder::ktPrivateFolder(const char* prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
}

ktPrivateFolder::~ktPrivateFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

wxString ktPrivateFolder::File(const wxString& name) const {
    return wxString::FromUTF8(path_ + "/" + std::string(name.utf8_str()));
}

wxString ktPrivateFolder::Write(const wxString& name, const std::vector<unsigned char>& bytes) const {
    const std::string file = path_ + "/" + std::string(name.utf8_str());
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return wxString();
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return written == bytes.size() ? wxString::FromUTF8(file) : wxString();
}

}  // namespace qb
