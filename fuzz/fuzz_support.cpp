#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

#include "app/engine_setup.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void die(const std::string& what) {
    std::fprintf(stderr, "fuzz setup: %s\n", what.c_str());
    std::abort();
}

void removeScratch() {
    std::error_code ignored;
    fs::remove_all(scratchFolder(), ignored);
}

} // namespace

const fs::path& scratchFolder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "scentstack-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) die("cannot make a scratch folder from " + pattern);
        return fs::path(pattern);
    }();
    // Registered once the path is made, so that the removal runs before the path is destroyed
    // (exit runs these in the reverse order of their registration).
    [[maybe_unused]] static const bool removedAtExit = (std::atexit(removeScratch), true);
    return folder;
}

void writeBytes(const fs::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) die("cannot write " + path.string());
    // One write may take only part of the bytes: if 4 of 10 go out, the next pass sends the other
    // 6. Empty input skips the loop and leaves an empty file.
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written <= 0) die("cannot write " + path.string());
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    ::close(fd);
}

ShadowAssets::ShadowAssets(fs::path relative) {
    static int made = 0;
    m_root = scratchFolder() / ("assets-" + std::to_string(++made));
    m_file = m_root / relative;
    const fs::path original = app::defaultAssetsDir();
    std::error_code error;
    // Links the originals level by level down the path to the fuzzed file, so that only the
    // folders on that path are real and everything beside them is the project's own.
    fs::path real = m_root;
    fs::path source = original;
    fs::create_directories(real, error);
    // For levels/fuzz_input.json the first pass links everything but levels and makes that folder;
    // the second links what the project has in levels.
    for (auto part = relative.begin(); part != relative.end(); ++part) {
        const bool last = std::next(part) == relative.end();
        for (const auto& entry : fs::directory_iterator(source, error)) {
            // Linking the fuzzed name too would make put write through the link into the project's
            // own file.
            if (entry.path().filename() == *part) continue;
            fs::create_symlink(entry.path(), real / entry.path().filename(), error);
            if (error) die("cannot link " + entry.path().string() + ": " + error.message());
        }
        if (last) break;
        real /= *part;
        source /= *part;
        fs::create_directories(real, error);
        if (error) die("cannot make " + real.string() + ": " + error.message());
    }
}

const fs::path& ShadowAssets::put(std::string_view bytes) {
    writeBytes(m_file, bytes);
    return m_root;
}

// All calls share one data folder and empty it, so finish with one engine before asking for the
// next.
std::unique_ptr<platform::core::Engine> quietEngine(const fs::path& assetsRoot) {
    // A fresh data folder each time: every input starts from no progress, and the analytics file
    // does not grow over a long run.
    const fs::path data = scratchFolder() / "data";
    std::error_code ignored;
    fs::remove_all(data, ignored);
    fs::create_directories(data, ignored);
    auto engine = app::makeEngine({assetsRoot, data, 1});
    engine->log().setEcho(false);
    return engine;
}

void runFrames(platform::core::Engine& engine, int frames) {
    for (int i = 0; i < frames && !engine.quitRequested(); ++i) engine.runFixedFrame(60.0);
}

void refused(const std::exception& error) {
    // Only the variable's presence counts, so even an empty value turns the messages on.
    static const bool verbose = std::getenv("SCENTSTACK_FUZZ_VERBOSE") != nullptr;
    if (verbose) std::fprintf(stderr, "refused: %s\n", error.what());
}

} // namespace fuzz
