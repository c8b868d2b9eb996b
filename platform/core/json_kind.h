// The one vocabulary in which every reader of JSON (scene and asset loaders, field decoders,
// stored settings) names what it expected and what it found: "expected a number, found a string".
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform::core {

// The kind of a value as messages name it: "null", "a boolean", "an integer" (a number written
// without fraction or exponent), "a number" (any other), "a string", "an array", "an object".
const char* jsonKind(const nlohmann::json& value);

// "expected <expected>, found <jsonKind(found)>".
std::string expectedFound(std::string_view expected, const nlohmann::json& found);

// "expected <expected>, found <foundText>", for a fault that shows the value itself rather than
// its kind: expectedFoundText("an integer", "2.5").
std::string expectedFoundText(std::string_view expected, std::string_view foundText);

} // namespace platform::core
