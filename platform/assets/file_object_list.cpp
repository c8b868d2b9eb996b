// FileAssetSource's object lists: assets/levels/NAME.json.
#include <memory>

#include "platform/assets/document_locator.h"
#include "platform/assets/file_asset_source.h"
#include "platform/assets/object_list_reader.h"

namespace platform::assets {

core::ObjectListDesc FileAssetSource::loadObjectList(const std::string& name) {
    const std::filesystem::path file = assetFile("levels", name);
    try {
        // The cursor below points into this document, so it must outlive the reading.
        auto doc = std::make_shared<const JsonDocument>(JsonDocument::load(file));
        core::ObjectListDesc d = readObjectList(JsonCursor(*doc), name);
        // The locator shares ownership of the document, so its positions remain available after
        // the local pointer is gone.
        d.source = std::make_shared<DocumentLocator>(doc);
        return d;
    } catch (const DataError& e) {
        throw core::LoadError(e.what());
    }
}

} // namespace platform::assets
