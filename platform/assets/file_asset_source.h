// Reads the project's files from the assets folder: the project settings, the scene list, scenes,
// templates, settings assets and materials, and the bytes of every other file the game reads. Every fault throws core::LoadError naming the
// file, the JSON path and the line and column.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/json_document.h"
#include "platform/core/asset_database.h"

namespace platform::assets {

class JsonDocument;

// Reads an object-list file written in a form other than {"objects": [...]} (a map of a level
// editor, a list of levels): returns the {"objects": [...]} the file stands for, or nullopt when
// the file is not in its form. Throws DataError (through the document's fail) for a fault.
using ObjectListTranslator = std::function<std::optional<nlohmann::json>(const JsonDocument& file, const std::string& name)>;

class FileAssetSource : public core::AssetSource {
public:
    explicit FileAssetSource(std::filesystem::path root) : m_root(std::move(root)) {}

    const std::filesystem::path& root() const { return m_root; }

    core::ProjectSettings loadProject() override;
    // A name of the scene list, a name under scenes/, or a path to a scene file.
    core::SceneDesc loadScene(const std::string& nameOrFile) override;
    core::ObjectTemplate loadTemplate(const std::string& name) override;
    core::SettingsDesc loadSettings(const std::string& name) override;
    core::Material loadMaterial(const std::string& name) override;
    // `levels/NAME.json`, else `levels/NAME.tmj`: {"objects": [...]}, or what a translator
    // makes of the file; see file_object_list.cpp.
    core::ObjectListDesc loadObjectList(const std::string& name) override;
    // Any file under the folder by its relative path; see AssetSource::readFile.
    std::string readFile(const std::string& relativePath, std::size_t maxBytes) override;
    bool hasFile(const std::string& relativePath) override;
    std::string fileName(const std::string& relativePath) const override { return (m_root / relativePath).string(); }
    // The object list in `file` (anywhere), read as loadObjectList reads its files.
    core::ObjectListDesc loadObjectListFile(const std::filesystem::path& file, const std::string& name) const;
    // Translators are asked in the order added; the first that knows the file's form reads it.
    void addObjectListTranslator(ObjectListTranslator translator) { m_translators.push_back(std::move(translator)); }

private:
    // `<root>/<folder>/<name>.json` for a name made only of letters, digits, '_', '-', ' ' and
    // inner '/': a data file can never name a file outside the assets folder.
    std::filesystem::path assetFile(const char* folder, const std::string& name) const;
    // `<root>/<relativePath>`, or empty for a path that could leave the folder (absolute, "..", a
    // backslash, a NUL) or is empty.
    std::filesystem::path fileUnderRoot(const std::string& relativePath) const;

    std::filesystem::path m_root;
    std::vector<ObjectListTranslator> m_translators;
    // The scene list as last read, to place faults of the scenes it names.
    std::shared_ptr<const JsonDocument> m_sceneList;
};

} // namespace platform::assets
