#include "platform/assets/document_locator.h"

#include <cctype>

namespace platform::assets {

JsonPath DocumentLocator::parsePath(const std::string& text) {
    JsonPath path;
    size_t i = 0;
    if (!text.empty() && text[0] == '$') ++i;
    while (i < text.size()) {
        if (text[i] == '.') {
            ++i;
            continue;
        }
        if (text[i] == '[') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
                // ["key with \"quotes\""]
                std::string key;
                size_t j = i + 2;
                for (; j < text.size() && text[j] != '"'; ++j) {
                    if (text[j] == '\\' && j + 1 < text.size()) ++j;
                    key += text[j];
                }
                path = path.child(key);
                i = text.find(']', j);
                i = i == std::string::npos ? text.size() : i + 1;
            } else {
                size_t close = text.find(']', i);
                if (close == std::string::npos) break;
                path = path.child(static_cast<size_t>(std::stoul(text.substr(i + 1, close - i - 1))));
                i = close + 1;
            }
            continue;
        }
        size_t end = i;
        while (end < text.size() && text[end] != '.' && text[end] != '[') ++end;
        path = path.child(text.substr(i, end - i));
        i = end;
    }
    return path;
}

std::string DocumentLocator::describe(const std::string& jsonPath, const std::string& fault) const {
    const JsonPath path = parsePath(jsonPath);
    return DataError(m_document->fileName(), path.str(), m_document->locate(path), fault).what();
}

} // namespace platform::assets
