// The engine's log: information and warning lines, written to standard error and kept in a
// capture that tests and the state dump read. The capture holds the most recent kKeptLines, so a
// long session's memory stays flat however much it logs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::core {

enum class LogLevel { Info, Warning };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    // Lines kept in the capture; older ones were only echoed.
    static constexpr std::size_t kKeptLines = 500;

    // Appends one line to the capture (dropping the oldest once kKeptLines are kept) and, unless
    // echo is off, to standard error.
    void info(std::string_view text);
    void warning(std::string_view text);
    void write(LogLevel level, std::string_view text);

    // The most recent lines (at most kKeptLines), oldest first.
    const std::vector<LogLine>& lines() const { return m_lines; }
    // Every line written since the log was made, including those no longer kept.
    uint64_t writtenCount() const { return m_written; }
    // True if some captured line contains `fragment`; a test helper.
    bool contains(std::string_view fragment) const;
    // Empties the capture; writtenCount() goes on.
    void clear() { m_lines.clear(); }
    // Standard error echo; tests turn it off to keep their output quiet.
    void setEcho(bool echo) { m_echo = echo; }

private:
    std::vector<LogLine> m_lines;
    uint64_t m_written = 0;
    bool m_echo = true;
};

const char* logLevelName(LogLevel level);

} // namespace platform::core
