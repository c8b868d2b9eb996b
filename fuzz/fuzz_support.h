// What the fuzz targets share: a scratch folder for the process, an assets folder that serves one
// data file from the fuzzer's input beside the project's real files, and a quiet engine over it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/engine.h"

namespace fuzz {

// A folder of this process under the system's temporary folder, removed when the process ends.
const std::filesystem::path& scratchFolder();

// Replaces the file at `path` with `bytes`; aborts when it cannot (the target could not run).
void writeBytes(const std::filesystem::path& path, std::string_view bytes);

// An assets folder that mirrors the project's (every file and folder a link to the original)
// except for the file `<relative>`, which each call replaces with the fuzzer's input. Made once
// per process and per `relative`.
class ShadowAssets {
public:
    explicit ShadowAssets(std::filesystem::path relative);
    // Writes the input in place and returns the root to load from.
    const std::filesystem::path& put(std::string_view bytes);
    const std::filesystem::path& root() const { return m_root; }

private:
    std::filesystem::path m_root;
    std::filesystem::path m_file;
};

// The game's engine over `assetsRoot`, with its data folder in the scratch folder and its log
// kept off standard error. Throws LoadError when the project files are bad.
std::unique_ptr<platform::core::Engine> quietEngine(const std::filesystem::path& assetsRoot);

// Runs `frames` fixed frames of 1/60 s (behaviours see the data the input gave them).
void runFrames(platform::core::Engine& engine, int frames);

// Called where a target's input was refused with a message; prints it when SCENTSTACK_FUZZ_VERBOSE
// is set, to see whether a seed gets past the first checks.
void refused(const std::exception& error);

inline std::string_view asText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace fuzz
