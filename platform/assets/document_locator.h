// Puts a file, line and column on faults that the scene builder finds by JSON path, using the
// positions that the parsed document remembers.
#pragma once

#include <memory>
#include <string>

#include "platform/assets/json_document.h"
#include "platform/core/object_desc.h"

namespace platform::assets {

class DocumentLocator : public core::SourceLocator {
public:
    explicit DocumentLocator(std::shared_ptr<const JsonDocument> document) : m_document(std::move(document)) {}
    std::string describe(const std::string& jsonPath, const std::string& fault) const override;

    // Reads a path written as JsonPath::str() does ("objects[3].components[1].fields.gameMng").
    static JsonPath parsePath(const std::string& text);

private:
    std::shared_ptr<const JsonDocument> m_document;
};

} // namespace platform::assets
