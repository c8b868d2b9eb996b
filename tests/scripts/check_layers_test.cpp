// The layer check the build runs first: on a small tree written for each test it must name every
// forbidden include by file, line and rule, pass the includes the layers allow, and fail only
// when something is forbidden; and the same for OpenGL used outside the drawing device.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The status stays -1 when the command could not be started or was ended by a signal. No test
// expects -1, so either case fails the status comparison.
struct CheckResult {
    int status = -1;
    std::string output;
};

// googletest builds a new fixture object for each test, so every test starts with its own root and
// sees none of another's files. Within one test the tree only grows or has files replaced, and
// check() can be run again after further writes.
class LayerCheckTest : public ::testing::Test {
protected:
    // The parent folders come first because an output stream does not create them. Writing the
    // same path again replaces the file. The temporary stream closes at the end of its statement,
    // so the text is on disk before check() starts the script.
    void write(const std::string& file, const std::string& text) {
        const fs::path path = root.path() / file;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    CheckResult check() {
        // The checker's path is joined in as a neighbouring string literal, so the macro must
        // expand to one. The single quotes keep a path with spaces as one argument. popen reads
        // only standard output, so 2>&1 is what brings error messages into the result.
        const std::string command = "bash '" SCENTSTACK_LAYER_CHECKER "' '" + root.path().string() + "' 2>&1";
        CheckResult result;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return result;
        // fgets takes at most 511 characters at a time and adds a terminator. A longer line
        // arrives in pieces, which the appending joins again.
        std::array<char, 512> buffer{};
        while (fgets(buffer.data(), buffer.size(), pipe)) result.output += buffer.data();
        // pclose waits for the shell and gives back a wait status, not the exit code, so the
        // macros below must unpack it. It comes after the read loop has reached the end of the
        // output, otherwise the script could be cut off while still writing.
        const int raw = pclose(pipe);
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return result;
    }

    // Includes every layer may make: its own, and those below it.
    void writeAllowedTree() {
        write("platform/core/scene.h", "#pragma once\n#include <vector>\n#include \"platform/core/ref.h\"\n");
        write("platform/core/ref.h", "#pragma once\n");
        // Some headers named in this tree are never written, platform/tween/tween.h among them, so
        // a check that passes it has to judge an include by its path and not by opening the
        // target.
        write("platform/physics/world.h", "#include \"platform/core/scene.h\"\n#include \"platform/tween/tween.h\"\n");
        write("platform/gfx/mesh.h", "#include \"platform/scene/camera.h\"\n");
        write("platform/window/window.h", "#include \"platform/input/input_state.h\"\n");
        write("kit/flags.h", "#include \"platform/input/keys.h\"\n#include \"kit/other.h\"\n");
        write("game/player.h", "#include \"kit/flags.h\"\n#include \"platform/physics/world.h\"\n");
        // The app layer may use both platform/gfx and platform/window. Render, further down, gets
        // only platform/gfx here, and its use of the window is a forbidden case in the next test.
        write("app/main.cpp", "#include \"game/player.h\"\n#include \"platform/gfx/mesh.h\"\n#include \"platform/window/window.h\"\n");
        write("tools/overlay.cpp", "#include \"platform/window/window.h\"\n");
        write("render/pass.cpp", "#include \"platform/gfx/mesh.h\"\n");
        write("tests/game/player_check.cpp", "#include \"platform/gfx/mesh.h\"\n#include \"app/options.h\"\n");
    }

    test_support::TempDir root{"layers"};
};

// Silence is part of the result: the output must be empty as well as the status 0, and since error
// output is merged in, a stray shell warning would fail this too.
TEST_F(LayerCheckTest, AllowedIncludesPass) {
    writeAllowedTree();
    const CheckResult result = check();
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output, "");
}

