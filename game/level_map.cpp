/*
 * Turns a level map drawn in a tile map editor into the JSON object list of one level.
 * readLevelMap recognises the document and hands it to a MapReader, which checks the grid, walks
 * the layers to collect a Placed record per object, holds the records against the layout rules,
 * and then builds the level object with its children, finish and bindings. The order matters:
 * world positions need the tile sizes from the grid, and build relies on limits that
 * checkPlacements has enforced. A broken rule stops the reading with an error that names the place
 * in the file.
 */
#include "game/level_map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "game/level_layout.h"
#include "platform/assets/json_cursor.h"
#include "platform/assets/json_document.h"

namespace level_map {

using nlohmann::json;
using platform::assets::JsonCursor;
using platform::assets::JsonDocument;
using platform::assets::JsonPath;
namespace L = level_layout;

namespace {

// ---- the classes a designer places -----------------------------------------------------------

// The longest hint text that fits the banner's one line on a phone held upright.
constexpr size_t kMaxHintChars = 48;

// The kinds of property a class can have. readProperty matches them against the type the editor
// wrote, where a Float also takes an int.
enum class PropType { Bool, Float, String };

// The fallback is what an object gets when the map leaves the property out, so build can read a
// class's properties without testing for them.
struct PropSpec {
    const char* name;
    PropType type;
    json fallback;
};

struct ClassSpec {
    const char* name;
    std::vector<PropSpec> props;
};

// The classes a map may place. A class added here is accepted by readObject at once, but without a
// branch in build its objects vanish silently, and checkPlacements treats it as 20 wide unless
// defaultWidth knows it.
const std::vector<ClassSpec>& classes() {
    static const std::vector<ClassSpec> all = {
        {"Bottle", {{"tilted", PropType::Bool, false}}},
        {"Station", {}},
        {"Obstacle", {}},
        {"ThiefHands", {{"side", PropType::String, "both"}}},
        {"Customer", {}},
        {"LevelUpGate", {}},
        {"DepositGate", {}},
        {"Faucet", {{"timer", PropType::Float, 7.0}}},
        {"Slower", {}},
        {"Faster", {}},
        {"Falser", {}},
        {"Hint", {{"text", PropType::String, ""}}},
    };
    return all;
}

// These are also the words the editor writes as property types, so an error message names both
// sides in the same terms.
const char* typeName(PropType t) {
    switch (t) {
    case PropType::Bool: return "bool";
    case PropType::Float: return "float";
    case PropType::String: return "string";
    }
    return "?";
}

// Built from the table, so the error for an unknown class stays in step with it.
std::string knownClasses() {
    std::string s;
    for (const auto& c : classes()) s += (s.empty() ? "" : ", ") + std::string(c.name);
    return s;
}

// One object as the designer placed it, in world units.
struct Placed {
    std::string cls;
    int id = 0;
    std::string name;
    // The centre of the placement, for a rectangle too.
    float x = 0, z = 0;
    float width = 0, depth = 0;  // 0: a point, or a rectangle of no size in that direction
    json props;                  // every property of the class, defaults filled in
    // Where the object, or the property at fault, stands in the document; fail reports it.
    JsonPath path;

    std::string label() const {
        return "object " + std::to_string(id) + " \"" + name + "\" (class " + cls + ")";
    }
    // For a rectangle 4.5 tiles wide, widthOr(3) gives 4.5; for a point it gives 3.
    float widthOr(float w) const { return width > 0 ? width : w; }
    float depthOr(float d) const { return depth > 0 ? depth : d; }
};

// Formats numbers for messages: %g prints 13 where std::to_string would print 13.000000.
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Rounds a world value to 1/1000 so that the objects made read as the designer placed them
// (a tile of 16 pixels gives 0.0625 steps, kept exactly).
double tidy(double v) { return std::round(v * 10000.0) / 10000.0; }

// Goes through tidy, which keeps four decimals: 1.23456 is written as 1.2346.
json vec3(double x, double y, double z) { return json::array({tidy(x), tidy(y), tidy(z)}); }

json trigger(double w, double h, double d) {
    return {{"type", "BoxCollider"}, {"fields", {{"size", vec3(w, h, d)}, {"isTrigger", true}}}};
}

json look(const std::string& name) { return {{"template", "@templates/look/" + name}}; }

// Stretches a look across the track to match its trigger. sx is the wanted width over the look's
// default width, so a station 10 wide gets 10 / 20 = 0.5. A factor within 0.0001 of 1 writes no
// scale.
json lookScaled(const std::string& name, double sx) {
    json l = look(name);
    if (std::abs(sx - 1.0) > 1e-4) l["scale"] = json::array({tidy(sx), 1, 1});
    return l;
}

// The reference that built components use to reach the run controller. build makes no GameManager
// itself, so the scene that includes the level has to hold one under this id.
const json kGameMng = "#gm/GameManager";

// Reads one map, once: read appends to m_placed and builds from it, so a second call would add the
// same objects again. The document is held by reference and must outlive the reader.
class MapReader {
public:
    // m_id is computed from the member m_name, because the parameter has been moved from by then.
    // This relies on m_name being declared before m_id.
    MapReader(const JsonDocument& doc, std::string name) : m_doc(doc), m_name(std::move(name)), m_id(levelId(m_name)) {}

