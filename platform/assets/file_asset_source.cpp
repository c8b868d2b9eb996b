#include "platform/assets/file_asset_source.h"

#include <memory>

#include "platform/assets/document_locator.h"
#include "platform/assets/json_cursor.h"
#include "platform/assets/object_reader.h"
#include "platform/core/field_codec.h"
#include "platform/core/object_template.h"

namespace platform::assets {

namespace fs = std::filesystem;

namespace {

// Loads a document and runs `read` on it, turning every DataError into the core's LoadError.
template <class F>
auto withDocument(const fs::path& file, F&& read) {
    try {
        auto doc = std::make_shared<const JsonDocument>(JsonDocument::load(file));
        return read(doc);
    } catch (const DataError& e) {
        throw core::LoadError(e.what());
    }
}

bool safeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ' || c == '/')) return false;
    return name.find("//") == std::string::npos;
}

} // namespace

fs::path FileAssetSource::assetFile(const char* folder, const std::string& name) const {
    if (!safeName(name))
        throw core::LoadError(std::string("bad asset name \"") + name +
                              "\": names use letters, digits, '_', '-', ' ' and '/' between folder names");
    return m_root / folder / (name + ".json");
}

core::ProjectSettings FileAssetSource::loadProject() {
    core::ProjectSettings p;
    withDocument(m_root / "project.json", [&](const std::shared_ptr<const JsonDocument>& doc) {
        JsonCursor r(*doc);
        r.rejectUnknownKeys({"creationOrder", "targetFrameRate"});
        if (auto o = r.find("creationOrder")) o->forEachElement([&](size_t, const JsonCursor& e) { p.creationOrder.push_back(e.asString()); });
        if (auto f = r.find("targetFrameRate")) p.targetFrameRate = f->asInt();
        return 0;
    });
    withDocument(m_root / "scenes" / "index.json", [&](const std::shared_ptr<const JsonDocument>& doc) {
        JsonCursor r(*doc);
        r.rejectUnknownKeys({"scenes"});
        r["scenes"].forEachElement([&](size_t, const JsonCursor& e) {
            std::string name = e.asString();
            if (!safeName(name)) e.fail("bad scene name \"" + name + "\"");
            p.scenes.push_back(std::move(name));
        });
        return 0;
    });
    return p;
}

core::SceneDesc FileAssetSource::loadScene(const std::string& nameOrFile) {
    fs::path file;
    const bool isPath = nameOrFile.find('/') != std::string::npos || nameOrFile.ends_with(".json");
    file = isPath ? fs::path(nameOrFile) : assetFile("scenes", nameOrFile);
    if (!fs::exists(file)) throw core::LoadError(file.string() + ": no such scene file");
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
            if (!f->isObject()) f->fail("expected an object of field values");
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
                m.baseColor = core::codec_detail::color(c->json());
            } catch (const core::FieldFault& f) {
                c->fail(f.what());
            }
        }
        if (auto t = r.find("texture")) m.texture = t->asString();
        if (auto s = r.find("shader")) m.shader = s->asString();
        if (auto o = r.find("textureOffset")) m.textureOffset = o->asVec2();
        if (auto s = r.find("textureScale")) m.textureScale = s->asVec2();
        return m;
    });
}

} // namespace platform::assets
