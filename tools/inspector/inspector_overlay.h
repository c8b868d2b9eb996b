// The live inspector's drawing: F1 shows or hides an ImGui overlay over the game's window with
// the scene's objects as a tree and the selected object's components and fields; every edit and
// switch goes through InspectorModel, so the overlay itself only draws and forwards clicks.
#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "app/options.h"
#include "app/window_overlay.h"
#include "tools/inspector/inspector_model.h"

union SDL_Event;

namespace platform::gfx {
class Window;
}

namespace tools::inspector {

class InspectorOverlay : public app::WindowOverlay {
public:
    // Starts ImGui on `window`'s current GL context and takes the window's events through its
    // event hook; both must outlive the overlay, and only one overlay lives at a time. Null with
    // the reason in `error` when ImGui's back ends cannot start.
    static std::unique_ptr<InspectorOverlay> create(platform::core::Engine& engine, platform::window::Window& window,
                                                    std::string& error);
    // The game binary's overlay factory: logs why when the overlay cannot start; with
    // --inspect, opens it at start (on the object of the given path, if any).
    static std::unique_ptr<app::WindowOverlay> make(platform::core::Engine& engine, platform::window::Window& window,
                                                    const app::Options& options);
    ~InspectorOverlay() override;
    InspectorOverlay(const InspectorOverlay&) = delete;
    InspectorOverlay& operator=(const InspectorOverlay&) = delete;

    // Draws the overlay, when shown, over the frame in the back buffer; applies what was clicked.
    void draw(platform::core::Engine& engine, glm::ivec2 drawableSize) override;

    bool visible() const { return m_visible; }
    void setVisible(bool on) { m_visible = on; }
    // Selects the object at `path` and opens the tree down to it. False if there is none.
    bool selectPath(const std::string& path);
    InspectorModel& model() { return m_model; }

    // Whether the game loses `event` to the overlay: F1 always; while shown, the mouse over the
    // overlay and the keys while one of its edit boxes has the focus.
    bool takeEvent(const SDL_Event& event);

private:
    InspectorOverlay(platform::core::Engine& engine, platform::window::Window& window);
    void drawTree(float height);
    void drawRows(size_t from, size_t end);
    void drawComponents(float height);
    void drawLog();
    void applyPending();

    // What was clicked this frame; applied once drawing is over, since an edit rereads the rows.
    struct Pending {
        enum class Kind { None, Select, Value, Text, Press } kind = Kind::None;
        platform::core::SceneObject* object = nullptr;
        size_t component = 0;
        std::string field;
        nlohmann::json value;
        std::string text;
    };

    platform::core::Engine& m_engine;
    platform::window::Window& m_window;
    InspectorModel m_model;
    bool m_visible = false;
    bool m_shownLastFrame = false;
    bool m_reveal = false; // open the tree down to the selection on the next draw
    unsigned m_editing = 0; // ImGui's id of the edit box being typed in, or 0
    std::string m_editText;
    std::string m_scratch;
    Pending m_pending;
};

} // namespace tools::inspector
