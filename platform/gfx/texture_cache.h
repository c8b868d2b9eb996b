// PNG images of the assets folder as textures of the drawing device, each loaded once: main textures of materials
// ("textures/") and UI sprites ("sprites/"). A missing or broken file is said once, naming the
// file, and the caller draws without it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/vec2.hpp>

#include "platform/gfx/gpu_device.h"

namespace platform::core {
class Engine;
}

namespace platform::gfx {

// The folder the engine's data files come from; null when its asset source is not a folder.
const std::filesystem::path* assetsRoot(core::Engine& engine);

// The file `name` stands for under `folder`: ".png" added when the name has no extension. Empty
// for a name that could leave the folder (absolute, "..", a backslash) or is empty.
std::filesystem::path textureFile(const std::filesystem::path& folder, std::string_view name);

class TextureCache {
public:
    // `folder` under the assets root ("textures", "sprites"); `repeat` wraps texture coordinates
    // (scrolling materials), else they are clamped (sprites). `device` outlives the cache.
    TextureCache(Device& device, std::string folder, bool repeat)
        : m_device(device), m_folder(std::move(folder)), m_repeat(repeat) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    struct Entry {
        TextureHandle texture; // empty when the file could not be loaded
        glm::ivec2 size{0};
    };
    // Reads files from `engine`'s assets folder (and says what fails in its log) from now on;
    // called once per frame, before get(). `engine` must outlive the calls to get() that follow.
    void use(core::Engine& engine);
    // The texture of `name`, loaded on first use. Nothing (an empty handle) before use().
    const Entry& get(const std::string& name);

private:
    // Reads `relative` (under the assets folder) through the engine's asset source.
    Entry load(core::Engine& engine, const std::string& name, const std::filesystem::path& relative) const;

    Device& m_device;
    std::string m_folder;
    bool m_repeat;
    std::unordered_map<std::string, Entry> m_entries;         // by file path; entries never move
    std::unordered_map<std::string, const Entry*> m_byName;  // under m_root
    std::filesystem::path m_root;
    core::Engine* m_engine = nullptr;
};

} // namespace platform::gfx
