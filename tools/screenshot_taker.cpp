/*
 * Takes a set of screenshots on a key press, one for each entry in Resolutions, and saves them as
 * numbered PNG files in a folder per size. CaptureRoutine walks the list; for each size
 * TakeScreenShot points the main camera at a texture of that size, and CaptureStep, called by the
 * render pipeline once a camera has been drawn, reads and saves the picture. finishCapture then
 * gives the camera its own target back. m_texture and takeScreenshotOnNextFrame carry the state
 * between these steps, and the set number is kept in the settings from one run to the next.
 */
#include "tools/screenshot_taker.h"

#include <cmath>
#include <string>
#include <system_error>

#include "kit/constants/player_pref_constants.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"
#include "platform/gfx/render_pipeline.h"
#include "platform/gfx/render_target.h"
#include "platform/input/input_service.h"
#include "platform/input/key_code_field.h"
#include "platform/scene/camera.h"
#include "platform/scene/render_texture.h"
#include "platform/storage/settings_service.h"

SCENTSTACK_REGISTER(ScreenshotTaker, platform::core::Behaviour, "ScreenshotTaker")

void ScreenshotTaker::describe(platform::core::TypeBuilder<ScreenshotTaker>& t) { SCENTSTACK_FIELDS(t, ssKey, Resolutions); }

