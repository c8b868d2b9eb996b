// A customer: only the mark that she has been sprayed. The bottle's contact with a waiting
// customer reads and sets it on the served customer it puts in her place.
#pragma once

#include "platform/core/behaviour.h"

class WomanScript : public platform::core::Behaviour {
    SCENTSTACK_TYPE(WomanScript)

public:
    // Set by the customer conversion, which sprays a customer only once.
    bool isSprayed = false;

    static void describe(platform::core::TypeBuilder<WomanScript>& t);
};
