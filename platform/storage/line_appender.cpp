#include "platform/storage/line_appender.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::storage {

LineAppender::~LineAppender() {
    if (m_fd >= 0) ::close(m_fd);
}

std::string LineAppender::open(const std::filesystem::path& file) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    // Non-blocking so that a FIFO put there cannot hold the game up; it is refused below.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == ELOOP) return "it is a symbolic link; the game writes through no link";
        // A FIFO with no reader, or a device without its hardware.
        if (errno == ENXIO) return "it is not a regular file";
        return std::strerror(errno);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int code = errno;
        ::close(fd);
        return S_ISREG(info.st_mode) ? std::strerror(code) : "it is not a regular file";
    }
    m_needsNewline = false;
    if (info.st_size > 0) {
        char last = '\n';
        if (::pread(fd, &last, 1, info.st_size - 1) == 1) m_needsNewline = last != '\n';
        // Write-only descriptors cannot read; then the file is checked through a second one.
        else if (int reader = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); reader >= 0) {
            if (::pread(reader, &last, 1, info.st_size - 1) == 1) m_needsNewline = last != '\n';
            ::close(reader);
        }
    }
    m_fd = fd;
    return {};
}

std::string LineAppender::append(std::string_view line) {
    if (m_fd < 0) return "the file is not open";
    std::string record;
    record.reserve(line.size() + 2);
    if (m_needsNewline) record += '\n';
    record.append(line);
    record += '\n';

    struct stat info {};
    if (::fstat(m_fd, &info) != 0) return std::strerror(errno);
    const off_t before = info.st_size;
    std::string_view rest = record;
    while (!rest.empty()) {
        const ssize_t written = ::write(m_fd, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            const int code = written < 0 ? errno : ENOSPC;
            // Whole or nothing: a part of a line would join the next one into one unreadable record.
            if (rest.size() != record.size() && ::ftruncate(m_fd, before) != 0) m_needsNewline = true;
            return std::strerror(code);
        }
        rest.remove_prefix(static_cast<size_t>(written));
    }
    m_needsNewline = false;
    return {};
}

} // namespace platform::storage
