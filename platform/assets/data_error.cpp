/*
 * Builds an exception whose message is put together from file, position, path and fault, while
 * each part is also kept in a member.
 */
#include "platform/assets/data_error.h"

#include <utility>

namespace platform::assets {

namespace {

std::string describe(const std::string& file, const std::string& path, Location location,
                     const std::string& fault) {
    std::string text = file;
    if (location.known()) text += ":" + std::to_string(location.line) + ":" + std::to_string(location.column);
    text += ": ";
    if (!path.empty()) text += path + ": ";
    text += fault;
    return text;
}

} // namespace

// The base class is initialised before the members, so describe reads the strings before they are
// moved from.
DataError::DataError(std::string file, std::string path, Location location, std::string fault)
    : std::runtime_error(describe(file, path, location, fault)),
      m_file(std::move(file)),
      m_path(std::move(path)),
      m_location(location),
      m_fault(std::move(fault)) {}

} // namespace platform::assets