TEST_F(LayerCheckTest, EachForbiddenIncludeIsNamedWithItsRule) {
    writeAllowedTree();
    write("platform/core/clock.cpp", "#include \"platform/core/scene.h\"\n\n#include \"kit/save/save_system.h\"\n");
    // Spaces around the # are legal and must not hide the include. Two steps up from platform/core
    // is the root, so "../../kit/flags.h" has to be recognised as kit.
    write("platform/core/relative.h", "#pragma once\n  #  include \"../../kit/flags.h\"\n");
    write("kit/level.cpp", "#include \"kit/flags.h\"\n#include \"game/player.h\"\n");
    write("platform/physics/step.cpp", "#include \"platform/gfx/mesh.h\"\n");
    write("platform/ui/panel.cpp", "#include \"game/player.h\"\n");
    // Angle brackets do not exempt a project path. The expected report shows this one in double
    // quotes, although it is written with brackets.
    write("game/look.cpp", "#include <platform/gfx/mesh.h>\n");
    write("platform/gfx/present.cpp", "#include \"platform/window/window.h\"\n");
    write("render/pass_window.cpp", "#include \"platform/window/window.h\"\n");

    // Each pair holds the start of a report line and a piece of the rule that must follow on that
    // same line. The eight rows match the eight files written above, one forbidden include in
    // each.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"platform/core/clock.cpp:3: forbidden include of \"kit/save/save_system.h\" (kit from platform/core)",
         "platform/core uses nothing else of the project"},
        {"platform/core/relative.h:2: forbidden include of \"../../kit/flags.h\" (kit from platform/core)",
         "platform/core uses nothing else of the project"},
        {"kit/level.cpp:2: forbidden include of \"game/player.h\" (game from kit)", "kit never uses game"},
        {"platform/physics/step.cpp:1: forbidden include of \"platform/gfx/mesh.h\" (platform/gfx from platform/physics)",
         "only app, render and tools use platform/gfx"},
        {"platform/ui/panel.cpp:1: forbidden include of \"game/player.h\" (game from platform/ui)",
         "platform/* never uses kit, game, app, render or tools"},
        {"game/look.cpp:1: forbidden include of \"platform/gfx/mesh.h\" (platform/gfx from game)",
         "never use platform/gfx, platform/window, render or tools"},
        {"platform/gfx/present.cpp:1: forbidden include of \"platform/window/window.h\" (platform/window from platform/gfx)",
         "only app and tools use platform/window"},
        {"render/pass_window.cpp:1: forbidden include of \"platform/window/window.h\" (platform/window from render)",
         "only app and tools use platform/window"},
    };
    const CheckResult result = check();
    EXPECT_EQ(result.status, 1);
    for (const auto& [where, rule] : expected) {
        const size_t at = result.output.find(where);
        // This has to stop the test, because substr below throws when it is given npos as its
        // start.
        ASSERT_NE(at, std::string::npos) << where << "\nin:\n" << result.output;
        // Cuts out the one report line, so a rule printed for a different file cannot satisfy the
        // match. If no newline follows, the length is still larger than what remains and substr
        // takes the rest.
        const std::string line = result.output.substr(at, result.output.find('\n', at) - at);
        EXPECT_NE(line.find(rule), std::string::npos) << line;
    }
    // Nothing allowed is reported along with them.
    EXPECT_NE(result.output.find("layer check: 8 forbidden includes"), std::string::npos) << result.output;
}

