// A small level map for a test, written as the level editor would: objects placed as points or
// rectangles at world (x, z), on a map of the shipped size; the game makes the rest.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace test_support {

struct SmallLevel {
    static constexpr int kTile = 16;
    nlohmann::json objects = nlohmann::json::array();

    // A point (w 0) or a rectangle w across and d along, centred at (x, z); returns its id in `id`.
    SmallLevel& add(const std::string& cls, double x, double z, double w = 0, double d = 0, nlohmann::json properties = nullptr) {
        nlohmann::json o = {{"id", static_cast<int>(objects.size()) + 1}, {"name", ""}, {"type", cls}, {"rotation", 0}};
        if (w <= 0) o.update({{"point", true}, {"x", (x + 16) * kTile}, {"y", (510 - z) * kTile}, {"width", 0}, {"height", 0}});
        else o.update({{"x", (x - w / 2 + 16) * kTile}, {"y", (510 - z - d / 2) * kTile}, {"width", w * kTile}, {"height", d * kTile}});
        if (!properties.is_null()) o["properties"] = properties;
        objects.push_back(o);
        return *this;
    }
    SmallLevel& row(double x, double fromZ, double toZ) {
        for (double z = fromZ; z <= toZ; z += 5) add("Bottle", x, z);
        return *this;
    }
    // A hint with `text` at z; its id is the number of objects placed so far.
    SmallLevel& hint(double x, double z, const std::string& text) {
        return add("Hint", x, z, 0, 0, nlohmann::json::array({{{"name", "text"}, {"type", "string"}, {"value", text}}}));
    }
    void write(const std::filesystem::path& file) const {
        std::ofstream(file) << nlohmann::json{{"orientation", "orthogonal"}, {"width", 44}, {"height", 540}, {"tilewidth", kTile},
                                              {"tileheight", kTile},
                                              {"layers", {{{"id", 1}, {"name", "Objects"}, {"type", "objectgroup"}, {"objects", objects}}}}}
                                   .dump();
    }
};

} // namespace test_support
