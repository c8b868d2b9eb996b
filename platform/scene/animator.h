// The animator: the bool parameters that game code sets by name for an object's animations. No
// clip plays yet; the parameters are the data and logic that playback will read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace platform::scene {

// One bool parameter: its name, the value it starts with and its value now. In data files
// {"name": "isStolen", "default": false}; the state dump adds "value".
struct AnimatorBool {
    std::string name;
    bool defaultValue = false;
    bool value = false;
    bool operator==(const AnimatorBool&) const = default;
};

class Animator : public core::Component {
    SCENTSTACK_TYPE(Animator)

public:
    static void describe(core::TypeBuilder<Animator>& t);

    std::vector<AnimatorBool> parameters;

    // Sets the parameter called `name`. An unknown name changes nothing and is reported in the
    // log once per name.
    void setBool(std::string_view name, bool value);
    // The parameter's value now; false for an unknown name.
    bool getBool(std::string_view name) const;
    bool hasParameter(std::string_view name) const { return find(name) != nullptr; }
    // Every parameter back to its default.
    void resetParameters();

    void onCreate() override { reportDuplicates(); }
    void onEdited() override { reportDuplicates(); }

private:
    const AnimatorBool* find(std::string_view name) const;
    AnimatorBool* find(std::string_view name);
    // A name listed twice would leave the second entry unreachable; say so.
    void reportDuplicates() const;

    std::vector<std::string> m_reportedUnknown;
};

} // namespace platform::scene
