// Included object lists: {"include": "@levels/NAME"} in a scene's objects or children stands for
// the objects of that file, built in its place under the same parent. The included file's ids
// join the including scene's, so each side may name the other's objects with "#id"; faults name
// the file that holds the fault.
#include <algorithm>

#include "platform/core/asset_database.h"
#include "platform/core/scene_builder.h"

namespace platform::core {

namespace {

constexpr size_t kMaxIncludeDepth = 16;

std::string chainText(const std::vector<std::string>& chain, const std::string& last) {
    std::string text;
    for (const auto& name : chain) text += "@levels/" + name + " -> ";
    return text + "@levels/" + last;
}

} // namespace

void SceneBuilder::createEntry(const ObjectDesc& desc, Scope& scope, SceneObject* parent, int depth) {
    if (desc.includeName.empty()) {
        createTree(desc, scope, parent, depth);
        return;
    }
    createIncluded(desc, scope, parent, depth);
}

void SceneBuilder::createIncluded(const ObjectDesc& desc, Scope& scope, SceneObject* parent, int depth) {
    const JsonPath where = desc.path.child("include");
    if (!scope.mayInclude) fail(scope, where, "a template cannot include an object list (only scenes and the lists they include can)");
    const auto& chain = scope.includeChain;
    if (std::find(chain.begin(), chain.end(), desc.includeName) != chain.end())
        fail(scope, where, "object lists include each other in a cycle: " + chainText(chain, desc.includeName));
    if (chain.size() >= kMaxIncludeDepth)
        fail(scope, where, "object lists nest more than " + std::to_string(kMaxIncludeDepth) + " deep");
    try {
        m_includedLists.push_back(std::make_unique<ObjectListDesc>(m_assets.source().loadObjectList(desc.includeName)));
    } catch (const LoadError& e) {
        fail(scope, where, "cannot load object list \"@levels/" + desc.includeName + "\": " + e.what());
    }
    const ObjectListDesc& list = *m_includedLists.back();
    Scope& inner = newScope(list.source.get());
    inner.ids = scope.ids;
    inner.mayInclude = true;
    inner.includeChain = chain;
    inner.includeChain.push_back(desc.includeName);
    inner.includedBy = &scope;
    inner.includePath = where;
    inner.includedBefore = m_includeCounts[desc.includeName]++ > 0;
    for (const auto& o : list.objects) createEntry(o, inner, parent, depth);
}

} // namespace platform::core
