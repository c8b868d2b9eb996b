#include "app/state_dump.h"

#include "platform/core/log.h"
#include "platform/core/rotation.h"

namespace app {

using platform::core::Engine;

namespace {

using Ordered = nlohmann::ordered_json;

Ordered vec(const glm::vec3& v) { return Ordered::array({v.x, v.y, v.z}); }

// Objects and fields keep the order of the scene and of each class's description.
Ordered dumpObject(const platform::core::SceneObject& o) {
    Ordered j;
    j["path"] = o.path();
    j["name"] = o.name();
    j["tag"] = o.tag();
    j["active"] = o.activeSelf();
    j["activeInHierarchy"] = o.activeInHierarchy();
    const auto& t = o.transform();
    j["position"] = vec(t.position());
    j["rotation"] = vec(t.eulerAngles());
    j["scale"] = vec(t.lossyScale());
    Ordered comps = Ordered::array();
    for (const auto& c : o.components()) {
        Ordered cj;
        cj["type"] = c->typeName();
        cj["enabled"] = c->enabled();
        Ordered fields = Ordered::object();
        for (const auto& f : c->type().fields) fields[f.name] = Ordered(f.toJson(*c));
        cj["fields"] = fields;
        comps.push_back(cj);
    }
    j["components"] = comps;
    return j;
}

} // namespace

nlohmann::ordered_json dumpState(Engine& engine) {
    Ordered d;
    d["frame"] = engine.time().frameCount();
    d["time"] = engine.time().now();
    d["scene"] = {{"name", engine.scene().name()}, {"index", engine.scene().buildIndex()}, {"file", engine.scene().file()}};
    Ordered objects = Ordered::array();
    for (const auto& o : engine.scene().objects())
        if (!o->destroyRequested()) objects.push_back(dumpObject(*o));
    d["objects"] = objects;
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
