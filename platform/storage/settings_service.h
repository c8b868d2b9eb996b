// The stored settings as an engine service: one store per run, in the data folder, saved when
// the application quits and shown in the state dump.
#pragma once

#include <filesystem>

#include "platform/core/engine_service.h"
#include "platform/storage/stored_settings.h"

namespace platform::storage {

class SettingsService : public core::EngineService {
public:
    // Opens (and loads) `<dataFolder>/settings.json`; a damaged file is set aside with a warning.
    SettingsService(const std::filesystem::path& dataFolder, core::Log& log);

    StoredSettings& settings() { return m_settings; }
    const std::filesystem::path& dataFolder() const { return m_folder; }

    void onQuit() override;
    void dumpState(nlohmann::json& dump) const override;

private:
    std::filesystem::path m_folder;
    StoredSettings m_settings;
};

} // namespace platform::storage
