#include "platform/storage/stored_settings.h"

#include "platform/storage/data_folder.h"
#include "platform/storage/file_io.h"

#include "platform/core/json_depth.h"
#include "platform/core/json_kind.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <system_error>

namespace platform::storage {

namespace {

using Json = nlohmann::json;
using Values = std::map<std::string, int, std::less<>>;

constexpr std::size_t kMaxDepth = 32;

// nlohmann's messages start with an internal id ("[json.exception.parse_error.101] ") that
// means nothing to whoever edits the file; the rest already carries the line and column.
std::string readableJsonError(const Json::exception& error) {
    std::string_view text = error.what();
    if (!text.empty() && text.front() == '[') {
        size_t end = text.find("] ");
        if (end != std::string_view::npos) text.remove_prefix(end + 2);
    }
    return std::string(text);
}

// Where byte `offset` stands, in the words of the parser's own messages ("line 3, column 5"); the
// column counts characters, not bytes.
std::string placeOf(std::string_view text, std::size_t offset) {
    int line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((byte & 0xC0) != 0x80) {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string shortDump(const Json& value) {
    constexpr size_t maxChars = 40;
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > maxChars) text = text.substr(0, maxChars) + "...";
    return text;
}

// Whole numbers beyond 64 bits reach us as floating point; they are too large, not fractional.
bool isHugeWholeNumber(const Json& value) {
    if (!value.is_number_float()) return false;
    double number = value.get<double>();
    return std::isfinite(number) && std::trunc(number) == number &&
           (number > std::numeric_limits<int>::max() || number < std::numeric_limits<int>::min());
}

bool fitsInt32(const Json& value) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<int>::max()};
    std::int64_t number = value.get<std::int64_t>();
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
}

// Fills `out` from the file's text; returns what is wrong with it, or an empty string. Every
// value is checked before the store trusts any of them, so a half-valid file is refused whole.
std::string parseSettings(const std::string& text, Values& out) {
    std::set<std::string, std::less<>> seenKeys;
    std::string duplicateKey;
    // Our parser keeps the last of repeated keys without a word; a hand-edited file with a
    // repeated key is ambiguous, so it is reported like any other fault.
    auto noteKey = [&](int depth, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::key && depth == 1 && duplicateKey.empty() && parsed.is_string()) {
            const auto& key = parsed.get_ref<const std::string&>();
            if (!seenKeys.insert(key).second) duplicateKey = key;
        }
        return true;
    };

    // A flat object needs one level; the limit only keeps a hostile file from reaching anything that
    // recurses (the dump in a message, say) with a depth that overflows the stack.
    if (std::optional<std::size_t> tooDeep = core::findNestingBeyond(text, kMaxDepth))
        return "nested deeper than " + std::to_string(kMaxDepth) + " levels at " + placeOf(text, *tooDeep);

    Json document;
    try {
        document = Json::parse(text, noteKey);
    } catch (const Json::exception& error) {
        return readableJsonError(error);
    }
    if (!document.is_object()) return "the top level: " + core::expectedFound("an object of integer values", document);
    if (!duplicateKey.empty()) return "the key \"" + duplicateKey + "\" appears more than once";

    Values values;
    for (const auto& [key, value] : document.items()) {
        if (isHugeWholeNumber(value) || (value.is_number_integer() && !fitsInt32(value)))
            return "the value of \"" + key + "\" is " + shortDump(value) + ", outside the 32-bit integer range";
        if (!value.is_number_integer()) {
            const std::string shown = shortDump(value);
            const std::string kind = core::jsonKind(value);
            return "the value of \"" + key + "\": " +
                   core::expectedFoundText("a 32-bit integer", shown == kind ? shown : shown + " (" + kind + ")");
        }
        values.emplace(key, static_cast<int>(value.get<std::int64_t>()));
    }
    out = std::move(values);
    return {};
}

} // namespace

StoredSettings::StoredSettings(std::filesystem::path file, core::Log& log) : m_file(std::move(file)), m_log(log) {}

