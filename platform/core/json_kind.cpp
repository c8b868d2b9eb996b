/*
 * Turns the type of a JSON value into the words of error messages; expectedFound() names the kind
 * and leaves the sentence to expectedFoundText().
 */
#include "platform/core/json_kind.h"

namespace platform::core {

const char* jsonKind(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    // The parser stores whole numbers without a minus sign as unsigned, so 3 and -3 have different
    // types here but must read alike.
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "an integer";
    case nlohmann::json::value_t::number_float: return "a number";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::object: return "an object";
    // Covers the library's binary and discarded values, which JSON text cannot express.
    default: return "a value of no JSON kind";
    }
}

std::string expectedFound(std::string_view expected, const nlohmann::json& found) {
    return expectedFoundText(expected, jsonKind(found));
}

std::string expectedFoundText(std::string_view expected, std::string_view foundText) {
    std::string text = "expected ";
    text += expected;
    text += ", found ";
    text += foundText;
    return text;
}

} // namespace platform::core
