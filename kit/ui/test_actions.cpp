#include "kit/ui/test_actions.h"

SCENTSTACK_REGISTER(Reusable::UI::TestActions, platform::core::Behaviour, "TestActions")
