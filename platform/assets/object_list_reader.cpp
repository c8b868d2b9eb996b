/*
 * Reads an object list file into its description and takes the list's name out of an "@levels/"
 * reference.
 */
#include "platform/assets/object_list_reader.h"

#include "platform/assets/object_reader.h"

namespace platform::assets {

std::string objectListName(const JsonCursor& value) {
    const std::string s = value.asString();
    const std::string prefix = "@levels/";
    // The size test refuses a bare "@levels/" with no name behind it; "@levels/cave" gives "cave".
    if (s.rfind(prefix, 0) != 0 || s.size() == prefix.size()) value.fail("expected \"@levels/name\", got \"" + s + "\"");
    return s.substr(prefix.size());
}

core::ObjectListDesc readObjectList(const JsonCursor& root, const std::string& name) {
    root.rejectUnknownKeys({"objects"});
    core::ObjectListDesc d;
    d.name = name;
    root["objects"].forEachElement([&](size_t, const JsonCursor& e) { d.objects.push_back(readObject(e)); });
    return d;
}

} // namespace platform::assets
