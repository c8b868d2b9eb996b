#include "app/state_dump.h"

#include "platform/core/log.h"
#include "platform/core/rotation.h"

namespace app {

using platform::core::Engine;

namespace {

nlohmann::json vec(const glm::vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }

nlohmann::json dumpObject(const platform::core::SceneObject& o) {
    nlohmann::json j;
    j["path"] = o.path();
    j["name"] = o.name();
    j["tag"] = o.tag();
    j["active"] = o.activeSelf();
    j["activeInHierarchy"] = o.activeInHierarchy();
    const auto& t = o.transform();
    j["position"] = vec(t.position());
    j["rotation"] = vec(t.eulerAngles());
    j["scale"] = vec(t.lossyScale());
    nlohmann::json comps = nlohmann::json::array();
    for (const auto& c : o.components()) {
        nlohmann::json cj;
        cj["type"] = c->typeName();
        cj["enabled"] = c->enabled();
        nlohmann::json fields = nlohmann::json::object();
        for (const auto& f : c->type().fields) fields[f.name] = f.toJson(*c);
        cj["fields"] = fields;
        comps.push_back(cj);
    }
    j["components"] = comps;
    return j;
}

} // namespace

nlohmann::json dumpState(Engine& engine) {
    nlohmann::json d;
    d["frame"] = engine.time().frameCount();
    d["time"] = engine.time().now();
    d["scene"] = {{"name", engine.scene().name()}, {"index", engine.scene().buildIndex()}, {"file", engine.scene().file()}};
    nlohmann::json objects = nlohmann::json::array();
    for (const auto& o : engine.scene().objects())
        if (!o->destroyRequested()) objects.push_back(dumpObject(*o));
    d["objects"] = objects;
    for (const auto& [type, service] : engine.services()) service->dumpState(d);
    nlohmann::json log = nlohmann::json::array();
    for (const auto& line : engine.log().lines())
        log.push_back({{"level", platform::core::logLevelName(line.level)}, {"text", line.text}});
    d["log"] = log;
    return d;
}

} // namespace app
