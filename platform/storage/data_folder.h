// Where the game keeps what it writes (stored settings, analytics, screenshots): the folder is
// chosen from the command line or the environment, and created on demand.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace platform::storage {

// Looks up an environment variable; returns null when it is not set.
using EnvLookup = std::function<const char*(const char*)>;

// The process environment, through std::getenv.
const char* processEnvironment(const char* name);

// The data folder: `dataDirOption` when given and non-empty, else `$XDG_DATA_HOME/scentstack`
// when XDG_DATA_HOME is an absolute path, else `$HOME/.local/share/scentstack`, else (no HOME at
// all) `scentstack-data` in the working directory. Pure: reads only through `env`, touches no file.
std::filesystem::path resolveDataFolder(const std::optional<std::filesystem::path>& dataDirOption,
                                        const EnvLookup& env = processEnvironment);

// Creates `folder` and its missing parents. Returns nothing on success (also when it already
// exists as a folder), else a message naming the folder and the OS error. Never throws.
std::optional<std::string> ensureFolder(const std::filesystem::path& folder);

} // namespace platform::storage
