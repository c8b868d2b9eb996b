#include "platform/core/log.h"

#include <cstdio>

namespace platform::core {

void Log::info(std::string_view text) { write(LogLevel::Info, text); }
void Log::warning(std::string_view text) { write(LogLevel::Warning, text); }

void Log::write(LogLevel level, std::string_view text) {
    // Logging is rare next to frames; a shift of a few hundred moved strings when full is cheap
    // and keeps lines() one contiguous, oldest-first vector.
    if (m_lines.size() == kKeptLines) m_lines.erase(m_lines.begin());
    m_lines.push_back({level, std::string(text)});
    ++m_written;
    if (m_echo)
        std::fprintf(stderr, "[%s] %.*s\n", logLevelName(level), static_cast<int>(text.size()), text.data());
}

bool Log::contains(std::string_view fragment) const {
    for (const auto& line : m_lines)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

const char* logLevelName(LogLevel level) { return level == LogLevel::Info ? "info" : "warning"; }

} // namespace platform::core