LoadOutcome StoredSettings::load() {
    m_values.clear();
    m_dirty = false;
    m_damagedFileInPlace = false;

    // A temporary file only outlives a save that died before its rename; the settings file still
    // holds the last completed save, which is the one to trust.
    std::error_code error;
    const std::filesystem::path temporary = temporaryPathFor(m_file);
    // Removed whatever it is: a link there is removed itself, its target left alone.
    if (std::filesystem::exists(std::filesystem::symlink_status(temporary, error)) &&
        std::filesystem::remove(temporary, error))
        m_log.info("stored settings: removed " + temporary.string() + ", left by an interrupted save");

    // A link at the file is set aside like a damaged file, so that nothing outside the data folder
    // is read as the settings, nor replaced when they are saved.
    ReadResult read = readFileText(m_file, kMaxFileBytes, LinkAtPath::Refuse);
    if (read.missing) return LoadOutcome::Missing;

    Values values;
    std::string fault = read.error.empty() ? parseSettings(read.contents, values) : "cannot read it: " + read.error;
    if (fault.empty()) {
        m_values = std::move(values);
        return LoadOutcome::Loaded;
    }

    SetAsideResult aside = setAsideFile(m_file);
    if (!aside.newPath.empty()) {
        m_log.warning("stored settings: " + m_file.string() + " is unreadable (" + fault + "); kept it as " +
                      aside.newPath.string() + " and using defaults");
    } else {
        m_damagedFileInPlace = true;
        m_log.warning("stored settings: " + m_file.string() + " is unreadable (" + fault +
                      ") and could not be set aside (" + aside.error +
                      "); using defaults, and saving will not overwrite it");
    }
    return LoadOutcome::SetAside;
}

int StoredSettings::getInt(std::string_view key, int defaultValue) const {
    auto found = m_values.find(key);
    return found != m_values.end() ? found->second : defaultValue;
}

void StoredSettings::setInt(std::string_view key, int value) {
    auto found = m_values.find(key);
    if (found == m_values.end()) {
        m_values.emplace(std::string(key), value);
        m_dirty = true;
    } else if (found->second != value) {
        found->second = value;
        m_dirty = true;
    }
}

bool StoredSettings::hasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

void StoredSettings::deleteKey(std::string_view key) {
    auto found = m_values.find(key);
    if (found == m_values.end()) return;
    m_values.erase(found);
    m_dirty = true;
}

void StoredSettings::deleteAll() {
    if (m_values.empty()) return;
    m_values.clear();
    m_dirty = true;
}

bool StoredSettings::setAsidePendingFile() {
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(m_file, error))) {
        m_damagedFileInPlace = false;
        return true;
    }
    SetAsideResult aside = setAsideFile(m_file);
    if (aside.newPath.empty()) {
        saveWarning("stored settings: not saving to " + m_file.string() +
                      ": the unreadable file there still cannot be set aside (" + aside.error + ")");
        return false;
    }
    m_log.warning("stored settings: kept the unreadable " + m_file.string() + " as " + aside.newPath.string());
    m_damagedFileInPlace = false;
    return true;
}

void StoredSettings::saveWarning(const std::string& text) {
    // A folder that stays read-only fails every save the same way; once is enough to say so.
    if (text == m_lastSaveWarning) return;
    m_lastSaveWarning = text;
    m_log.warning(text);
}

bool StoredSettings::save() {
    if (m_damagedFileInPlace && !setAsidePendingFile()) return false;

    const std::filesystem::path folder = m_file.parent_path();
    if (!folder.empty()) {
        if (auto error = ensureFolder(folder)) {
            saveWarning("stored settings: cannot save " + m_file.string() + ": " + *error);
            return false;
        }
    }

    std::string text;
    try {
        // The default object type is a sorted map, so the file comes out in key order.
        Json document = Json::object();
        for (const auto& [key, value] : m_values) document[key] = value;
        text = document.dump(2) + "\n";
    } catch (const Json::exception& error) {
        saveWarning("stored settings: cannot save " + m_file.string() + ": " + readableJsonError(error));
        return false;
    }

    const bool crashBeforeRename = m_fault == Fault::CrashBeforeRename;
    AtomicWriteResult written = writeFileAtomically(m_file, text, crashBeforeRename);
    // A process that died there would neither log nor mark anything as saved.
    if (crashBeforeRename) return false;
    if (!written.replaced) {
        saveWarning("stored settings: cannot save " + m_file.string() + ": " + written.problem);
        return false;
    }
    if (!written.problem.empty()) saveWarning("stored settings: " + written.problem);
    else m_lastSaveWarning.clear();
    m_dirty = false;
    if (m_afterSave) m_afterSave();
    return true;
}

std::vector<std::pair<std::string, int>> StoredSettings::entries() const {
    return {m_values.begin(), m_values.end()};
}

} // namespace platform::storage