    json read() {
        JsonCursor root(m_doc);
        readGrid(root);
        root["layers"].forEachElement([&](size_t, const JsonCursor& layer) { readLayer(layer); });
        // Runs after all layers are read, since the limits on stations and bottles count across
        // layers.
        checkPlacements();
        return build();
    }

private:
    // Does not return, so the code after a check can rely on the rule having been kept.
    [[noreturn]] void fail(const Placed& p, const std::string& rule) const { m_doc.fail(p.path, p.label() + ": " + rule); }

    void readGrid(const JsonCursor& root) {
        const std::string orientation = root["orientation"].asString();
        if (orientation != "orthogonal")
            root["orientation"].fail("a level map is orthogonal (seen from above), not \"" + orientation + "\"");
        if (auto inf = root.find("infinite"); inf && inf->asBool()) inf->fail("a level map has a fixed size, not an infinite one");
        const int w = root["width"].asInt(), h = root["height"].asInt();
        // The size is fixed because one tile is one world unit and readObject places objects by
        // kLeftX, kBottomZ and kRows; a map of another size would be shifted along the track.
        if (w != kColumns || h != kRows)
            root["width"].fail("a level map is " + std::to_string(kColumns) + " x " + std::to_string(kRows) +
                               " tiles (x " + num(kLeftX) + " .. " + num(kLeftX + kColumns) + " across, z " + num(kBottomZ) +
                               " .. " + num(kBottomZ + kRows) + " along), not " + std::to_string(w) + " x " + std::to_string(h));
        m_tileW = root["tilewidth"].asFloat();
        m_tileH = root["tileheight"].asFloat();
        if (m_tileW <= 0 || m_tileH <= 0) root["tilewidth"].fail("tiles must have a size");
    }

    // Opens groups to any depth and takes their objects in file order. Layer names and visibility
    // are not looked at, so objects on a hidden layer are built too.
    void readLayer(const JsonCursor& layer) {
        const std::string type = layer["type"].asString();
        if (type == "group") {
            if (auto inner = layer.find("layers")) inner->forEachElement([&](size_t, const JsonCursor& l) { readLayer(l); });
        } else if (type == "objectgroup") {
            layer["objects"].forEachElement([&](size_t, const JsonCursor& o) { readObject(o); });
        }
        // Tile and image layers are the background the designer places objects on.
    }

