// Six named haptics for editor bindings (controls, animation events), each triggering its kind
// once on the platform haptic feedback. Gameplay code plays its haptics through the haptics
// library instead.
#pragma once

#include "kit/singleton/non_persistent_singleton.h"

namespace Reusable::Singleton {

class Haptic : public NonPersistentSingleton<Haptic> {
    SCENTSTACK_TYPE(Haptic)

public:
    void Warning();
    void Failure();
    void Success();
    void Light();
    void Medium();
    void Heavy();

    static void describe(platform::core::TypeBuilder<Haptic>& t);
};

} // namespace Reusable::Singleton
