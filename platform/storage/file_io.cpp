#include "platform/storage/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::storage {

namespace {

std::string osError(int code) { return std::strerror(code); }

// Closes on scope exit so every early return of the write path releases its descriptor.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now and reports the error: on some file systems a failed write only shows up here.
    int closeNow() {
        int result = ::close(m_fd);
        m_fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

int writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data.remove_prefix(static_cast<size_t>(written));
    }
    return 0;
}

// Without this the rename itself may not survive a power cut, even though the data would.
int syncFolder(const std::filesystem::path& folder) {
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) return errno;
    if (::fsync(dir.get()) != 0) return errno;
    return 0;
}

std::filesystem::path folderOf(const std::filesystem::path& path) {
    std::filesystem::path parent = path.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

} // namespace

std::string notRegularReason(mode_t mode) {
    const char* kind = S_ISDIR(mode)    ? "a folder"
                       : S_ISFIFO(mode) ? "a FIFO"
                       : S_ISCHR(mode)  ? "a character device"
                       : S_ISBLK(mode)  ? "a block device"
                       : S_ISSOCK(mode) ? "a socket"
                                        : "something";
    return std::string("it is ") + kind + ", not a regular file";
}

std::string tooLargeReason(std::size_t maxBytes) {
    return "it is larger than the " + std::to_string(maxBytes) + " bytes this kind of file may have";
}

ReadResult readFileText(const std::filesystem::path& path, std::size_t maxBytes, LinkAtPath links) {
    ReadResult result;
    // Non-blocking so that opening a FIFO returns at once instead of waiting for a writer; the
    // file type is checked before anything is read.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (links == LinkAtPath::Refuse ? O_NOFOLLOW : 0);
    FileDescriptor file(::open(path.c_str(), flags));
    if (!file.valid()) {
        // ENOTDIR: some parent is a regular file, so no file can be there either; whoever
        // writes there next gets the clearer message.
        if (errno == ENOENT || errno == ENOTDIR)
            result.missing = true;
        else if (errno == ELOOP && links == LinkAtPath::Refuse)
            result.error = "it is a symbolic link, which is not followed";
        else
            result.error = osError(errno);
        return result;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        result.error = osError(errno);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.error = notRegularReason(info.st_mode);
        return result;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        result.error = tooLargeReason(maxBytes);
        return result;
    }
    result.contents.reserve(static_cast<size_t>(info.st_size));
    char buffer[8192];
    for (;;) {
        ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            result.error = osError(errno);
            result.contents.clear();
            return result;
        }
        // The file may grow while it is read.
        if (result.contents.size() + static_cast<size_t>(count) > maxBytes) {
            result.error = tooLargeReason(maxBytes);
            result.contents.clear();
            return result;
        }
        result.contents.append(buffer, static_cast<size_t>(count));
    }
    return result;
}

std::filesystem::path temporaryPathFor(const std::filesystem::path& target) {
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    return temporary;
}

AtomicWriteResult writeFileAtomically(const std::filesystem::path& target, std::string_view contents,
                                      bool stopBeforeRename) {
    AtomicWriteResult result;
    const std::filesystem::path temporary = temporaryPathFor(target);
    auto fail = [&](const std::string& what, int code, bool removeTemporary) {
        if (removeTemporary) ::unlink(temporary.c_str());
        result.problem = what + ": " + osError(code);
        return result;
    };

    // The file itself may not be a link: whatever it points to is not the game's to replace.
    struct stat targetInfo {};
    if (::lstat(target.c_str(), &targetInfo) == 0 && S_ISLNK(targetInfo.st_mode)) {
        result.problem = target.string() + " is a symbolic link; the game writes through no link";
        return result;
    }
    // A leftover of any kind (a file, a link, a FIFO) goes first; the new temporary is then made
    // afresh, never opened through a link nor reused, even if one appears in between.
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT)
        return fail("cannot remove the leftover " + temporary.string(), errno, false);
    FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!file.valid()) return fail("cannot create " + temporary.string(), errno, false);
    if (int code = writeAll(file.get(), contents)) return fail("cannot write " + temporary.string(), code, true);
    if (::fsync(file.get()) != 0) return fail("cannot flush " + temporary.string() + " to disk", errno, true);
    if (int code = file.closeNow()) return fail("cannot write " + temporary.string(), code, true);

    if (stopBeforeRename) return result;

    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return fail("cannot replace " + target.string(), errno, true);
    result.replaced = true;
    if (int code = syncFolder(folderOf(target)))
        result.problem = "replaced " + target.string() + " but could not sync its folder: " + osError(code);
    return result;
}

SetAsideResult setAsideFile(const std::filesystem::path& path) {
    // The cap only guards against a folder full of earlier copies; nobody reaches it by accident.
    constexpr int maxCopies = 100000;
    SetAsideResult result;
    for (int n = 1; n <= maxCopies; ++n) {
        std::filesystem::path candidate = path;
        candidate += ".corrupt-" + std::to_string(n);
        // RENAME_NOREPLACE makes "first free name" a single atomic step.
#if defined(__EMSCRIPTEN__)
        // The browser's C library has no renameat2; its one-process file system takes the fallback.
        errno = ENOSYS;
        if (false) {
#else
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE) == 0) {
#endif
            result.newPath = candidate;
            return result;
        }
        if (errno == EEXIST) continue;
        if (errno == EINVAL || errno == ENOSYS) {
            // A file system without no-replace renames: check first, then rename.
            std::error_code error;
            if (std::filesystem::exists(std::filesystem::symlink_status(candidate, error))) continue;
            if (::rename(path.c_str(), candidate.c_str()) == 0) {
                result.newPath = candidate;
                return result;
            }
        }
        result.error = "cannot rename it to " + candidate.string() + ": " + osError(errno);
        return result;
    }
    result.error = "cannot rename it: " + std::to_string(maxCopies) + " earlier copies are in the way";
    return result;
}

} // namespace platform::storage