    void readObject(const JsonCursor& o) {
        Placed p;
        p.path = o.path();
        p.id = o.has("id") ? o["id"].asInt() : 0;
        p.name = o.has("name") ? o["name"].asString() : "";
        // The editor wrote the class as "type" up to 1.8 and as "class" in 1.9.
        if (auto c = o.find("class"); c && !c->asString().empty()) p.cls = c->asString();
        else if (auto t = o.find("type")) p.cls = t->asString();
        const ClassSpec* spec = nullptr;
        for (const auto& c : classes())
            if (p.cls == c.name) spec = &c;
        if (!spec) {
            // Gives the error's label a readable class when the object has none.
            if (p.cls.empty()) p.cls = "none";
            fail(p, "unknown class; a level map places " + knownClasses());
        }
        // These keys mark the editor's other shapes; gid is the one a tile object carries.
        for (const char* shape : {"polygon", "polyline", "text", "gid"})
            if (o.has(shape)) fail(p, std::string("a level object is a point or a rectangle, not a ") + (std::string(shape) == "gid" ? "tile" : shape));
        if (o.has("rotation") && std::abs(o["rotation"].asFloat()) > 1e-4f)
            fail(p, "a level object is not rotated in the editor (a bottle lies down with its \"tilted\" property)");
        const float px = o["x"].asFloat(), py = o["y"].asFloat();
        const float pw = o.has("width") ? o["width"].asFloat() : 0.0f, ph = o.has("height") ? o["height"].asFloat() : 0.0f;
        const bool point = o.has("point") && o["point"].asBool();
        // The editor stores a rectangle by its top left corner. With 16-pixel tiles, x 32 and
        // width 48 give a centre at 56 pixels, which is 3.5 units from the left edge, and a width
        // of 3.
        const float cx = point ? px : px + pw / 2, cy = point ? py : py + ph / 2;
        p.x = kLeftX + cx / m_tileW;
        // Pixels count down from the top of the map while z grows from its bottom edge, hence the
        // subtraction: a centre two tiles above the bottom lies at kBottomZ + 2.
        p.z = kBottomZ + (kRows * m_tileH - cy) / m_tileH;
        p.width = point ? 0.0f : pw / m_tileW;
        p.depth = point ? 0.0f : ph / m_tileH;
        p.props = json::object();
        // Defaults go in first, so that the properties found in the file overwrite them.
        for (const auto& s : spec->props) p.props[s.name] = s.fallback;
        if (auto props = o.find("properties")) props->forEachElement([&](size_t, const JsonCursor& e) { readProperty(p, *spec, e); });
        m_placed.push_back(std::move(p));
    }

    void readProperty(Placed& p, const ClassSpec& spec, const JsonCursor& e) {
        const std::string name = e["name"].asString();
        const PropSpec* s = nullptr;
        for (const auto& c : spec.props)
            if (name == c.name) s = &c;
        // A copy that carries the property's path, so an error points at the property rather than
        // at the whole object.
        Placed at = p;
        at.path = e.path();
        if (!s) {
            std::string known;
            for (const auto& c : spec.props) known += (known.empty() ? "" : ", ") + std::string(c.name);
            fail(at, "unknown property \"" + name + "\"; class " + p.cls + " has " + (known.empty() ? "none" : known));
        }
        // The map format leaves the type out for strings.
        const std::string type = e.has("type") ? e["type"].asString() : "string";
        const JsonCursor v = e["value"];
        // The declared type and the JSON value must both fit, so that build can convert the stored
        // value to a bool, string or number without checking again.
        const bool ok = (s->type == PropType::Bool && type == "bool" && v.isBool()) ||
                        (s->type == PropType::Float && (type == "float" || type == "int") && v.isNumber()) ||
                        (s->type == PropType::String && type == "string" && v.isString());
        if (!ok)
            fail(at, "property \"" + name + "\" is a " + typeName(s->type) + ", not a " + type + " (" + v.json().dump() + ")");
        p.props[name] = v.json();
    }

    // ---- the layout rules the designer's placements must keep ------------------------------

