#include "platform/assets/file_asset_source.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/assets/document_locator.h"
#include "platform/assets/json_cursor.h"
#include "platform/assets/object_reader.h"
#include "platform/core/field_codec.h"
#include "platform/core/json_kind.h"
#include "platform/core/type_info.h"
#include "platform/core/object_template.h"
#include "platform/storage/file_io.h"

namespace platform::assets {

namespace fs = std::filesystem;

namespace {

// Loads a document and runs `read` on it; faults leave as DataError, which is the core's
// LoadError with the file, path and place kept apart.
template <class F>
auto withDocument(const fs::path& file, F&& read) {
    // Shared ownership lets a DocumentLocator keep the document after `read` returns, and the heap
    // object stays put while cursors point into it.
    auto doc = std::make_shared<const JsonDocument>(JsonDocument::load(file));
    return read(doc);
}

// Longer names are refused before they reach the file system, which has its own limits.
constexpr std::size_t kMaxNameLength = 200;

// `name` as a message shows it: cut short when long.
std::string shownName(const std::string& name) {
    constexpr std::size_t shown = 60;
    return name.size() <= shown ? name : name.substr(0, shown) + "...";
}

bool safeName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength || name.front() == '/' || name.back() == '/') return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ' || c == '/')) return false;
    return name.find("//") == std::string::npos;
}

// One name of the creation order: "*" once, and otherwise a component type named at most once, so
// that every name sorts to exactly one place.
std::string readCreationEntry(const JsonCursor& entry, const std::vector<std::string>& earlier) {
    std::string name = entry.asString();
    // Runs before the "*" test, so a second "*" is refused as well.
    if (std::find(earlier.begin(), earlier.end(), name) != earlier.end())
        entry.fail("\"" + name + "\" appears more than once");
    if (name == "*") return name;
    const core::TypeInfo* type = core::TypeRegistry::instance().find(name);
    if (!type) entry.fail("unknown component type \"" + name + "\"");
    if (type->category != core::TypeCategory::Component) entry.fail("\"" + name + "\" is not a component type");
    return name;
}

} // namespace

fs::path FileAssetSource::assetFile(const char* folder, const std::string& name) const {
    if (!safeName(name))
        throw core::LoadError(std::string("bad asset name \"") + shownName(name) + "\": names use at most " +
                              std::to_string(kMaxNameLength) + " letters, digits, '_', '-', ' ' and '/' between folder names");
    return m_root / folder / (name + ".json");
}

fs::path FileAssetSource::fileUnderRoot(const std::string& relativePath) const {
    if (relativePath.empty() || relativePath.find('\\') != std::string::npos ||
        relativePath.find('\0') != std::string::npos)
        return {};
    const fs::path relative(relativePath);
    if (relative.is_absolute() || relative.has_root_name()) return {};
    for (const fs::path& part : relative)
        if (part == "..") return {};
    return m_root / relative;
}

std::string FileAssetSource::readFile(const std::string& relativePath, std::size_t maxBytes) {
    const fs::path file = fileUnderRoot(relativePath);
    if (file.empty()) throw core::LoadError("bad asset file name \"" + relativePath + "\": it must stay inside the assets folder");
    storage::ReadResult read = storage::readFileText(file, maxBytes);
    if (read.missing) throw DataError(file.string(), {}, {}, "file not found");
    if (!read.error.empty()) throw DataError(file.string(), {}, {}, "cannot read the file: " + read.error);
    return std::move(read.contents);
}

bool FileAssetSource::hasFile(const std::string& relativePath) {
    const fs::path file = fileUnderRoot(relativePath);
    std::error_code error;
    return !file.empty() && fs::exists(file, error);
}

core::ProjectSettings FileAssetSource::loadProject() {
    core::ProjectSettings p;
    withDocument(m_root / "project.json", [&](const std::shared_ptr<const JsonDocument>& doc) {
        JsonCursor r(*doc);
        r.rejectUnknownKeys({"creationOrder", "targetFrameRate"});
        if (auto o = r.find("creationOrder")) o->forEachElement([&](size_t, const JsonCursor& e) { p.creationOrder.push_back(readCreationEntry(e, p.creationOrder)); });
        if (auto f = r.find("targetFrameRate")) {
            p.targetFrameRate = f->asInt();
            if (p.targetFrameRate <= 0) f->fail("the target frame rate must be at least 1, found " + std::to_string(p.targetFrameRate));
        }
        return 0;
    });
    withDocument(m_root / "scenes" / "index.json", [&](const std::shared_ptr<const JsonDocument>& doc) {
        JsonCursor r(*doc);
        r.rejectUnknownKeys({"scenes"});
        r["scenes"].forEachElement([&](size_t, const JsonCursor& e) {
            std::string name = e.asString();
            if (name.size() > kMaxNameLength)
                e.fail("bad scene name \"" + shownName(name) + "\": longer than " + std::to_string(kMaxNameLength) + " characters");
            if (!safeName(name)) e.fail("bad scene name \"" + name + "\"");
            p.scenes.push_back(std::move(name));
        });
        m_sceneList = doc;
        p.sceneList = std::make_shared<DocumentLocator>(doc);
        return 0;
    });
    return p;
}