namespace {

using Reusable::Constants::PlayerPrefConstants;

std::string sizeName(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// A resolution entry as whole pixels, cut towards zero; false for sizes below one pixel, too
// large, or not numbers.
bool wholeSize(glm::vec2 r, int& width, int& height) {
    // Written as a negated "at least one" so that NaN, for which every comparison is false, is
    // refused too.
    if (!(r.x >= 1.0f && r.y >= 1.0f) || !std::isfinite(r.x) || !std::isfinite(r.y)) return false;
    // The limit is one above kMaxSide because the fraction is cut off afterwards: kMaxSide plus a
    // half still passes and becomes kMaxSide. Checking before the cast matters, as converting a
    // float beyond int's range is undefined. 1920.7 by 1080.2 gives 1920x1080.
    if (r.x >= float(ScreenshotTaker::kMaxSide + 1) || r.y >= float(ScreenshotTaker::kMaxSide + 1)) return false;
    width = static_cast<int>(r.x);
    height = static_cast<int>(r.y);
    return true;
}

} // namespace

void ScreenshotTaker::onStart() {
    myCamera = platform::scene::Camera::main(engine().scene());
    if (!myCamera)
        log().warning("ScreenshotTaker on \"" + object().path() + "\": the scene has no main camera; no screenshots can be taken");
    auto* settings = engine().findService<platform::storage::SettingsService>();
    if (!settings) return;
    const int stored = PlayerPrefConstants::SS_COUNT_KEY.read(settings->settings());
    if (stored < 0)
        log().warning("ScreenshotTaker: the stored \"ssCount\" is " + std::to_string(stored) +
                      ", which numbers no set; numbering starts again at " + std::to_string(ssCount));
    // Zero counts as nothing stored yet: the component's own ssCount is written out, as it is over
    // a negative number. A positive number replaces ssCount, so a stored 5 makes this run's first
    // set 5.png.
    if (stored <= 0) storeSetNumber();
    else ssCount = stored;
}

void ScreenshotTaker::onUpdate() {
#ifdef __EMSCRIPTEN__
    // A page has no folder to show the shots in: the browser build leaves the key out.
    return;
#endif
    auto* input = engine().findService<platform::input::InputService>();
    if (!input || !input->state().keyPressedThisFrame(ssKey)) return;
    OpenFolders();
    // A press during a running set starts no second one, which would compete for the same camera
    // and texture. The folders are still made on every press.
    if (!routineControl) startRoutine(CaptureRoutine());
}

void ScreenshotTaker::onEnable() {
    auto* pipeline = engine().findService<platform::gfx::RenderPipeline>();
    if (!pipeline) return;
    pipeline->subscribeEndCameraRendering(*this, [this](const platform::gfx::CameraRendered& r) { CaptureStep(r); });
    m_subscribed = true;
}

void ScreenshotTaker::onDisable() {
    if (m_subscribed)
        if (auto* pipeline = engine().findService<platform::gfx::RenderPipeline>()) pipeline->unsubscribeEndCameraRendering(*this);
    m_subscribed = false;
    // A capture that is still waiting can no longer be drawn once unsubscribed, so it is given up
    // here and the camera gets its own target back.
    if (m_texture) finishCapture();
}

// Empty without a settings service, which OpenFolders takes as the sign to do nothing.
std::filesystem::path ScreenshotTaker::screenshotsFolder() const {
    auto* settings = engine().findService<platform::storage::SettingsService>();
    return settings ? settings->dataFolder() / "Screenshots" : std::filesystem::path();
}

void ScreenshotTaker::storeSetNumber() {
    auto* settings = engine().findService<platform::storage::SettingsService>();
    if (!settings) return;
    PlayerPrefConstants::SS_COUNT_KEY.write(settings->settings(), ssCount);
    // Saved now: numbering must survive a run that ends without a clean quit.
    settings->settings().save();
}

void ScreenshotTaker::OpenFolders() {
    const std::filesystem::path folder = screenshotsFolder();
    if (folder.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        log().warning("ScreenshotTaker: cannot make the folder " + folder.string() + ": " + ec.message());
        return;
    }
    // Unusable sizes are passed over silently here, since CaptureRoutine warns about them. A
    // folder that cannot be made does not keep the others from being tried.
    for (const glm::vec2& r : Resolutions) {
        int width = 0, height = 0;
        if (!wholeSize(r, width, height)) continue;
        std::filesystem::create_directories(folder / sizeName(width, height), ec);
        if (ec) log().warning("ScreenshotTaker: cannot make the folder " + (folder / sizeName(width, height)).string() + ": " + ec.message());
    }
}

// Asked before a capture is set up and again on each frame spent waiting for one, so that the wait
// ends when the camera goes away or the component is disabled.
bool ScreenshotTaker::canRender() const {
    const auto* pipeline = engine().findService<platform::gfx::RenderPipeline>();
    return pipeline && pipeline->hasRenderer() && m_subscribed && myCamera;
}

// Only prepares the shot: the picture exists once the pipeline has drawn the camera and called
// CaptureStep.
void ScreenshotTaker::TakeScreenShot(int width, int height) {
    if (width < 1 || height < 1) {
        log().warning("ScreenshotTaker: a screenshot of " + sizeName(width, height) + " has no pixels; skipped");
        return;
    }
    if (!canRender()) {
        log().warning("ScreenshotTaker: " +
                      std::string(!myCamera ? "the scene has no main camera" : "nothing renders in this run") +
                      "; no screenshot of " + sizeName(width, height));
        return;
    }
    // A capture still waiting would otherwise keep its texture on the camera for good.
    if (m_texture) {
        log().warning("ScreenshotTaker: the screenshot of " + sizeName(m_texture->size().x, m_texture->size().y) +
                      " was never drawn; skipped");
        finishCapture();
    }
    platform::scene::Camera& camera = *myCamera;
    m_texture = std::make_shared<platform::scene::RenderTexture>(glm::ivec2(width, height), 16);
    // Remembered before it is replaced. Any earlier capture has been finished by now, so this is
    // the camera's own target and not a leftover capture texture.
    m_cameraOwnTarget = camera.targetTexture;
    camera.targetTexture = m_texture;
    takeScreenshotOnNextFrame = true;
}

platform::core::Routine ScreenshotTaker::CaptureRoutine() {
    routineControl = true;
    // By index: the list may be edited while the set is taken.
    for (size_t i = 0; i < Resolutions.size(); ++i) {
        int width = 0, height = 0;
        if (wholeSize(Resolutions[i], width, height)) {
            TakeScreenShot(width, height);
        } else {
            log().warning("ScreenshotTaker: the resolution " + std::to_string(Resolutions[i].x) + " x " +
                          std::to_string(Resolutions[i].y) + " (entry " + std::to_string(i) +
                          ") is below one pixel or above " + std::to_string(kMaxSide) + " a side; skipped");
        }
        // Waited after every entry, including a skipped one and the last.
        co_await m_betweenShots;
        // Frames that are stepped without drawing leave the capture waiting: the shot is taken
        // on the next drawn frame, before the next size.
        while (takeScreenshotOnNextFrame && canRender()) co_await platform::core::NextFrame{};
        // CaptureStep clears m_texture whether or not the file could be saved, so a texture still
        // here means that the shot was not drawn.
        if (m_texture) {
            log().warning("ScreenshotTaker: the screenshot of " + sizeName(m_texture->size().x, m_texture->size().y) +
                          " could not be drawn; skipped");
            finishCapture();
        }
    }
    // Raised once per set, after the last size, so all shots of a set share a number: set 3 is
    // 3.png in each size's folder, and 4 is stored for the next set. Skipped shots do not hold the
    // number back.
    ssCount = ssCount + 1;
    storeSetNumber();
    routineControl = false;
}

void ScreenshotTaker::CaptureStep(const platform::gfx::CameraRendered& rendered) {
    if (!takeScreenshotOnNextFrame) return;
    // Only this taker's camera, drawn into the texture it was given, is the shot.
    if (&rendered.camera != myCamera.get() || rendered.target != m_texture.get() || !rendered.image) return;
    takeScreenshotOnNextFrame = false;
    // The pixels must be read before finishCapture releases the texture. The folder is named after
    // the size of the image itself.
    const platform::gfx::Image image = rendered.image->readPixels();
    const std::filesystem::path folder = screenshotsFolder() / sizeName(image.size.x, image.size.y);
    const std::filesystem::path file = folder / (std::to_string(ssCount) + ".png");
    std::error_code ec;
    // Made again although OpenFolders ran before the set, because the list may have gained a size
    // since then. If this fails, writing is not attempted.
    std::filesystem::create_directories(folder, ec);
    std::string error;
    if (!ec && platform::gfx::writePng(file, image, error)) log().info("Saved Screenshot");
    else log().warning("ScreenshotTaker: the screenshot was not saved: " + (ec ? "cannot make " + folder.string() + ": " + ec.message() : error));
    finishCapture();
}

void ScreenshotTaker::finishCapture() {
    // The camera's target is put back only if it is still this capture's texture, so a target that
    // other code has set in the meantime is kept.
    if (platform::scene::Camera* camera = myCamera.get(); camera && camera->targetTexture == m_texture)
        camera->targetTexture = m_cameraOwnTarget;
    if (m_texture) m_texture->release();
    m_texture.reset();
    m_cameraOwnTarget.reset();
    takeScreenshotOnNextFrame = false;
}
