#include "platform/storage/data_folder.h"

#include <cstdlib>
#include <system_error>

namespace platform::storage {

namespace {

const char* nonEmpty(const EnvLookup& env, const char* name) {
    const char* value = env ? env(name) : nullptr;
    return (value != nullptr && value[0] != '\0') ? value : nullptr;
}

} // namespace

const char* processEnvironment(const char* name) { return std::getenv(name); }

std::filesystem::path resolveDataFolder(const std::optional<std::filesystem::path>& dataDirOption,
                                        const EnvLookup& env) {
    if (dataDirOption && !dataDirOption->empty()) return *dataDirOption;
    // The XDG base-directory rules say a relative XDG_DATA_HOME is invalid and must be ignored;
    // honouring it would scatter the progress file over whatever folder the game starts in.
    if (const char* xdg = nonEmpty(env, "XDG_DATA_HOME")) {
        std::filesystem::path base(xdg);
        if (base.is_absolute()) return base / "scentstack";
    }
    if (const char* home = nonEmpty(env, "HOME")) return std::filesystem::path(home) / ".local" / "share" / "scentstack";
    return std::filesystem::path("scentstack-data");
}

std::optional<std::string> ensureFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return "cannot create folder " + folder.string() + ": " + error.message();
    // create_directories reports no error on some paths that exist but are not folders.
    if (!std::filesystem::is_directory(folder, error))
        return "cannot create folder " + folder.string() + ": a file that is not a folder is in the way";
    return std::nullopt;
}

} // namespace platform::storage
