// A developer tool: on a key press renders the main camera once for each listed resolution into
// an off-screen texture of exactly that size and writes each image as a PNG under the data
// folder's "Screenshots/<width>x<height>/<set number>.png". The set number continues across runs
// through the stored settings ("ssCount").
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/input/key_code.h"

namespace platform::gfx {
struct CameraRendered;
}
namespace platform::scene {
class Camera;
class RenderTexture;
} // namespace platform::scene

class ScreenshotTaker : public platform::core::Behaviour {
    SCENTSTACK_TYPE(ScreenshotTaker)

public:
    // The largest side a shot may have; larger entries are skipped with a warning.
    static constexpr int kMaxSide = 8192;

    platform::input::KeyCode ssKey = platform::input::KeyCode::Escape;
    // Widths and heights, in order; fractions are cut off (640.5 x 960.5 is shot at 640 x 960).
    std::vector<glm::vec2> Resolutions;

    // Takes the main camera and the stored set number ("ssCount"; 0 or absent: keeps 1 and stores it).
    void onStart() override;
    // On the frame ssKey goes down: OpenFolders, then the capture routine unless it is running.
    void onUpdate() override;
    // Listens to the end of each camera's rendering while enabled.
    void onEnable() override;
    // Stops listening; a capture still waiting gives its texture back and restores the camera.
    void onDisable() override;

    // Points the camera at a new width x height texture (16-bit depth) and asks for its capture
    // at the end of the camera's next rendering. Sizes below 1, or with nothing to render, are
    // skipped with a warning.
    void TakeScreenShot(int width, int height);
    // Makes "Screenshots" in the data folder and a "<width>x<height>" folder in it per resolution.
    void OpenFolders();

    // The number the next set of files gets.
    int setNumber() const { return ssCount; }
    // Whether a set is being taken.
    bool takingSet() const { return routineControl; }

    static void describe(platform::core::TypeBuilder<ScreenshotTaker>& t);

private:
    platform::core::Routine CaptureRoutine();
    // After a camera renders: writes the file when it was this taker's camera into its texture.
    void CaptureStep(const platform::gfx::CameraRendered& rendered);
    // Gives the temporary texture back and the camera its own target again.
    void finishCapture();
    bool canRender() const;
    std::filesystem::path screenshotsFolder() const;
    void storeSetNumber();

    platform::core::Ref<platform::scene::Camera> myCamera;
    bool takeScreenshotOnNextFrame = false;
    bool routineControl = false;
    int ssCount = 1;

    platform::core::Wait m_betweenShots{0.02f};
    std::shared_ptr<platform::scene::RenderTexture> m_texture;        // the texture being captured
    std::shared_ptr<platform::scene::RenderTexture> m_cameraOwnTarget; // what the camera drew into before
    bool m_subscribed = false;
};
