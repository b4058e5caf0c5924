#pragma once
// One running copy per data folder. Two copies on one folder would each keep
// their own picture of the preference store and the last to save would wipe
// out the other's town, so a second copy must not start at all.
//
// The lock is an advisory flock() on the folder itself: the kernel releases
// it when the holder ends, however it ends (a SIGKILL leaves no stale lock to
// clean up), and it adds no file to the folder. Held while the object lives.

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class DataFolderLock {
  public:
    // The lock on `folder`, or nullptr with `problem` set: another copy holds
    // it, or the folder cannot be opened.
    static std::unique_ptr<DataFolderLock> acquire(const std::filesystem::path& folder,
                                                   std::string& problem);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

  private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace engine