TEST_F(LayerCheckTest, PlatformLibrariesHeadersOnlyInTheModulesThatWrapThem) {
    // Allowed: SDL in the window and the audio device, GL in the window, the drawing and render,
    // all three in the inspector; other libraries' headers anywhere.
    write("platform/window/window.cpp", "#include <SDL.h>\n#include <SDL2/SDL_video.h>\n");
    write("platform/window/events.h", "#include <SDL_events.h>\n");
    // Permission goes by the subfolder: SDL passes here in platform/audio/sdl, while
    // platform/audio/mixer.cpp is reported for it below.
    write("platform/audio/sdl/device.cpp", "#include <SDL.h>\n");
    write("platform/gfx/gl.h", "#include <epoxy/gl.h>\n#include <GLES3/gl3.h>\n");
    write("render/pass.cpp", "#include <epoxy/gl.h>\n");
    write("tools/inspector/overlay.cpp", "#include <SDL.h>\n#include <epoxy/gl.h>\n#include <imgui.h>\n#include <imgui_impl_sdl.h>\n");
    write("platform/core/scene.h", "#pragma once\n#include <vector>\n#include <glm/glm.hpp>\n#include <nlohmann/json.hpp>\n");
    // The message is evaluated only when the assertion fails, so the second check() normally does
    // not run. It would read the same tree again.
    ASSERT_EQ(check().status, 0) << check().output;

    // One forbidden include per file, and none of these paths replaces an allowed file. The
    // allowed ones are therefore still present in the second run, and the total of 10 also proves
    // they stay unreported.
    const std::vector<std::pair<std::string, std::string>> forbidden = {
        {"platform/core/screen.h", "#pragma once\n\n#include <SDL2/SDL.h>\n"},
        {"game/player.cpp", "#include <SDL.h>\n"},
        {"kit/input.cpp", "#include \"SDL_events.h\"\n"},
        {"app/runner.cpp", "#include <epoxy/gl.h>\n"},
        {"render/shake.cpp", "#include <SDL_gamecontroller.h>\n"},
        {"platform/gfx/texture.cpp", "#include <SDL.h>\n"},
        {"platform/input/keys.cpp", "#include <GL/gl.h>\n"},
        {"platform/audio/mixer.cpp", "#include <SDL_audio.h>\n"},
        {"tools/screenshot.cpp", "#include <imgui.h>\n"},
        {"platform/window/overlay.cpp", "#include <imgui.h>\n"},
    };
    for (const auto& [file, text] : forbidden) write(file, text);
    const CheckResult result = check();
    EXPECT_EQ(result.status, 1);
    // Library headers are reported with the brackets or quotes they were written with. The full
    // SDL and OpenGL rules are each matched once, and later rows look only for a short piece such
    // as "use SDL".
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"platform/core/screen.h:3: forbidden include of <SDL2/SDL.h> (SDL from platform/core)",
         "only platform/window, platform/audio/sdl and tools/inspector use SDL"},
        {"game/player.cpp:1: forbidden include of <SDL.h> (SDL from game)", "use SDL"},
        {"kit/input.cpp:1: forbidden include of \"SDL_events.h\" (SDL from kit)", "use SDL"},
        {"app/runner.cpp:1: forbidden include of <epoxy/gl.h> (OpenGL from app)",
         "only platform/window, platform/gfx, render and tools/inspector use OpenGL"},
        {"render/shake.cpp:1: forbidden include of <SDL_gamecontroller.h> (SDL from render)", "use SDL"},
        {"platform/gfx/texture.cpp:1: forbidden include of <SDL.h> (SDL from platform/gfx)", "use SDL"},
        {"platform/input/keys.cpp:1: forbidden include of <GL/gl.h> (OpenGL from platform/input)", "use OpenGL"},
        {"platform/audio/mixer.cpp:1: forbidden include of <SDL_audio.h> (SDL from platform/audio)", "use SDL"},
        {"tools/screenshot.cpp:1: forbidden include of <imgui.h> (ImGui from tools)", "only tools/inspector uses ImGui"},
        {"platform/window/overlay.cpp:1: forbidden include of <imgui.h> (ImGui from platform/window)", "uses ImGui"},
    };
    for (const auto& [where, rule] : expected) {
        const size_t at = result.output.find(where);
        ASSERT_NE(at, std::string::npos) << where << "\nin:\n" << result.output;
        const std::string line = result.output.substr(at, result.output.find('\n', at) - at);
        EXPECT_NE(line.find(rule), std::string::npos) << line;
    }
    EXPECT_NE(result.output.find("layer check: 10 forbidden includes"), std::string::npos)
        << "the allowed ones are not reported:\n" << result.output;
}

