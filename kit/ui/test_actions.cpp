/*
 * Registers the holder of the two test events and lists both as fields of its type description.
 */
#include "kit/ui/test_actions.h"

#include "kit/actions/action_list_codec.h"
#include "platform/core/type_builder.h"

SCENTSTACK_REGISTER(Reusable::UI::TestActions, platform::core::Behaviour, "TestActions")

void Reusable::UI::TestActions::describe(platform::core::TypeBuilder<TestActions>& t) {
    SCENTSTACK_FIELDS(t, onLevelCompleted, onLevelFailed);
}