core::SceneDesc FileAssetSource::loadScene(const std::string& nameOrFile) {
    fs::path file;
    const bool isPath = nameOrFile.find('/') != std::string::npos || nameOrFile.ends_with(".json");
    file = isPath ? fs::path(nameOrFile) : assetFile("scenes", nameOrFile);
    std::error_code error;
    if (!fs::exists(file, error)) {
        const std::string fault = error && error != std::errc::no_such_file_or_directory
                                      ? file.string() + ": cannot look for the scene file: " + error.message()
                                      : file.string() + ": no such scene file";
        // A name of the scene list is the list's fault, at the place that names it.
        if (!isPath && m_sceneList) {
            const auto& names = m_sceneList->root()["scenes"];
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i] == nameOrFile)
                    m_sceneList->fail(JsonPath().child("scenes").child(i), "the scene \"" + nameOrFile + "\": " + fault);
        }
        throw core::LoadError(fault);
    }
    return withDocument(file, [&](const std::shared_ptr<const JsonDocument>& doc) {
        JsonCursor r(*doc);
        r.rejectUnknownKeys({"scene", "objects"});
        core::SceneDesc d;
        d.file = file.string();
        d.name = r.has("scene") ? r["scene"].asString() : file.stem().string();
        r["objects"].forEachElement([&](size_t, const JsonCursor& e) { d.objects.push_back(readObject(e)); });
        d.source = std::make_shared<DocumentLocator>(doc);
        return d;
    });
}

core::ObjectTemplate FileAssetSource::loadTemplate(const std::string& name) {
    const fs::path file = assetFile("templates", name);
    return withDocument(file, [&](const std::shared_ptr<const JsonDocument>& doc) {
        core::ObjectTemplate t;
        t.name = name;
        t.root = readObject(JsonCursor(*doc));
        // Only the last part of the asset name is used: "enemies/bat" names the root object "bat".
        if (!t.root.name) t.root.name = fs::path(name).filename().string();
        t.source = std::make_shared<DocumentLocator>(doc);
        return t;
    });
}

core::SettingsDesc FileAssetSource::loadSettings(const std::string& name) {
    const fs::path file = assetFile("settings", name);
    return withDocument(file, [&](const std::shared_ptr<const JsonDocument>& doc) {
        JsonCursor r(*doc);
        r.rejectUnknownKeys({"type", "fields"});
        core::SettingsDesc d;
        d.name = name;
        d.type = r["type"].asString();
        if (auto f = r.find("fields")) {
            // Only the kind is tested here. The field values pass on raw, and the source set below
            // lets later faults in them be placed.
            if (!f->isObject()) f->fail(core::expectedFound("an object of field values", f->json()));
            d.fields = f->json();
        }
        d.source = std::make_shared<DocumentLocator>(doc);
        return d;
    });
}

core::Material FileAssetSource::loadMaterial(const std::string& name) {
    const fs::path file = assetFile("materials", name);
    return withDocument(file, [&](const std::shared_ptr<const JsonDocument>& doc) {
        JsonCursor r(*doc);
        r.rejectUnknownKeys({"color", "texture", "shader", "textureOffset", "textureScale"});
        core::Material m;
        m.name = name;
        if (auto c = r.find("color")) {
            try {
                m.baseColor = core::colorFromJson(c->json());
            } catch (const core::FieldFault& f) {
                // The FieldFault knows only the path inside the colour value. Joined to the
                // cursor's path it becomes a path from the document's root, which doc->fail can
                // turn into a line and column.
                doc->fail(c->path().joined(f.subpath()), f.what());
            }
        }
        // An absent key leaves the Material's default, but a null is a present value of the wrong
        // type and fails.
        if (auto t = r.find("texture")) m.texture = t->asString();
        if (auto s = r.find("shader")) m.shader = s->asString();
        if (auto o = r.find("textureOffset")) m.textureOffset = o->asVec2();
        if (auto s = r.find("textureScale")) m.textureScale = s->asVec2();
        return m;
    });
}

} // namespace platform::assets
