// A run of the game in a page: everything the native runner keeps on its stack lives here
// between animation frames, and one call plays one frame. Started after the storage has loaded.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace app::web {

class WebRun;
void destroyRun(WebRun* run);
struct WebRunDeleter {
    void operator()(WebRun* run) const { destroyRun(run); }
};
using WebRunPtr = std::unique_ptr<WebRun, WebRunDeleter>;

// Parses `args` (argv without the program's name) and starts the run on the page's canvas; on
// a fault prints it and returns null.
WebRunPtr startRun(const std::vector<std::string>& args);

// Plays one frame; false once the run is over (its summary printed, the settings saved).
bool stepRun(WebRun& run);
// The page was hidden (true) or shown again: the game stands still meanwhile, in silence, and
// the time away does not count as one long frame.
void setRunHidden(WebRun& run, bool hidden);
// The frames played so far, and the state dump as JSON text.
long runFrames(const WebRun& run);
std::string runStateDump(const WebRun& run);

} // namespace app::web
