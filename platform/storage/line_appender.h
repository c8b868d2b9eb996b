// Appends whole lines to a log-like file in the data folder (analytics): each line lands whole or
// not at all, a torn last line left by an earlier run is ended before the first new one, and the
// file is never written through a symbolic link nor anything but a regular file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform::storage {

class LineAppender {
public:
    LineAppender() = default;
    LineAppender(const LineAppender&) = delete;
    LineAppender& operator=(const LineAppender&) = delete;
    ~LineAppender();

    // Opens (creating) `file` for appending. Returns what went wrong, or an empty string. Refuses a
    // symbolic link or anything but a regular file at `file`.
    std::string open(const std::filesystem::path& file);
    bool isOpen() const { return m_fd >= 0; }

    // Appends `line` and a newline, flushed to the OS. On failure (a full disk, say) the file is
    // cut back to where it stood, so no part of the line stays; returns what went wrong, or an
    // empty string.
    std::string append(std::string_view line);

private:
    int m_fd = -1;
    // The file does not end in a newline (a torn line, or a cut-back that failed).
    bool m_needsNewline = false;
};

} // namespace platform::storage
