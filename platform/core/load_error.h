// The one error of data-file loading: which file, where in it (JSON path, line and column) and
// what is wrong, formatted the way editors and terminals turn into a clickable place.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/core/json_path.h"

namespace platform::core {

// A place in a text file: 1-based line and column, the column counted in characters (UTF-8 code
// points, a tab counting as one). Line 0 means the place is unknown, e.g. the file could not be read.
struct Location {
    int line = 0;
    int column = 0;

    // False for faults of the whole file, which have no place in it.
    bool known() const { return line > 0; }
    friend bool operator==(const Location&, const Location&) = default;
};

// A data file that cannot be used. The parts stay apart for callers that present them apart;
// what() reads `<file>:<line>:<column>: <path>: <fault>`, leaving out each part that is empty
// (the line and column when the location is unknown).
class LoadError : public std::runtime_error {
public:
    // A fault of no particular file (no asset folder, a bad asset name): what() is `fault`.
    explicit LoadError(const std::string& fault);
    // A fault at `path` of `file`; `path` is the root for faults of the whole file.
    LoadError(std::string file, JsonPath path, Location location, std::string fault);

    const std::string& file() const { return m_file; }
    const JsonPath& path() const { return m_path; }
    Location location() const { return m_location; }
    int line() const { return m_location.line; }
    int column() const { return m_location.column; }
    // What is wrong, without the place; tests and tools that show the place themselves use it.
    const std::string& fault() const { return m_fault; }

private:
    std::string m_file;
    JsonPath m_path;
    Location m_location;
    std::string m_fault;
};

} // namespace platform::core
