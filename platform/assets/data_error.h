// The one error type of data-file loading: which file, where in it (JSON path, line and column)
// and what is wrong, formatted the way editors and terminals turn into a clickable place.
#pragma once

#include <stdexcept>
#include <string>

namespace platform::assets {

// A place in a text file: 1-based line and column, the column counted in characters (UTF-8 code
// points, a tab counting as one). Line 0 means the place is unknown, e.g. the file could not be read.
struct Location {
    int line = 0;
    int column = 0;

    // False for faults of the whole file, which have no place in it.
    bool known() const { return line > 0; }
    friend bool operator==(const Location&, const Location&) = default;
};

class DataError : public std::runtime_error {
public:
    // `path` is a JsonPath::str() result; "" for the document root or for faults of the whole file.
    // what() reads `<file>:<line>:<column>: <path>: <fault>`, leaving out the path part when it is
    // empty and the line and column when the location is unknown.
    DataError(std::string file, std::string path, Location location, std::string fault);

    // The parts of the message, for callers that present them apart.
    const std::string& file() const { return m_file; }
    const std::string& path() const { return m_path; }
    Location location() const { return m_location; }
    int line() const { return m_location.line; }
    int column() const { return m_location.column; }
    // What is wrong, without the place; tests and tools that show the place themselves use it.
    const std::string& fault() const { return m_fault; }

private:
    std::string m_file;
    std::string m_path;
    Location m_location;
    std::string m_fault;
};

} // namespace platform::assets
