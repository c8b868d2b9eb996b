/*
 * Keeps a depth counter and an in-string flag over one scan, treating both bracket kinds alike.
 */
#include "platform/core/json_depth.h"

namespace platform::core {

std::optional<std::size_t> findNestingBeyond(std::string_view text, std::size_t maxDepth) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped byte, so an escaped quote does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Stray closers at depth 0 never get here; the unsigned count would wrap and later
            // openers be undercounted.
            --depth;
        }
    }
    return std::nullopt;
}

} // namespace platform::core
