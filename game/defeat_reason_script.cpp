#include "game/defeat_reason_script.h"

#include <string>

#include "game/player_script.h"
#include "platform/core/type_builder.h"
#include "platform/ui/text_label.h"

SCENTSTACK_REGISTER(DefeatReasonScript, platform::core::Behaviour, "DefeatReasonScript")

void DefeatReasonScript::describe(platform::core::TypeBuilder<DefeatReasonScript>& t) {
    SCENTSTACK_FIELDS(t, player, reasonText);
}

std::string_view DefeatReasonScript::reasonFor(const PlayerScript* p) {
    if (!p) return kNoneArrived;
    bool carrying = false;
    for (const auto& entry : p->stack_list) carrying = carrying || !entry.empty();
    // Bottles sold to customers or sent down the deposit road were not lost: those runs simply
    // brought none to the finish.
    return !carrying && p->lost_total > 0 ? kAllLost : kNoneArrived;
}

void DefeatReasonScript::onEnable() {
    if (auto* label = reasonText.get()) label->text = std::string(reasonFor(player.get()));
}
