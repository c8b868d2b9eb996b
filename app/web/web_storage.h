// The data folder in the browser: emscripten's IndexedDB file system mounted at the folder, read
// once before the game starts and written back after each save. When the storage cannot be used
// (blocked, full) the player is told and the game plays on with the folder in memory.
#pragma once

#include <filesystem>

namespace app::web {

// Mounts the browser's storage at `folder` (which must exist) and reads it in; then calls `ready`,
// also when the storage cannot be used. Under node there is no such storage: `ready` runs at once.
void openStorage(const std::filesystem::path& folder, void (*ready)());

// Writes the folder back to the browser's storage; a write already under way is followed by one
// more. A failure is reported on the page and in the console.
void syncStorage();

} // namespace app::web
