// An asset source that serves scenes, templates, settings and materials built in code, so tests
// can load scenes through the engine's real path (builder, creation order, hooks) without files.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/asset_database.h"
#include "platform/core/object_desc.h"
#include "platform/core/object_template.h"

namespace scentstack_test {

// Names an in-memory "file" in load errors the way a file loader would: "file: path: fault".
class MemoryLocator : public platform::core::SourceLocator {
public:
    explicit MemoryLocator(std::string file) : m_file(std::move(file)) {}
    platform::core::LoadError at(const platform::core::JsonPath& path, std::string fault) const override;

private:
    std::string m_file;
};

class MemoryAssetSource : public platform::core::AssetSource {
public:
    // What loadProject returns (an engine reads it once, when it is made).
    platform::core::ProjectSettings project;

    // Replaces any earlier entry of the same name.
    void addScene(platform::core::SceneDesc scene);
    void addTemplate(platform::core::ObjectTemplate t);
    void addSettings(platform::core::SettingsDesc settings);
    void addMaterial(platform::core::Material material);

    platform::core::ProjectSettings loadProject() override { return project; }
    // Unknown names throw LoadError, as a missing file would.
    platform::core::SceneDesc loadScene(const std::string& nameOrFile) override;
    platform::core::ObjectTemplate loadTemplate(const std::string& name) override;
    platform::core::SettingsDesc loadSettings(const std::string& name) override;
    platform::core::Material loadMaterial(const std::string& name) override;

private:
    std::map<std::string, platform::core::SceneDesc> m_scenes;
    std::map<std::string, platform::core::ObjectTemplate> m_templates;
    std::map<std::string, platform::core::SettingsDesc> m_settings;
    std::map<std::string, platform::core::Material> m_materials;
};

// Description builders that mirror a data file's records. The JSON paths ("objects[1].
// components[0]") are filled in by makeScene / makeTemplate, as the file loader would.
platform::core::ComponentDesc componentDesc(std::string type, nlohmann::json fields = nlohmann::json::object(),
                                            bool enabled = true);
platform::core::ObjectDesc objectDesc(std::string id, std::string name,
                                      std::vector<platform::core::ComponentDesc> components = {},
                                      std::vector<platform::core::ObjectDesc> children = {});
// An instance of template `templateName` with field overrides.
platform::core::ObjectDesc instanceDesc(std::string id, std::string templateName,
                                        std::vector<platform::core::OverrideDesc> overrides = {});
platform::core::SceneDesc makeScene(std::string name, std::vector<platform::core::ObjectDesc> objects);
platform::core::ObjectTemplate makeTemplate(std::string name, platform::core::ObjectDesc root);

} // namespace scentstack_test
