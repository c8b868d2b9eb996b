/*
 * Builds a fault for a JSON path, placed at its nearest existing ancestor when absent.
 */
#include "platform/assets/document_locator.h"

#include <utility>

namespace platform::assets {

core::LoadError DocumentLocator::at(const JsonPath& path, std::string fault) const {
    return DataError(m_document->fileName(), path, m_document->locate(path), std::move(fault));
}

} // namespace platform::assets
