/*
 * Turns JSON object records into description structs. readObject first settles whether a record is
 * an include, a template instance or a plain object, and each kind has its own list of allowed
 * keys. Children go back through readObject, so the structs form the same tree as the file.
 * Component fields and override values are passed on as JSON, next to the path of their record.
 */
#include "platform/assets/object_reader.h"
#include "platform/assets/object_list_reader.h"

#include "platform/core/json_kind.h"

namespace platform::assets {

namespace {

core::ComponentDesc readComponent(const JsonCursor& c) {
    c.rejectUnknownKeys({"type", "enabled", "fields"});
    core::ComponentDesc d;
    d.type = c["type"].asString();
    // An absent key leaves the default that the description struct sets.
    if (auto e = c.find("enabled")) d.enabled = e->asBool();
    if (auto f = c.find("fields")) {
        // Only the outer shape is checked here; the names and values inside are not looked at.
        if (!f->isObject()) f->fail(core::expectedFound("an object of field values", f->json()));
        d.fields = f->json();
    }
    d.path = c.path();
    return d;
}

core::OverrideDesc readOverride(const JsonCursor& o) {
    o.rejectUnknownKeys({"child", "component", "field", "value"});
    core::OverrideDesc d;
    if (auto c = o.find("child")) d.child = c->asString();
    d.component = o["component"].asString();
    d.field = o["field"].asString();
    d.value = o["value"].json();
    d.path = o.path();
    return d;
}

std::string templateName(const JsonCursor& t) {
    const std::string s = t.asString();
    const std::string prefix = "@templates/";
    // Both the prefix and at least one character after it are required: "@templates/door" gives
    // "door".
    if (s.rfind(prefix, 0) != 0 || s.size() == prefix.size()) t.fail(core::expectedFoundText("\"@templates/name\"", "\"" + s + "\""));
    return s.substr(prefix.size());
}

} // namespace

core::ObjectDesc readObject(const JsonCursor& r) {
    if (!r.isObject()) r.fail("expected an object record");
    core::ObjectDesc d;
    d.path = r.path();
    if (auto inc = r.find("include")) {
        // An include stands for the listed objects themselves: nothing else may be set on it.
        r.rejectUnknownKeys({"include"});
        d.includeName = objectListName(*inc);
        return d;
    }
    if (auto t = r.find("template")) {
        // "components" is not allowed on an instance, just as "overrides" is not on a plain
        // object.
        r.rejectUnknownKeys({"template", "id", "name", "tag", "active", "position", "rotation", "scale", "overrides", "children"});
        d.templateName = templateName(*t);
        if (auto o = r.find("overrides")) o->forEachElement([&](size_t, const JsonCursor& e) { d.overrides.push_back(readOverride(e)); });
    } else {
        r.rejectUnknownKeys({"id", "name", "tag", "active", "position", "rotation", "scale", "components", "children"});
        if (auto cs = r.find("components"))
            cs->forEachElement([&](size_t, const JsonCursor& e) { d.components.push_back(readComponent(e)); });
    }
    if (auto v = r.find("id")) d.id = v->asString();
    if (auto v = r.find("name")) d.name = v->asString();
    if (auto v = r.find("tag")) d.tag = v->asString();
    if (auto v = r.find("active")) d.active = v->asBool();
    if (auto v = r.find("position")) d.position = v->asVec3();
    if (auto v = r.find("rotation")) d.rotation = v->asVec3();
    if (auto v = r.find("scale")) d.scale = v->asVec3();
    // A child may itself be an include or a template instance, as it takes the same route.
    if (auto ch = r.find("children")) ch->forEachElement([&](size_t, const JsonCursor& e) { d.children.push_back(readObject(e)); });
    return d;
}

} // namespace platform::assets
