/*
 * Loads the settings file at construction, saves it at quit and copies its values into state
 * dumps.
 */
#include "platform/storage/settings_service.h"

#include <nlohmann/json.hpp>

namespace platform::storage {

SettingsService::SettingsService(const std::filesystem::path& dataFolder, core::Log& log)
    : m_folder(dataFolder), m_settings(dataFolder / "settings.json", log) {
    // A missing or damaged file just leaves the store empty.
    m_settings.load();
}

void SettingsService::onQuit() { m_settings.save(); }

void SettingsService::dumpState(nlohmann::json& dump) const {
    // Starting from object() makes an empty store dump as {}, not null.
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [key, value] : m_settings.entries()) values[key] = value;
    dump["storedSettings"] = values;
}

} // namespace platform::storage
