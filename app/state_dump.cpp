/*
 * Builds one JSON document from a running engine: frame count and time, the scene and its objects,
 * whatever the services add, then the log. Objects are first turned into snapshots, and the JSON
 * is made from those. Ordered JSON keeps keys in the order they are assigned, so moving an
 * assignment changes the output.
 */
#include "app/state_dump.h"

#include "platform/core/log.h"
#include "platform/core/object_snapshot.h"

namespace app {

using platform::core::Engine;

namespace {

using Ordered = nlohmann::ordered_json;

Ordered vec(const glm::vec3& v) { return Ordered::array({v.x, v.y, v.z}); }

// Objects and fields keep the order of the scene and of each class's description.
Ordered dumpObject(const platform::core::ObjectSnapshot& o) {
    Ordered j;
    j["path"] = o.path;
    j["name"] = o.name;
    j["tag"] = o.tag;
    j["active"] = o.active;
    j["activeInHierarchy"] = o.activeInHierarchy;
    j["position"] = vec(o.position);
    j["rotation"] = vec(o.rotation);
    j["scale"] = vec(o.scale);
    Ordered comps = Ordered::array();
    for (const auto& c : o.components) {
        Ordered cj;
        cj["type"] = c.type;
        cj["enabled"] = c.enabled;
        // Starting from an empty object makes a component without fields show {} instead of null.
        Ordered fields = Ordered::object();
        for (const auto& f : c.fields) fields[f.info->name] = Ordered(f.value);
        cj["fields"] = fields;
        comps.push_back(cj);
    }
    j["components"] = comps;
    return j;
}

} // namespace

nlohmann::ordered_json dumpState(Engine& engine) {
    Ordered d;
    d["frames"] = engine.time().frameCount();
    d["time"] = engine.time().now();
    d["scene"] = {{"name", engine.scene().name()}, {"index", engine.scene().buildIndex()}, {"file", engine.scene().file()}};
    // Objects already marked for destruction can still be in the scene's list; they are left out.
    Ordered objects = Ordered::array();
    for (const auto& o : engine.scene().objects())
        if (!o->destroyRequested()) objects.push_back(dumpObject(platform::core::snapshotObject(*o)));
    d["objects"] = objects;
    // The services share one plain JSON object, which sorts its keys, so their order here does not
    // follow the order of the services.
    nlohmann::json services = nlohmann::json::object();
    for (const auto& [type, service] : engine.services()) service->dumpState(services);
    for (const auto& [key, value] : services.items()) d[key] = Ordered(value);
    Ordered log = Ordered::array();
    for (const auto& line : engine.log().lines())
        log.push_back({{"level", platform::core::logLevelName(line.level)}, {"text", line.text}});
    d["log"] = log;
    return d;
}

} // namespace app