TEST_F(LayerCheckTest, OpenGLIsSpokenOnlyInsideTheDrawingDevice) {
    writeAllowedTree();
    // Allowed: the device's own files and the inspector's GUI back end;
    // elsewhere shader sources, comments, the device's own members and the window's context.
    write("platform/gfx/gl.h", "#include <epoxy/gl.h>\n");
    // glName looks like an OpenGL call but is a member of the device, so neither its declaration
    // here nor the call d.glName(1) in ui.cpp may count.
    write("platform/gfx/gpu_device.h", "#pragma once\nstruct Device { unsigned glName(int) const; };\n");
    write("platform/gfx/gpu_device.cpp", "#include \"platform/gfx/gl.h\"\nvoid f() { glBindTexture(GL_TEXTURE_2D, 0); }\n");
    write("platform/gfx/gpu_device_gl.h", "#include \"gl.h\"\ninline GLuint g() { return 0; }\n");
    write("platform/gfx/gpu_programs.cpp", "#include \"platform/gfx/gpu_device_gl.h\"\nvoid p() { glUseProgram(0); }\n");
    write("tools/inspector/overlay.cpp", "#include <epoxy/gl.h>\nvoid o() { glViewport(0, 0, 1, 1); }\n");
    // Three lookalikes in one file: gl_ names inside a shader string, glFinish() inside a comment,
    // and a member call through an object.
    write("platform/gfx/ui.cpp", "const char* kShader = \"gl_Position = vec4(0.0); gl_FragCoord;\";\n"
                                 "// calls glFinish() nowhere\nvoid u(Device& d) { d.glName(1); }\n");
    write("platform/window/window.h", "#pragma once\nstruct Window { void* glContext() const; };\n");
    ASSERT_EQ(check().status, 0) << check().output;

    // Each file holds exactly one use, which makes the total of 6 exact. Being in platform/gfx is
    // not enough, as three of them are there. The screenshot tool names no OpenGL function and is
    // caught only for including the device's GL header.
    const std::vector<std::pair<std::string, std::string>> forbidden = {
        {"platform/gfx/ui_renderer.cpp", "void u() {\n    glBindTexture(0, 1);\n}\n"},
        {"platform/gfx/texture_cache.h", "#pragma once\nstruct E { GLint id; };\n"},
        {"render/pass.cpp", "int k = GL_TEXTURE_2D;\n"},
        {"tools/screenshot.cpp", "#include \"platform/gfx/gl.h\"\n"},
        {"app/main.cpp", "void m() { ::glFinish (); }\n"},
        {"platform/gfx/camera_frame.cpp", "void c() { glBlitFramebuffer(0); }\n"},
    };
    // render/pass.cpp and app/main.cpp already exist from the allowed tree and are replaced here,
    // so their earlier includes are gone.
    for (const auto& [file, text] : forbidden) write(file, text);
    const CheckResult result = check();
    EXPECT_EQ(result.status, 1);
    // The brackets at the end name what was found. For "::glFinish ()" that is the bare name,
    // without the scope marks or the space before the parenthesis.
    for (const std::string where : {"platform/gfx/ui_renderer.cpp:2: OpenGL outside the drawing device (glBindTexture)",
                                    "platform/gfx/texture_cache.h:2: OpenGL outside the drawing device (GLint)",
                                    "render/pass.cpp:1: OpenGL outside the drawing device (GL_TEXTURE_2D)",
                                    "tools/screenshot.cpp:1: OpenGL outside the drawing device (the GL header)",
                                    "app/main.cpp:1: OpenGL outside the drawing device (glFinish)",
                                    "platform/gfx/camera_frame.cpp:1: OpenGL outside the drawing device (glBlitFramebuffer)"})
        EXPECT_NE(result.output.find(where), std::string::npos) << where << "\nin:\n" << result.output;
    EXPECT_NE(result.output.find("drawing-device check: 6 uses of OpenGL outside the device"), std::string::npos)
        << "the allowed ones are not reported:\n" << result.output;
    // Both checks share the exit status, so status 1 alone does not tell which one failed. The
    // missing "layer check:" line shows that only the OpenGL check did; tools, for one, may
    // include from platform/gfx under the layer rules.
    EXPECT_EQ(result.output.find("layer check:"), std::string::npos) << "no include rule is broken:\n" << result.output;
}

} // namespace
