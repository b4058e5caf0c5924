/*
 * Holds an exclusive lock on a data folder for as long as the object lives, so a second copy
 * asking for the same folder gets null and a message to show.
 */
#include "engine/platform/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::unique_ptr<DataFolderLock> DataFolderLock::acquire(const std::filesystem::path& folder,
                                                        std::string& problem) {
    // O_CLOEXEC keeps programs started later from inheriting the descriptor, which would hold the
    // lock after this object is gone.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        problem = "The data folder " + folder.string() + " cannot be opened: " +
                  std::strerror(errno);
        return nullptr;
    }
    int result;
    do {
        // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting.
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        problem = error == EWOULDBLOCK
                      ? "Another copy of the game is already running with the data folder " +
                            folder.string() + ": close it first (one copy per data folder)"
                      : "The data folder " + folder.string() + " cannot be locked: " +
                            std::strerror(error);
        return nullptr;
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

// Closing the descriptor releases the lock.
DataFolderLock::~DataFolderLock() { ::close(fd_); }

}  // namespace engine