    void checkPlacements() {
        int stations = 0;
        for (const Placed& p : m_placed) {
            const bool acrossLane = p.cls == "Station" || p.cls == "LevelUpGate" || p.cls == "Slower" || p.cls == "Faster" ||
                                    p.cls == "Falser";
            // Faucets stand beside the track and are held to their x alone; the z range and the
            // width check below do not apply to them.
            if (p.cls == "Faucet") {
                if (p.x > L::kFaucetMaxX)
                    fail(p, "off the track side: a faucet stands beside the track, at x " + num(L::kFaucetMaxX) + " or less (found x " +
                                num(p.x) + ")");
                continue;
            }
            if (p.cls != "Hint" && (p.z < L::kFirstZ || p.z > L::kLastZ))
                fail(p, "off the track: objects lie between z " + num(L::kFirstZ) + " and the finish line's " + num(L::kLastZ) +
                            " (found z " + num(p.z) + ")");
            if (p.cls == "Bottle" && (p.x < L::kBottleMinX || p.x > L::kBottleMaxX))
                fail(p, "off the track: bottles lie within x " + num(L::kBottleMinX) + " .. " + num(L::kBottleMaxX) +
                            ", where the stack can reach them (found x " + num(p.x) + ")");
            if (p.cls == "ThiefHands") {
                const std::string side = p.props["side"];
                if (side != "both" && side != "left" && side != "right")
                    fail(p, "property \"side\" is \"both\", \"left\" or \"right\", not \"" + side + "\"");
                // Hands are built at fixed x positions, so the x and width drawn for them are not
                // checked.
                continue;
            }
            if (p.cls == "Hint") {
                const std::string text = p.props["text"];
                if (text.find_first_not_of(" \t") == std::string::npos)
                    fail(p, "a hint shows its property \"text\" in one line, and this one has none");
                // Counts UTF-8 characters, not bytes, by skipping continuation bytes, whose top
                // two bits are 10. An "é" is stored as C3 A9; A9 & C0 is 80, so the pair counts
                // once.
                const size_t chars = static_cast<size_t>(
                    std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
                if (chars > kMaxHintChars)
                    fail(p, "a hint shows in one line: its text has " + std::to_string(chars) + " characters, at most " +
                                std::to_string(kMaxHintChars) + " fit");
                continue;
            }
            if (p.cls == "Bottle") continue;
            // The level binding has fields for two stations, so a third would have nowhere to go.
            if (p.cls == "Station" && ++stations > 2)
                fail(p, "a level has at most two stations (the run controller's station_1 and station_2)");
            const float w = p.widthOr(defaultWidth(p.cls));
            const float left = p.x - w / 2, right = p.x + w / 2;
            const float maxRight = (p.cls == "DepositGate") ? L::kRoadMinX : (acrossLane ? L::kAcrossMaxX : L::kLaneObjectMaxX);
            // The small tolerance absorbs float rounding at the edges. An obstacle point at x 14.5
            // spans 13 .. 16 and passes; at x 15 it would reach 16.5 and fail.
            if (left < L::kAcrossMinX - 1e-3f || right > maxRight + 1e-3f)
                fail(p, "off the track: it spans x " + num(left) + " .. " + num(right) + ", outside " + num(L::kAcrossMinX) + " .. " +
                            num(maxRight) + (maxRight <= L::kRoadMinX ? " (the deposit road begins at x 17)" : ""));
        }
        // The extra one is the first bottle, which build adds itself. 31 bottles need 31 - 8 + 1 =
        // 24 zones, the most there are; 32 would need 25. The error names the map as a whole,
        // since no single bottle is at fault.
        const int bottles = 1 + static_cast<int>(std::count_if(m_placed.begin(), m_placed.end(), [](const Placed& p) { return p.cls == "Bottle"; }));
        if (L::zonesNeeded(bottles) > L::kMaxZones)
            m_doc.fail(JsonPath(), "the map places " + std::to_string(bottles) + " bottles (with the first), which need " +
                                       std::to_string(L::zonesNeeded(bottles)) + " multiplier zones; the tower has looks for " +
                                       std::to_string(L::kMaxZones) + " (at most " + std::to_string(L::kMaxZones + 7) + " bottles)");
    }

    // Must agree with the widths build falls back to, or the check would measure something other
    // than what is built.
    static float defaultWidth(const std::string& cls) {
        if (cls == "Obstacle") return L::kObstacleWidth;
        if (cls == "Customer") return L::kCustomerWidth;
        if (cls == "DepositGate") return L::kDepositWidth;
        return L::kAcrossWidth;
    }

    // ---- the level object ------------------------------------------------------------------

    std::string sub(const std::string& what) const { return m_id + "_" + what; }

    // A placement without a width goes to x 6, where the default width of 20 covers x -4 .. 16.
    static double laneX(const Placed& p) { return p.width > 0 ? p.x : L::kAcrossX; }

    json build() {
        std::vector<const Placed*> byZ;
        for (const auto& p : m_placed) byZ.push_back(&p);
        // Order along the track decides the station numbers and where one gate's stretch ends and
        // the next begins; equal z keeps file order. The pointers reach into m_placed, which must
        // not change while they are in use.
        std::stable_sort(byZ.begin(), byZ.end(), [](const Placed* a, const Placed* b) { return a->z < b->z; });

        json children = json::array();
        children.push_back({{"name", "Track"}, {"position", vec3(5, 4.5, 240)}, {"scale", vec3(20, 1, 540)},
                            {"components", {{{"type", "MeshRenderer"}, {"fields", {{"mesh", "box"}, {"material", "@materials/Track"}}}}}}});
        // The trigger is 8 wide around x 21, so it covers x 17 .. 25. These literals have to stay
        // in step with kRoadMinX and kRoadMaxX.
        children.push_back({{"id", sub("road")}, {"name", "DepositRoad"}, {"tag", "DepositRoad"}, {"position", vec3(21, 6.5, 250)},
                            {"components", {trigger(8, 8, 480)}}, {"children", {look("deposit_road")}}});
        // Not placed by the designer. It has an id because the level binding refers to it as
        // first_perfume.
        children.push_back(bottle(sub("first"), "Perfume_First", L::kFirstBottleX, L::kFirstBottleZ, false));

        int n = 0;
        for (const Placed& p : m_placed)
            if (p.cls == "Bottle") {
                // Named bottles count as well: if the first bottle in the file has a name and the
                // second has none, the second becomes Perfume_2.
                ++n;
                children.push_back(bottle("", p.name.empty() ? "Perfume_" + std::to_string(n) : p.name, p.x, p.z, p.props["tilted"]));
            }
        const int bottles = n + 1;

        // A station the map lacks stays null, and LevelBinding copies empty references too, so the
        // station of a level played before does not linger.
        json stationIds = json::array({nullptr, nullptr});
        int k = 0;
        for (const Placed* p : byZ)
            if (p->cls == "Station") {
                // Numbers follow z, so station 1 is the one the player meets first. The Faster
                // trigger is a child with a local position, which keeps it 6 ahead of its station.
                ++k;
                const double w = p->widthOr(L::kAcrossWidth);
                const std::string tag = "faster" + std::to_string(k);
                stationIds[k - 1] = "#" + sub("station" + std::to_string(k));
                children.push_back(
                    {{"id", sub("stationgroup" + std::to_string(k))},
                     {"name", "Station" + std::to_string(k)},
                     {"position", vec3(laneX(*p), L::kTriggerY, p->z)},
                     {"children",
                      {{{"id", sub("station" + std::to_string(k))}, {"name", "Station"}, {"tag", "Station"},
                        {"components", {trigger(w, L::kTriggerHeight, 2)}}, {"children", {lookScaled("station", w / L::kAcrossWidth)}}},
                       {{"name", "Faster" + std::to_string(k)}, {"tag", tag}, {"position", vec3(0, 0, L::kStationFasterAhead)},
                        {"components", {trigger(w, L::kTriggerHeight, 1)}}}}}});
            }
        for (const Placed& p : m_placed) {
            if (p.cls == "Obstacle") {
                // The look is stretched across the track only: an obstacle drawn 4.5 wide gets a
                // factor of 4.5 / 3 = 1.5. Its drawn depth goes to the trigger alone.
                const double w = p.widthOr(L::kObstacleWidth);
                children.push_back({{"name", p.name.empty() ? "Obstacle" : p.name}, {"tag", "Obstacle"},
                                    {"position", vec3(p.x, L::kTriggerY, p.z)},
                                    {"components", {trigger(w, L::kTriggerHeight, p.depthOr(2))}},
                                    {"children", {lookScaled("obstacle", w / L::kObstacleWidth)}}});
            }
        }
        for (const Placed& p : m_placed)
            if (p.cls == "ThiefHands") {
                const std::string side = p.props["side"];
                // "both" passes this test and the next one, so it makes two hands.
                if (side != "right") children.push_back(hand("LeftHand", L::kLeftHandX, p.z, false));
                if (side != "left") children.push_back(hand("RightHand", L::kRightHandX, p.z, true));
            }
        for (const Placed& p : m_placed)
            if (p.cls == "Customer") {
                children.push_back({{"name", p.name.empty() ? "Customer" : p.name}, {"tag", "BadWoman"},
                                    {"position", vec3(p.x, L::kTriggerY, p.z)},
                                    {"components", {trigger(p.widthOr(L::kCustomerWidth), L::kTriggerHeight, 2)}},
                                    {"children", {look("customer_waiting")}}});
            }
        for (const Placed& p : m_placed)
            if (p.cls == "Hint") {
                // The key names the map and the object, so moving the hint or changing its words
                // keeps it seen; a hint placed anew shows again.
                children.push_back({{"name", p.name.empty() ? "Hint" : p.name},
                                    {"position", vec3(p.x, L::kTriggerY, p.z)},
                                    {"components",
                                     {{{"type", "LevelHint"},
                                       {"fields", {{"text", p.props["text"]}, {"key", "HINT_" + m_id + "_" + std::to_string(p.id)}}}}}}});
            }
        for (const Placed& p : m_placed) {
            if (p.cls == "LevelUpGate") {
                const double w = p.widthOr(L::kAcrossWidth);
                children.push_back({{"name", "LevelUpGate"}, {"position", vec3(laneX(p), L::kTriggerY, p.z)},
                                    {"components", {trigger(w, L::kTriggerHeight, 2), {{"type", "LevelUpScript"}, {"fields", {{"gameMng", kGameMng}}}}}},
                                    {"children", {lookScaled("level_up_gate", w / L::kAcrossWidth)}}});
            } else if (p.cls == "DepositGate") {
                // A deposit gate keeps the x it was drawn at, since it covers just part of the
                // lane; a level-up gate drawn without a width is centred by laneX instead.
                const double w = p.widthOr(L::kDepositWidth);
                children.push_back({{"name", "DepositTrigger"}, {"position", vec3(p.x, L::kTriggerY, p.z)},
                                    {"components", {trigger(w, L::kTriggerHeight, 2), {{"type", "DepositScript"}, {"fields", {{"gameMng", kGameMng}}}}}},
                                    {"children", {lookScaled("deposit_gate", w / L::kDepositWidth)}}});
            }
        }
        // The list holds the made markers and the designer's own. Only z is passed on, so a placed
        // Falser spans the whole lane whatever width it was drawn with.
        for (double z : rearmMarkers(byZ, bottles)) children.push_back(laneMarker("Falser", "falser", L::kAcrossX, L::kAcrossWidth, z));
        // Falser is left out here because the loop above has built those already; adding it would
        // double them.
        for (const Placed& p : m_placed) {
            if (p.cls == "Slower") children.push_back(laneMarker("Slower", "slower", laneX(p), p.widthOr(L::kAcrossWidth), p.z));
            if (p.cls == "Faster") children.push_back(laneMarker("Faster", "faster", laneX(p), p.widthOr(L::kAcrossWidth), p.z));
        }
        for (const Placed& p : m_placed)
            if (p.cls == "Faucet") {
                children.push_back({{"name", "FaucetPlatform"}, {"tag", "Platform"}, {"position", vec3(p.x, 5, p.z)},
                                    {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", vec3(4, 1, 4)}, {"isTrigger", false}}}}}},
                                    {"children", {look("faucet")}}});
                children.push_back(
                    {{"name", "Faucet"}, {"position", vec3(p.x, 6.2, p.z)},
                     {"components",
                      {{{"type", "MeshRenderer"}, {"fields", {{"mesh", "sphere"}, {"material", "@materials/look/LiquidDrop"}}}},
                       {{"type", "SphereCollider"}, {"fields", {{"isTrigger", true}, {"radius", 0.2}}}},
                       {{"type", "RigidBody"}, {"fields", {{"useGravity", false}}}},
                       {{"type", "MuslukScript"}, {"fields", {{"Timer", p.props["timer"]}}}}}}});
            }
        addFinish(children, bottles);

        json multipliers = json::array();
        // Uses the same zone count as addFinish, so each id listed here belongs to a zone that was
        // built. Zones are listed from the lowest up.
        for (int z = 1; z <= L::zonesNeeded(bottles); ++z) multipliers.push_back("#" + sub("x" + std::to_string(z)));
        json binding = {{"type", "LevelBinding"},
                        {"fields",
                         {{"gameMng", kGameMng}, {"station_1", stationIds[0]}, {"station_2", stationIds[1]},
                          {"first_perfume", "#" + sub("first")}, {"multiplier_list", multipliers}}}};
        // The level starts switched off. Switching it on runs LevelBinding's onEnable, which
        // points the run controller at this level's objects.
        json level = {{"id", m_id}, {"name", m_name}, {"active", false}, {"components", {binding}}, {"children", children}};
        return {{"objects", {level}}};
    }

    // Places the shared bottle template at the fixed bottle height and overrides what differs. An
    // empty id is left out, so plain bottles have none.
    json bottle(const std::string& id, const std::string& name, double x, double z, bool tilted) const {
        json b = {{"template", "@templates/perfume"}, {"name", name}, {"position", vec3(x, L::kBottleY, z)}};
        if (!id.empty()) b["id"] = id;
        json overrides = json::array({{{"component", "PerfumeScript"}, {"field", "gameMng"}, {"value", kGameMng}}});
        if (tilted) {
            // The script's flag and the 75 degree turn are set together, so that the script knows
            // about the pose the bottle is shown in.
            overrides.push_back({{"component", "PerfumeScript"}, {"field", "is_rotated"}, {"value", true}});
            b["rotation"] = vec3(0, 0, 75);
        }
        b["overrides"] = overrides;
        return b;
    }

    static json hand(const char* name, double x, double z, bool mirrored) {
        json l = look("thief_hand");
        // Only the look is mirrored; the negative scale stays off the object that carries the
        // collider.
        if (mirrored) l["scale"] = json::array({-1, 1, 1});
        return {{"name", name}, {"tag", "Hand"}, {"position", vec3(x, L::kTriggerY, z)},
                {"components",
                 {trigger(4, L::kTriggerHeight, 4),
                  {{"type", "Animator"}, {"fields", {{"parameters", {{{"name", "isStolen"}, {"default", false}}}}}}},
                  {{"type", "ObstacleHandScript"}, {"fields", {{"gameMng", kGameMng}}}}}},
                {"children", {l}}};
    }

    // A trigger one unit deep without a look, so nothing shows in play; its tag is what tells one
    // marker from another.
    static json laneMarker(const char* name, const char* tag, double x, double w, double z) {
        return {{"name", name}, {"tag", tag}, {"position", vec3(x, L::kTriggerY, z)}, {"components", {trigger(w, L::kTriggerHeight, 1)}}};
    }

    // Each gate's re-arm marker: the first "Falser" the designer placed between it and the next
    // gate, else one made at the distance its longest stack needs.
    std::vector<double> rearmMarkers(const std::vector<const Placed*>& byZ, int bottles) const {
        std::vector<const Placed*> gates;
        for (const Placed* p : byZ)
            if (p->cls == "LevelUpGate" || p->cls == "DepositGate") gates.push_back(p);
        std::vector<double> made;
        for (size_t i = 0; i < gates.size(); ++i) {
            const Placed& g = *gates[i];
            // The last gate has no next one, so its stretch is open-ended.
            const double nextZ = i + 1 < gates.size() ? gates[i + 1]->z : 1e9;
            // Starts at one for the first bottle, which lies at z -16.93, before any placed object
            // may.
            int before = 1;
            for (const Placed* p : byZ)
                if (p->cls == "Bottle" && p->z < g.z) ++before;
            // Only a level-up gate has to let the whole stack through; a deposit gate gets by with
            // the fixed distance.
            const double need = g.cls == "LevelUpGate" ? L::stackLength(before) : 0.0;
            const Placed* placed = nullptr;
            // byZ is sorted, so the first match is the marker nearest to the gate.
            for (const Placed* p : byZ)
                if (p->cls == "Falser" && p->z > g.z && p->z < nextZ && !placed) placed = p;
            if (placed) {
                // With 5 bottles the stack is 3.07 + 4 * 4 = 19.07 long, so a marker 19 beyond the
                // gate is refused and one 20 beyond it is accepted.
                if (placed->z - g.z <= need)
                    fail(*placed, "the re-arm marker of gate " + gates[i]->label() + " lies " + num(placed->z - g.z) +
                                      " beyond it; its longest stack (" + std::to_string(before) + " bottles) is " + num(need) +
                                      " long and would reach the marker before the player closes the gate");
                continue;  // the designer's own marker is built with the other lane markers
            }
            // The fixed 95 holds up to 23 bottles. With 25 the stack is 99.07 long, and one unit
            // of room rounded up puts the marker 101 beyond the gate.
            double z = g.z + std::max<double>(L::kRearmDistance, std::ceil(need + 1.0));
            if (z >= nextZ)
                fail(*gates[i + 1], "it lies " + num(nextZ - g.z) + " beyond " + g.label() +
                                        ", nearer than that gate's re-arm marker must (" + num(z - g.z) +
                                        ", for its longest stack of " + std::to_string(before) + " bottles)");
            // The cap can take effect for the last gate alone: an earlier one has passed the test
            // against the next gate, which lies at z 445 or less.
            made.push_back(std::min(z, static_cast<double>(L::kLastMarkerZ)));
        }
        // Adds all the placed markers, including those that belong to no gate.
        for (const Placed* p : byZ)
            if (p->cls == "Falser") made.push_back(p->z);
        (void)bottles;
        return made;
    }

    // Adds the same finish to each level at fixed z positions: the line at 445, the finish trigger
    // at 488, the player's end marker at 498 and the tower at 505. Only the number of zones
    // depends on the bottles.
    void addFinish(json& children, int bottles) const {
        children.push_back(laneMarker("FinishLine", "Finish_Line", L::kAcrossX, L::kAcrossWidth, L::kFinishLineZ));
        children.push_back({{"template", "@templates/look/finish_arch"}, {"name", "FinishArch"}, {"position", vec3(10, 10, L::kFinishLineZ)}});
        // The trigger is 34 wide around x 10, covering x -7 .. 27, so it spans the deposit road as
        // well as the lane.
        children.push_back({{"id", sub("finish")}, {"name", "FinishTrigger"}, {"position", vec3(10, 10, 488)},
                            {"components",
                             {trigger(34, 14, 4),
                              {{"type", "FinishScript"},
                               {"fields",
                                {{"hand_1", "#" + sub("hand1")}, {"hand_platform", "#" + sub("platform")}, {"gameMng", kGameMng},
                                 {"stack_Finish_Cube", "#" + sub("base")}}}}}}});
        children.push_back(laneMarker("Finish", "Finish", L::kAcrossX, L::kAcrossWidth, L::kPlayerFinishZ));
        children.push_back({{"id", sub("base")}, {"name", "TowerBase"}, {"position", vec3(L::kTowerX, L::kTowerY, L::kTowerZ)},
                            {"children", {look("tower_podium")}}});
        children.push_back(
            {{"id", sub("platform")}, {"name", "HandPlatform"}, {"position", vec3(-12, 6, 505)},
             {"components", {{{"type", "MeshRenderer"}, {"fields", {{"mesh", "cylinder"}, {"material", "@materials/look/Turntable"}}}}}},
             {"children", {{{"id", sub("hand1")}, {"name", "Hand1"}, {"position", vec3(3, 0, 0)}}, look("turntable")}}});
        // Zones are stacked one zone height apart, so their boxes meet without gaps: the first is
        // centred at y 5.5, the second at 9.65.
        for (int z = 1; z <= L::zonesNeeded(bottles); ++z) {
            char two[16];
            // Asset names carry two digits, so zone 3 uses Zone03 and zone03.
            std::snprintf(two, sizeof two, "%02d", z);
            children.push_back(
                {{"id", sub("x" + std::to_string(z))},
                 {"name", "Multiplier_x" + std::to_string(z)},
                 {"position", vec3(L::kTowerX, L::kTowerY + L::kZoneHeight * (z - 1), L::kTowerZ)},
                 {"components",
                  {{{"type", "MeshRenderer"}, {"fields", {{"mesh", "sphere"}, {"material", std::string("@materials/look/zones/Zone") + two}}}},
                   {{"type", "BoxCollider"}, {"fields", {{"size", vec3(6, L::kZoneHeight, 6)}, {"isTrigger", true}}}},
                   {{"type", "MultiplierScript"}, {"fields", {{"multiplier", z}}}}}},
                 {"children", {look(std::string("zones/zone") + two)}}});
        }
    }

    const JsonDocument& m_doc;
    std::string m_name;
    std::string m_id;
    // Pixels per tile. readGrid sets them and refuses sizes of zero or less before readObject
    // divides by them.
    float m_tileW = 1, m_tileH = 1;
    std::vector<Placed> m_placed;
};

} // namespace

// Lowers ASCII letters and turns slashes and spaces into underscores: "Worlds/Level 2" becomes
// "worlds_level_2". The level list names levels through this function too, so both sides change
// together. Names that differ only in case get the same id.
std::string levelId(const std::string& name) {
    std::string id;
    for (char c : name) id += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : (c == '/' || c == ' ' ? '_' : c);
    return id;
}

// A document without these keys is not an error but simply no map, hence nullopt; once they are
// present, a fault in the map is reported as one.
std::optional<json> readLevelMap(const JsonDocument& map, const std::string& name) {
    const json& root = map.root();
    if (!root.is_object() || !root.contains("orientation") || !root.contains("layers")) return std::nullopt;
    return MapReader(map, name).read();
}

} // namespace level_map
