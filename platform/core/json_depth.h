// A guard for JSON text from outside the program (stored settings, data files): finds nesting
// deeper than a reader accepts before anything recursive (a parser, a dump, a destructor) walks it.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace platform::core {

// The byte offset of the first '[' or '{' outside a string that opens level `maxDepth + 1`, or
// nullopt when the text nests no deeper than `maxDepth`. Reads any text, valid JSON or not, in
// one pass with constant stack; brackets inside strings (escapes included) do not count.
std::optional<std::size_t> findNestingBeyond(std::string_view text, std::size_t maxDepth);

} // namespace platform::core
