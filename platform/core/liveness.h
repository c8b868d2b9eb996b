// The shared liveness token behind every handle: an object and its components each own one,
// handles keep a share of it, and it turns false the moment the target is destroyed.
#pragma once

#include <memory>

namespace platform::core {

struct Liveness {
    bool alive = true;
};

// Base of everything a `Ref` can point at.
class Live {
public:
    Live() : m_liveness(std::make_shared<Liveness>()) {}
    Live(const Live&) = delete;
    Live& operator=(const Live&) = delete;
    virtual ~Live() { m_liveness->alive = false; }

    // The token handles share; valid for the lifetime of the handles, not of this object.
    const std::shared_ptr<Liveness>& liveness() const { return m_liveness; }
    // False from the moment destruction was requested.
    bool alive() const { return m_liveness->alive; }

protected:
    void markDead() { m_liveness->alive = false; }

private:
    std::shared_ptr<Liveness> m_liveness;
};

} // namespace platform::core
