// FileAssetSource's object lists: assets/levels/NAME.json, or a map saved by the level editor as
// assets/levels/NAME.tmj; files in another form than {"objects": [...]} go through a translator.
#include <memory>

#include "platform/assets/document_locator.h"
#include "platform/assets/file_asset_source.h"
#include "platform/assets/object_list_reader.h"

namespace platform::assets {

core::ObjectListDesc FileAssetSource::loadObjectList(const std::string& name) {
    std::filesystem::path file = assetFile("levels", name);
    if (!std::filesystem::exists(file)) {
        std::filesystem::path map = file;
        map.replace_extension(".tmj");
        if (std::filesystem::exists(map)) file = map;
    }
    return loadObjectListFile(file, name);
}

core::ObjectListDesc FileAssetSource::loadObjectListFile(const std::filesystem::path& file, const std::string& name) const {
    try {
        auto doc = std::make_shared<const JsonDocument>(JsonDocument::load(file));
        for (const auto& translate : m_translators) {
            std::optional<nlohmann::json> objects = translate(*doc, name);
            if (!objects) continue;
            // Faults found later (a reference, a component field) name the translated text, which
            // the translator builds only from values it has checked.
            auto made = std::make_shared<const JsonDocument>(
                JsonDocument::parse(objects->dump(1), doc->fileName() + " (as read into objects)"));
            core::ObjectListDesc d = readObjectList(JsonCursor(*made), name);
            d.source = std::make_shared<DocumentLocator>(made);
            return d;
        }
        core::ObjectListDesc d = readObjectList(JsonCursor(*doc), name);
        d.source = std::make_shared<DocumentLocator>(doc);
        return d;
    } catch (const DataError& e) {
        throw core::LoadError(e.what());
    }
}

} // namespace platform::assets
