// Fuzzes the stored settings: the input is the settings file found at start-up. A file that loads
// must save and load again to the same values; one that is refused must be set aside unchanged.
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "platform/core/log.h"
#include "platform/storage/file_io.h"
#include "platform/storage/stored_settings.h"

namespace {

// Aborts instead of returning an error, because the fuzzer records an input as failing only when
// the process dies on it.
[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "stored settings: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using platform::storage::LoadOutcome;
    namespace fs = std::filesystem;
    static const fs::path folder = fuzz::scratchFolder() / "stored";
    std::error_code ignored;
    // Emptied for every input, so that a set-aside file found below can only come from this load
    // and not from an earlier input.
    fs::remove_all(folder, ignored);
    fs::create_directories(folder, ignored);
    const fs::path file = folder / "settings.json";
    const std::string_view input = fuzz::asText(data, size);
    fuzz::writeBytes(file, input);

    platform::core::Log log;
    log.setEcho(false);
    platform::storage::StoredSettings settings(file, log);
    const LoadOutcome outcome = settings.load();
    // The file was written just above, and even an empty input creates one, so Missing is wrong
    // for every input.
    if (outcome == LoadOutcome::Missing) fault("a file that is there was reported missing");
    if (outcome == LoadOutcome::SetAside) {
        fs::path aside = file;
        aside += ".corrupt-1";
        platform::storage::ReadResult kept = platform::storage::readFileText(aside);
        // Compared byte for byte: once the original name is gone, this is the only copy of the
        // user's file.
        if (kept.contents != input) fault("the refused file was not kept as it was");
        if (fs::exists(file)) fault("the refused file is still in place");
        if (!log.contains("unreadable")) fault("a refused file was not reported");
        return 0;
    }
    if (!settings.save()) fault("values that loaded could not be saved");
    platform::core::Log otherLog;
    otherLog.setEcho(false);
    // A second store with its own log reads the same path, so its entries come from what was saved
    // and not from the first store's memory.
    platform::storage::StoredSettings again(file, otherLog);
    if (again.load() != LoadOutcome::Loaded) fault("a file the store wrote does not load");
    if (again.entries() != settings.entries()) fault("values changed through a save");
    return 0;
}
