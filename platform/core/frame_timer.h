// A timer held in a behaviour's float field (public, edited, dumped) whose frame times are summed
// in double precision beside it, so that float rounding never moves its end by a frame: 240 frames
// of 1/60 s make 4 s, not 3.99998. The field shows the value; a value written to the field from
// elsewhere (the editor, a reset, a copy of the behaviour) is taken up as it stands.
#pragma once

#include "platform/core/time.h"

namespace platform::core {

class FrameTimer {
public:
    // Adds `seconds` (negative for a countdown) to the timer kept in `field`.
    void add(float& field, double seconds) {
        take(field);
        m_value += seconds;
        field = m_seen = static_cast<float>(m_value);
    }
    // Sets the timer kept in `field` to `seconds`.
    void set(float& field, double seconds) {
        m_value = seconds;
        field = m_seen = static_cast<float>(seconds);
        m_taken = true;
    }
    // The timer's value: the field's own if it was written since the timer last wrote it.
    double value(float field) {
        take(field);
        return m_value;
    }
    // Whether the timer has come down to `limit` (to within Time::kEpsilon).
    bool atOrBelow(float field, double limit) { return value(field) <= limit + Time::kEpsilon; }
    // Whether the timer has come up to `limit` (to within Time::kEpsilon).
    bool atOrAbove(float field, double limit) { return value(field) + Time::kEpsilon >= limit; }

private:
    void take(float field) {
        if (m_taken && field == m_seen) return;
        m_value = field;
        m_seen = field;
        m_taken = true;
    }

    double m_value = 0.0;
    float m_seen = 0.0f;
    bool m_taken = false;
};

} // namespace platform::core
