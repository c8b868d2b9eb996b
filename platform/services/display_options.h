// The player's choices about how the game looks, kept where the renderer can read them: the
// renderer reads, the settings panel writes.
#pragma once

#include "platform/core/engine_service.h"

namespace platform::services {

class DisplayOptions : public core::EngineService {
public:
    // Whether objects are drawn with their outline; on when made.
    bool outline() const { return m_outline; }
    void setOutline(bool on) { m_outline = on; }

private:
    bool m_outline = true;
};

} // namespace platform::services
