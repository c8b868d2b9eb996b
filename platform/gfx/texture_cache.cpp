/*
 * Loads PNG files from an engine's assets folder as textures and remembers the outcome of each
 * name, failures included. use() picks the engine and its root folder; get() then looks a name up
 * in m_byName, next by full path in m_entries, and calls load() when both miss. Entries stay in
 * the map until the destructor gives their textures back to the device, which keeps the pointers
 * held by m_byName valid.
 */
#include "platform/gfx/texture_cache.h"

#include <algorithm>
#include <vector>

#include "platform/assets/file_asset_source.h"
#include "platform/core/asset_database.h"
#include "platform/core/engine.h"
#include "platform/core/load_error.h"
#include "platform/gfx/png_file.h"

namespace platform::gfx {

namespace fs = std::filesystem;

const fs::path* assetsRoot(core::Engine& engine) {
    if (!engine.assets().hasSource()) return nullptr;
    // The pointer leads into the asset source itself, so it is good for as long as that source
    // lives.
    if (const auto* files = dynamic_cast<const assets::FileAssetSource*>(&engine.assets().source())) return &files->root();
    return nullptr;
}

fs::path textureFile(const fs::path& folder, std::string_view name) {
    if (name.empty() || name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return {};
    const fs::path relative(name);
    if (relative.is_absolute() || relative.has_root_name()) return {};
    // Whole path parts are compared: "a..b" passes, while "a/../b" is refused although it would
    // end inside the folder.
    for (const fs::path& part : relative)
        if (part == "..") return {};
    fs::path file = folder / relative;
    // "hero" becomes "hero.png"; "v1.2" counts as having the extension ".2" and stays as it is.
    if (!relative.has_extension()) file += ".png";
    return file;
}

TextureCache::~TextureCache() {
    for (auto& [name, e] : m_entries) m_device.destroy(e.texture);
}

void TextureCache::use(core::Engine& engine) {
    m_engine = &engine;
    // Names are remembered per assets folder: an engine over another folder loads its own files.
    static const fs::path kNone;
    const fs::path* root = assetsRoot(engine);
    if (!root) root = &kNone;
    if (*root != m_root) {
        m_root = *root;
        // m_entries is kept, since its keys contain the root: going back to an earlier folder
        // finds its textures without loading them again.
        m_byName.clear();
    }
}

const TextureCache::Entry& TextureCache::get(const std::string& name) {
    static const Entry kNothing;
    if (!m_engine) return kNothing;
    core::Engine& engine = *m_engine;
    if (auto known = m_byName.find(name); known != m_byName.end()) return *known->second;
    const fs::path relative = m_root.empty() ? fs::path() : textureFile(m_folder, name);
    // The path is the key, so "hero" and "hero.png" share one texture. A name without a usable
    // path is keyed by root and name instead, which gives it an entry of its own to remember the
    // failure by.
    const std::string key = relative.empty() ? "?" + m_root.string() + "?" + name : (m_root / relative).string();
    auto found = m_entries.find(key);
    // A failed load is stored too, as an empty entry; without that the file would be read and the
    // warning logged on every call.
    if (found == m_entries.end()) found = m_entries.emplace(key, load(engine, name, relative)).first;
    m_byName.emplace(name, &found->second);
    return found->second;
}

TextureCache::Entry TextureCache::load(core::Engine& engine, const std::string& name, const fs::path& relative) const {
    const std::string what = m_folder == "sprites" ? "sprite" : "main texture";
    if (relative.empty() && m_root.empty()) {
        engine.log().warning("Renderer: the " + what + " \"" + name + "\" cannot be loaded: the engine has no assets folder; "
                             "drawn without it");
        return {};
    }
    if (relative.empty()) {
        engine.log().warning("Renderer: the " + what + " \"" + name + "\" is not a file name under " + m_folder +
                             "/; drawn without it");
        return {};
    }
    // A non-empty `relative` means that use() found a root, and so that the engine has a source to
    // ask.
    core::AssetSource& source = engine.assets().source();
    const std::string file = source.fileName(relative.generic_string());
    Image image;
    std::string error;
    try {
        decodePng(source.readFile(relative.generic_string(), kMaxPngFileBytes), file, image, error);
    } catch (const core::LoadError& fault) {
        error = fault.what();
    }
    // Both kinds of failure meet here: a decoding error written by decodePng() and a read error
    // thrown as LoadError.
    if (!error.empty()) {
        engine.log().warning("Renderer: the " + what + " \"" + name + "\" cannot be loaded (" + error + "); drawn without it");
        return {};
    }
    const int largest = m_device.maxTextureSize();
    if (image.size.x > largest || image.size.y > largest) {
        engine.log().warning("Renderer: the " + what + " \"" + name + "\" (" + file + ") is " +
                             std::to_string(image.size.x) + "x" + std::to_string(image.size.y) + ", larger than the " +
                             std::to_string(largest) + " pixels a texture may have; drawn without it");
        return {};
    }
    // PNG rows run from the top and texture v from the bottom: upload flipped by reading the rows
    // in file order and letting v = 1 be the image's top.
    std::vector<uint8_t> flipped(image.rgba.size());
    // Four bytes a pixel. In an image 3 rows high, file row 0 goes to row 2 and row 2 to row 0.
    const size_t row = static_cast<size_t>(image.size.x) * 4;
    for (int y = 0; y < image.size.y; ++y)
        std::copy_n(&image.rgba[static_cast<size_t>(y) * row], row, &flipped[static_cast<size_t>(image.size.y - 1 - y) * row]);
    Entry e;
    e.size = image.size;
    e.texture = m_device.createTexture(
        {image.size, TextureFormat::Rgba8, TextureFilter::Mipmapped, m_repeat ? TextureWrap::Repeat : TextureWrap::Clamp},
        flipped.data());
    return e;
}

} // namespace platform::gfx
