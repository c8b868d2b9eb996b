// Crash-safe file primitives for the storage layer: whole-file reads with the OS error kept,
// atomic replacement through a synced temporary file, and setting a damaged file aside without
// ever overwriting an earlier one.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::storage {

struct ReadResult {
    bool missing = false;  // no file can be at the path: not an error
    std::string error;     // non-empty when the file exists but could not be read
    std::string contents;
};

// What a read does with a symbolic link at the path itself (links among its folders are followed).
enum class LinkAtPath { Follow, Refuse };

// The size limit of readers that give none.
inline constexpr std::size_t kDefaultMaxReadBytes = 16u << 20;

// Reads the whole file at `path`: only a regular file (never waiting on a FIFO or reading a
// device), of at most `maxBytes`; anything else is an error that says why. Never throws.
ReadResult readFileText(const std::filesystem::path& path, std::size_t maxBytes = kDefaultMaxReadBytes,
                        LinkAtPath links = LinkAtPath::Follow);

struct AtomicWriteResult {
    bool replaced = false;  // the new contents are now at the target path
    std::string problem;    // why not, or (when replaced) a durability problem after the rename
};

// The temporary file that writeFileAtomically uses beside `target`.
std::filesystem::path temporaryPathFor(const std::filesystem::path& target);

// Writes `contents` to temporaryPathFor(target), flushes it to disk, renames it over `target`
// and syncs the folder, so `target` holds either its old or its new contents after any crash.
// Refuses a symbolic link at `target`; whatever is at the temporary path is removed first and the
// temporary created anew, never through a link.
// On failure `target` is untouched and the temporary file removed. With `stopBeforeRename` it
// stops once the temporary file is synced, as a crash at that point would (tests use this).
// The target's folder must exist. Never throws.
AtomicWriteResult writeFileAtomically(const std::filesystem::path& target, std::string_view contents,
                                      bool stopBeforeRename = false);

struct SetAsideResult {
    std::filesystem::path newPath;  // empty on failure
    std::string error;
};

// Renames `path` to `<path>.corrupt-N` with the first N from 1 that is free; an existing copy is
// never replaced, even by a racing process. Never throws.
SetAsideResult setAsideFile(const std::filesystem::path& path);

} // namespace platform::storage
