/*
 * Stamps each haptic request with its source and the current frame, then hands it to a replaceable
 * back end.
 */
#include "platform/services/haptics_service.h"

#include <nlohmann/json.hpp>

#include "platform/services/none_haptic_backend.h"

namespace platform::services {

void HapticChannel::play(HapticKind kind) { m_service->play(m_source, kind); }

HapticsService::HapticsService(std::unique_ptr<HapticBackend> backend, const core::Time& time)
    : m_backend(backend ? std::move(backend) : std::make_unique<NoneHapticBackend>()), m_time(time) {}

void HapticsService::play(HapticSource source, HapticKind kind) {
    // While disabled, requests never reach the back end, so they do not appear in its recordings
    // either.
    if (!m_enabled) return;
    m_backend->play(HapticEvent{kind, source, m_time.frameIndex()});
}

void HapticsService::setBackend(std::unique_ptr<HapticBackend> backend) {
    // Null leaves the current back end in place. A replacement destroys the old one along with its
    // recordings, so later dumps list only what the new one kept.
    if (backend) m_backend = std::move(backend);
}

void HapticsService::dumpState(nlohmann::json& dump) const {
    nlohmann::json list = nlohmann::json::array();
    for (const HapticEvent& e : m_backend->recorded())
        list.push_back({{"frame", e.frame}, {"kind", core::enumName(e.kind)}, {"source", core::enumName(e.source)}});
    dump["haptics"] = std::move(list);
}

} // namespace platform::services
