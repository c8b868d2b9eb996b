#include "platform/core/log.h"

#include <cstdio>

namespace platform::core {

void Log::info(std::string_view text) { write(LogLevel::Info, text); }
void Log::warning(std::string_view text) { write(LogLevel::Warning, text); }

void Log::write(LogLevel level, std::string_view text) {
    m_lines.push_back({level, std::string(text)});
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
