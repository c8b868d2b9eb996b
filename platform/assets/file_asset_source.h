// Reads the project's data files from the assets folder: the project settings, the scene list,
// scenes, templates, settings assets and materials. Every fault throws core::LoadError naming the
// file, the JSON path and the line and column.
#pragma once

#include <filesystem>

#include "platform/core/asset_database.h"

namespace platform::assets {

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
    // `levels/NAME.json`: {"objects": [...]}; see file_object_list.cpp.
    core::ObjectListDesc loadObjectList(const std::string& name) override;

private:
    // `<root>/<folder>/<name>.json` for a name made only of letters, digits, '_', '-', ' ' and
    // inner '/': a data file can never name a file outside the assets folder.
    std::filesystem::path assetFile(const char* folder, const std::string& name) const;

    std::filesystem::path m_root;
};

} // namespace platform::assets
