#pragma once

// Writing a file that replaces another only once it is complete. The new content goes
// to a file without a name in the target's folder (O_TMPFILE), which a process killed
// while writing leaves nowhere: the system frees it. Only a complete file is given a
// name and renamed over the target in one step, with the replaced file's permissions
// (and owner, where the user may give it). Where the file system has no unnamed files,
// a hidden named one is used instead, and the leftovers of a killed save of the same
// target are removed by the next save.

#include <memory>
#include <string>

#include <wx/string.h>

class wxFile;
class wxOutputStream;

namespace qb {

class ktFileReplacement {
  public:
    explicit ktFileReplacement(const wxString& target);
    // Without Commit, nothing of the new content stays.
    ~ktFileReplacement();
    ktFileReplacement(const ktFileReplacement&) = delete;
    ktFileReplacement& operator=(const ktFileReplacement&) = delete;

    // False when no file could be made in the target's folder.
    bool IsOk() const noexcept { return fd_ >= 0; }
    // The new content is written here (valid while IsOk).
    wxOutputStream& Stream();
    // Writes the content through to the disk and puts it in the target's place. False,
    // with the target untouched, when any step fails.
    bool Commit();

    // Whether the file exists and is marked read-only, or the user may not write it.
    static bool IsReadOnly(const wxString& target);
    // The prefix of the hidden names this writer gives temporary files for the target.
    static std::string TemporaryPrefix(const std::string& targetName);

  private:
    bool OpenUnnamed();
    bool OpenNamed();
    void RemoveLeftovers() const;
    void Discard();

    std::string target_;
    std::string folder_;
    std::string name_;
    // The hidden file when the folder takes no unnamed file; empty otherwise.
    std::string namedTemporary_;
    int fd_ = -1;
    // The descriptor as the toolkit's file (detached before this object closes it) and
    // the stream on it.
    std::unique_ptr<wxFile> file_;
    std::unique_ptr<wxOutputStream> stream_;
};

}  // namespace qb
