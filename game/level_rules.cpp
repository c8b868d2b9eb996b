/*
 * Walks the object tree of the level that is switched on and collects a sentence for each broken
 * rule instead of stopping at the first. One pass judges what an object shows by itself and
 * gathers counts, flags and z positions; the rules that need the whole level, such as required
 * objects, zones per bottle and marker distances, run after it. Only a missing run controller or
 * level object ends the check early, since nothing could be walked then.
 */
#include "game/level_rules.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "game/finish_script.h"
#include "game/game_manager.h"
#include "game/level_binding.h"
#include "game/level_layout.h"
#include "game/level_up_script.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/box_collider.h"

namespace L = level_layout;
using platform::core::SceneObject;

namespace {

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Visits the object before its children, depth first, so the level object itself is checked too.
void walk(SceneObject& o, const std::function<void(SceneObject&)>& visit) {
    visit(o);
    for (size_t i = 0; i < o.transform().childCount(); ++i) walk(o.transform().child(i).object(), visit);
}

// World x extent of an object's box, or its point.
std::pair<float, float> spanX(const SceneObject& o) {
    const float x = o.transform().position().x;
    if (const auto* box = o.get<platform::physics::BoxCollider>()) return {x - box->size().x / 2, x + box->size().x / 2};
    return {x, x};
}

} // namespace

std::vector<std::string> checkLevelLayout(platform::core::Engine& engine) {
    std::vector<std::string> broken;
    GameManager* gm = nullptr;
    // Controllers already marked for destruction are skipped; if several remain, the last one in
    // the scene's list is used.
    for (auto* c : engine.scene().components())
        if (auto* g = dynamic_cast<GameManager*>(c); g && !c->destroyRequested()) gm = g;
    if (!gm) return {"the game scene has no run controller (GameManager)"};
    SceneObject* level = gm->currentLevelObject.get();
    if (!level) return {"no level object was switched on"};
    const auto* binding = level->get<LevelBinding>();
    if (!binding) broken.push_back(level->path() + ": the level object has no LevelBinding");
    else if (!binding->first_perfume) broken.push_back(level->path() + ": its LevelBinding names no first bottle");

    int stations = 0, bottles = 0;
    bool finishLine = false, finishTrigger = false, playerFinish = false;
    std::vector<std::pair<float, SceneObject*>> gates, falsers, bottleZ;
    walk(*level, [&](SceneObject& o) {
        const glm::vec3 p = o.transform().position();
        const auto [left, right] = spanX(o);
        if (o.compareTag("Station")) {
            // Counts before comparing, so the third station and each one after it gets its own
            // sentence.
            if (++stations > 2) broken.push_back(o.path() + ": a level has at most two stations (station_1 and station_2)");
        } else if (o.compareTag("Perfume")) {
            ++bottles;
            bottleZ.push_back({p.z, &o});
            if (p.x < L::kBottleMinX - 0.01f || p.x > L::kBottleMaxX + 0.01f || p.z > L::kLastZ)
                broken.push_back(o.path() + ": a bottle at x " + num(p.x) + ", z " + num(p.z) + " lies off the track (x " +
                                 num(L::kBottleMinX) + " .. " + num(L::kBottleMaxX) + ", before z " + num(L::kLastZ) + ")");
        } else if (o.compareTag("falser") || o.compareTag("slower") || o.compareTag("faster") || o.compareTag("BadWoman")) {
            // The right edge of the box counts, not its centre: at x 16 a box 4 wide reaches 18.
            if (right > L::kRoadMinX) broken.push_back(o.path() + ": reaches x " + num(right) + ", over the deposit road (from x 17)");
            if (o.compareTag("falser")) falsers.push_back({p.z, &o});
        } else if (o.compareTag("Finish_Line")) {
            finishLine = true;
        } else if (o.compareTag("Finish")) {
            playerFinish = true;
            if (p.z <= 493.0f) broken.push_back(o.path() + ": the player's Finish lies at z " + num(p.z) + ", not beyond 493");
        }
        // Finish triggers and gates are known by their component, whatever their tag, so these
        // tests stand outside the tag chain.
        if (o.get<FinishScript>()) finishTrigger = true;
        if (o.get<LevelUpScript>()) gates.push_back({p.z, &o});
    });
    if (!finishLine) broken.push_back(level->path() + ": no \"Finish_Line\"");
    if (!finishTrigger) broken.push_back(level->path() + ": no finish trigger (FinishScript)");
    if (!playerFinish) broken.push_back(level->path() + ": no player's \"Finish\" trigger");
    // Needs the bottle total, so it can only run after the walk; a missing binding has been
    // reported above.
    if (binding && static_cast<int>(binding->multiplier_list.size()) < L::zonesNeeded(bottles))
        broken.push_back(level->path() + ": " + std::to_string(binding->multiplier_list.size()) + " multiplier zones for " +
                         std::to_string(bottles) + " bottles, which need " + std::to_string(L::zonesNeeded(bottles)) +
                         " (a taller tower would end in no zone and the level would never end)");
    // Ascending z lets the loop below stop at the first marker beyond a gate.
    std::sort(falsers.begin(), falsers.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (const auto& [z, gate] : gates) {
        // Only bottles at a smaller z than the gate can be in the stack when it arrives there, so
        // they set its longest length.
        int before = 0;
        for (const auto& b : bottleZ) before += b.first < z ? 1 : 0;
        const double need = L::stackLength(before);
        for (const auto& [fz, f] : falsers) {
            if (fz <= z) continue;
            // With a gate at z 100, markers at 80, 130 and 200 and a stack 30 long, 80 is skipped,
            // 130 lies 30 beyond and is reported because equality counts as too close, and 200 is
            // not looked at.
            if (fz - z <= need)
                broken.push_back(gate->path() + ": its re-arm marker lies " + num(fz - z) + " beyond it; the longest stack (" +
                                 std::to_string(before) + " bottles) is " + num(need) + " long and reaches the marker first");
            break;
        }
    }
    return broken;
}
