// What field decoders need while a data file is being turned into objects: the objects of the
// same file by "#id", and the shared assets by "@kind/name".
#pragma once

#include <memory>
#include <string_view>

#include "platform/core/object_desc.h"

namespace platform::core {

class SceneObject;
class AssetDatabase;
class Reflected;

class BuildContext {
public:
    virtual ~BuildContext() = default;
    // The object with this id in the file being built; throws FieldFault if there is none.
    virtual SceneObject& resolveObject(std::string_view id) = 0;
    virtual AssetDatabase& assets() = 0;
    // A template named by a field: the builder checks it can be built before the file is accepted.
    virtual void noteTemplate(const std::string& /*name*/) {}
};

// Builds a settings asset from its description; throws LoadError naming the file and the place.
std::unique_ptr<Reflected> buildSettingsAsset(const SettingsDesc& desc, AssetDatabase& assets);

} // namespace platform::core
