#include "doc/model/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <wx/file.h>
#include <wx/wfstream.h>

namespace qb {

namespace fs = std::filesystem;

namespace {
// The permissions a new file gets: what the user's file-creation mask leaves of rw-rw-rw-.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Unique enough among the saves of one moment: process and a running count.
std::string UniqueSuffix() {
    static unsigned counter = 0;
    return std::to_string(::getpid()) + "-" + std::to_string(++counter);
}
}  // namespace

std::string ktFileReplacement::TemporaryPrefix(const std::string& targetName) { return "." + targetName + ".saving-"; }

ktFileReplacement::ktFileReplacement(const wxString& target) {
    fs::path path(target.ToStdString(wxConvFile));
    std::error_code error;
    // A link keeps pointing to the document: the file it names is the one replaced.
    if (fs::is_symlink(path, error)) {
        const fs::path resolved = fs::canonical(path, error);
        if (!error) path = resolved;
    }
    target_ = path.string();
    folder_ = path.has_parent_path() ? path.parent_path().string() : std::string(".");
    name_ = path.filename().string();
    RemoveLeftovers();
    if (!OpenUnnamed()) OpenNamed();
    // The stream writes to the descriptor, which this object closes itself.
    if (fd_ >= 0) {
        file_ = std::make_unique<wxFile>(fd_);
        stream_ = std::make_unique<wxFileOutputStream>(*file_);
    }
}

ktFileReplacement::~ktFileReplacement() { Discard(); }

bool ktFileReplacement::OpenUnnamed() {
    fd_ = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    return fd_ >= 0;
}

bool ktFileReplacement::OpenNamed() {
    std::string pattern = folder_ + "/" + TemporaryPrefix(name_) + "XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    fd_ = ::mkstemp(buffer.data());
    if (fd_ < 0) return false;
    namedTemporary_ = buffer.data();
    return true;
}

void ktFileReplacement::RemoveLeftovers() const {
    std::error_code error;
    const std::string prefix = TemporaryPrefix(name_);
    for (fs::directory_iterator entry(folder_, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.rfind(prefix, 0) == 0 && entry->is_regular_file(error)) fs::remove(entry->path(), error);
    }
}

wxOutputStream& ktFileReplacement::Stream() { return *stream_; }

bool ktFileReplacement::Commit() {
    if (fd_ < 0 || !stream_ || !stream_->IsOk()) return false;
    if (::fsync(fd_) != 0) return false;
    struct stat replaced {};
    const bool exists = ::stat(target_.c_str(), &replaced) == 0;
    if (::fchmod(fd_, exists ? (replaced.st_mode & 07777) : NewFileMode()) != 0) return false;
    // Giving a file away is for the administrator: for anyone else the new file stays
    // theirs, which only matters in folders of shared documents.
    if (exists && ::fchown(fd_, replaced.st_uid, replaced.st_gid) != 0 && errno != EPERM) return false;
    if (namedTemporary_.empty()) {
        // The unnamed file gets a hidden name for the instant before the rename: the
        // system links a file into a folder only under a name that is free.
        const std::string temporary = folder_ + "/" + TemporaryPrefix(name_) + UniqueSuffix();
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0) return false;
        namedTemporary_ = temporary;
    }
    if (std::rename(namedTemporary_.c_str(), target_.c_str()) != 0) return false;
    namedTemporary_.clear();
    Discard();
    return true;
}

void ktFileReplacement::Discard() {
    stream_.reset();
    if (file_) file_->Detach();
    file_.reset();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!namedTemporary_.empty()) ::unlink(namedTemporary_.c_str());
    namedTemporary_.clear();
}

bool ktFileReplacement::IsReadOnly(const wxString& target) {
    const std::string path = target.ToStdString(wxConvFile);
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return false;
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

}  // namespace qb
