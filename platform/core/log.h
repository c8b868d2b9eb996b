// The engine's log: information and warning lines, written to standard error and kept in a
// capture that tests and the state dump read.
#pragma once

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
    // Appends one line to the capture and, unless echo is off, to standard error.
    void info(std::string_view text);
    void warning(std::string_view text);
    void write(LogLevel level, std::string_view text);

    // The lines written so far, oldest first.
    const std::vector<LogLine>& lines() const { return m_lines; }
    // True if some captured line contains `fragment`; a test helper.
    bool contains(std::string_view fragment) const;
    void clear() { m_lines.clear(); }
    // Standard error echo; tests turn it off to keep their output quiet.
    void setEcho(bool echo) { m_echo = echo; }

private:
    std::vector<LogLine> m_lines;
    bool m_echo = true;
};

const char* logLevelName(LogLevel level);

} // namespace platform::core
