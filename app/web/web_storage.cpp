/*
 * Keeps a folder of emscripten's in-memory file system in step with the browser's IndexedDB.
 * openStorage mounts and reads it, then reports back through a C callback; syncStorage writes it
 * out. The two share a JavaScript object on Module, which exists only after a successful read.
 */
#include "app/web/web_storage.h"

#include <emscripten.h>

namespace {

// emscripten calls back into C once the storage has been read; the one pending callback.
void (*g_ready)() = nullptr;

} // namespace

// Called from JavaScript when the first read of the storage is over.
extern "C" EMSCRIPTEN_KEEPALIVE void scentstack_web_storage_ready() {
    if (auto ready = g_ready) {
        // Cleared before the call, so a repeated signal does nothing and `ready` could open a
        // storage again.
        g_ready = nullptr;
        ready();
    }
}

namespace app::web {

void openStorage(const std::filesystem::path& folder, void (*ready)()) {
    // Set before the script runs; the script signals through a zero timeout, so `ready` runs only
    // after this function has returned.
    g_ready = ready;
    // clang-format off
    EM_ASM({
        var folder = UTF8ToString($0);
        var report = function (text) {
            console.warn('scentstack: ' + text);
            if (Module['showNotice']) Module['showNotice'](text);
        };
        var done = function () { setTimeout(function () { Module['_scentstack_web_storage_ready'](); }, 0); };
        Module['scentstackStorage'] = null;
        if (ENVIRONMENT_IS_NODE || typeof indexedDB === 'undefined') { done(); return; }
        try {
            FS.mount(IDBFS, {}, folder);
        } catch (e) {
            report("this browser's storage cannot be used (" + (e.message || e) + "): progress will not be kept after this visit");
            done();
            return;
        }
        FS.syncfs(true, function (error) {
            if (error) {
                report("this browser's storage cannot be read (" + (error.name || error.message || error) + "): progress will not be kept after this visit");
            } else {
                // Left null after a failed mount or read, which turns syncStorage into a no-op.
                Module['scentstackStorage'] = { busy: false, again: false, report: report };
            }
            done();
        });
    }, folder.c_str());
    // clang-format on
}

// Saves made during a write are merged: three of them set `again` once and cause a single further
// write.
void syncStorage() {
    // clang-format off
    EM_ASM({
        var storage = Module['scentstackStorage'];
        if (!storage) return;
        if (storage.busy) { storage.again = true; return; }
        storage.busy = true;
        var write = function () {
            FS.syncfs(false, function (error) {
                if (error) storage.report("progress could not be written to this browser's storage (" + (error.name || error.message || error) + "); the game plays on");
                // Reached after a failed write too, so an error does not leave `busy` set for
                // good.
                if (storage.again) { storage.again = false; write(); } else { storage.busy = false; }
            });
        };
        write();
    });
    // clang-format on
}

} // namespace app::web
