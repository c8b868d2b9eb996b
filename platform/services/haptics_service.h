// Haptics as an engine service: the gameplay's haptics library and the platform haptic feedback,
// two front ends that play a pattern by kind on one shared back end.
#pragma once

#include <memory>

#include "platform/core/engine_service.h"
#include "platform/core/time.h"
#include "platform/services/haptic_backend.h"

namespace platform::services {

class HapticsService;

// One front end; the service owns both, so callers keep only references obtained from it.
class HapticChannel {
public:
    // Plays `kind` once on the service's current back end.
    void play(HapticKind kind);
    // Which front end this is; fixed for its lifetime.
    HapticSource source() const { return m_source; }

private:
    friend class HapticsService;
    HapticChannel(HapticsService& service, HapticSource source) : m_service(&service), m_source(source) {}

    HapticsService* m_service;
    HapticSource m_source;
};

class HapticsService : public core::EngineService {
public:
    // A null `backend` means none; `time` (the engine's) stamps each event with its frame and must
    // outlive the service.
    HapticsService(std::unique_ptr<HapticBackend> backend, const core::Time& time);
    HapticsService(const HapticsService&) = delete;
    HapticsService& operator=(const HapticsService&) = delete;

    // The haptics library that gameplay code plays impacts and notifications through.
    HapticChannel& library() { return m_library; }
    // The platform haptic feedback's shared instance, behind the editor-bound Haptic bridge.
    HapticChannel& platformFeedback() { return m_platform; }

    // Plays `kind` on the back end as coming from `source`; nothing while vibration is off.
    void play(HapticSource source, HapticKind kind);

    // The player's vibration switch: off silences both front ends alike (nothing reaches the
    // back end, so nothing is recorded either). On when made.
    void setEnabled(bool on) { m_enabled = on; }
    bool enabled() const { return m_enabled; }

    // The current back end; valid until the next setBackend().
    HapticBackend& backend() { return *m_backend; }
    // Replaces the back end (a runner that finds a controller); null is refused and ignored.
    void setBackend(std::unique_ptr<HapticBackend> backend);

    // Adds "haptics": every recorded event as {"frame", "kind", "source"}.
    void dumpState(nlohmann::json& dump) const override;

private:
    std::unique_ptr<HapticBackend> m_backend;
    const core::Time& m_time;
    HapticChannel m_library{*this, HapticSource::Library};
    HapticChannel m_platform{*this, HapticSource::Platform};
    bool m_enabled = true;
};

} // namespace platform::services
