// The stored settings: 32-bit integers under string keys (progress and a few flags), kept in
// memory and written to one JSON file only on save(), atomically, so a crash never loses or
// corrupts what was saved before. A damaged file is set aside, reported, and defaults are used.
#pragma once

#include "platform/core/log.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::storage {

enum class LoadOutcome {
    Missing,  // no file: empty store, nothing logged
    Loaded,   // the file's values are in the store
    SetAside, // the file was unreadable or damaged; empty store, a warning was logged
};

class StoredSettings {
public:
    // The largest settings file read; a larger one is set aside as damaged.
    static constexpr std::size_t kMaxFileBytes = 1u << 20;

    // Test hook: a point at which save() stops as if the process had died there.
    enum class Fault { None, CrashBeforeRename };

    // `file` is usually `<data folder>/settings.json`; `log` must outlive this object. Reads nothing
    // until load().
    StoredSettings(std::filesystem::path file, core::Log& log);

    // Replaces the store with the file's contents. A damaged file is renamed to
    // `<file>.corrupt-N` (first free N) and a warning names the file, the fault and the new name;
    // a temporary file left by an interrupted save is removed. Clears dirty().
    LoadOutcome load();

    // The value under `key`, or `defaultValue` when there is none.
    int getInt(std::string_view key, int defaultValue) const;
    // Sets `key` in memory; the file changes on the next save().
    void setInt(std::string_view key, int value);
    bool hasKey(std::string_view key) const;
    // Removes `key` in memory; nothing happens when it is absent.
    void deleteKey(std::string_view key);
    // Removes every key in memory.
    void deleteAll();

    // Writes every value to the file atomically, creating its folder if needed. On failure logs a
    // warning naming the file and the OS error (not again while the same one repeats), leaves the
    // old file as it was, keeps dirty() and returns false.
    bool save();

    // True when the store holds changes that save() has not written yet.
    bool dirty() const { return m_dirty; }

    // Every key and value, sorted by key (for the state dump).
    std::vector<std::pair<std::string, int>> entries() const;

    const std::filesystem::path& file() const { return m_file; }

    // Called after each successful save: where files are only a cache of the real storage (the
    // browser's), the platform writes them back there.
    void setAfterSave(std::function<void()> hook) { m_afterSave = std::move(hook); }

    // Test hook: makes later saves stop at `fault` (Fault::None restores normal saving).
    void setFaultInjection(Fault fault) { m_fault = fault; }

private:
    bool setAsidePendingFile();
    // Logs a warning of save(), unless it is the same as the last one.
    void saveWarning(const std::string& text);

    std::filesystem::path m_file;
    core::Log& m_log;
    std::map<std::string, int, std::less<>> m_values;
    bool m_dirty = false;
    // A damaged file that could not be renamed must not be overwritten by the next save.
    bool m_damagedFileInPlace = false;
    Fault m_fault = Fault::None;
    std::function<void()> m_afterSave;
    std::string m_lastSaveWarning;
};

} // namespace platform::storage
