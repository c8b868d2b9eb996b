/*
 * Composes the text of what() from the file, place, path and fault, and keeps the parts as members
 * too.
 */
#include "platform/core/load_error.h"

#include <utility>

namespace platform::core {

namespace {

std::string describe(const std::string& file, const JsonPath& path, Location location, const std::string& fault) {
    std::string text = file;
    // Without a file name, line and column are left out even when known.
    if (!file.empty() && location.known())
        text += ":" + std::to_string(location.line) + ":" + std::to_string(location.column);
    if (!text.empty()) text += ": ";
    if (!path.isRoot()) text += path.str() + ": ";
    text += fault;
    return text;
}

} // namespace

LoadError::LoadError(const std::string& fault) : std::runtime_error(fault), m_fault(fault) {}

// The base class is initialised first, so describe() reads the arguments before the members move
// them away.
LoadError::LoadError(std::string file, JsonPath path, Location location, std::string fault)
    : std::runtime_error(describe(file, path, location, fault)),
      m_file(std::move(file)),
      m_path(std::move(path)),
      m_location(location),
      m_fault(std::move(fault)) {}

} // namespace platform::core
