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
    core::LoadError at(const JsonPath& path, std::string fault) const override;

private:
    std::shared_ptr<const JsonDocument> m_document;
};

} // namespace platform::assets
