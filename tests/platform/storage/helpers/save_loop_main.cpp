// A process that saves the stored settings over and over until it is killed: it loads the file at
// argv[1] (which also removes a temporary file that an interrupted save left), then saves round
// after round of save_loop::roundValues, writing "n\n" to standard output after each save of
// round n has returned. Exits 3 if the file it found was damaged, 4 if a save failed.
#include "platform/core/log.h"
#include "platform/storage/stored_settings.h"
#include "save_loop.h"

#include <cstdio>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SETTINGS_FILE\n", argv[0]);
        return 2;
    }
    platform::core::Log log;
    log.setEcho(false);
    platform::storage::StoredSettings settings(argv[1], log);
    if (settings.load() == platform::storage::LoadOutcome::SetAside) {
        std::fprintf(stderr, "save loop: found a damaged file: %s\n", log.lines().back().text.c_str());
        return 3;
    }
    for (int n = settings.getInt("round", 0) + 1;; ++n) {
        settings.deleteAll();
        for (const auto& [key, value] : save_loop::roundValues(n)) settings.setInt(key, value);
        if (!settings.save()) {
            std::fprintf(stderr, "save loop: %s\n", log.lines().empty() ? "save failed" : log.lines().back().text.c_str());
            return 4;
        }
        // Unbuffered, so that what the test reads is exactly what has been saved.
        const std::string line = std::to_string(n) + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 5;
    }
}
