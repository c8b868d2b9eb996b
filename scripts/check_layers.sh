#!/usr/bin/env bash
# Checks every #include of the project's sources against the layers each folder may use, and
# fails naming the file, the line and the rule broken. Run by the build before any layer compiles;
# `scripts/check_layers.sh [ROOT] [STAMP]` checks the tree at ROOT (default: this checkout) and,
# when it passes, touches STAMP.
#
# The layers and what they may include (docs/architecture-notes.md explains them):
#   platform/core        platform/core only
#   platform/window      platform/* but platform/gfx
#   platform/gfx         platform/* but platform/window
#   platform/* (others)  platform/* but platform/gfx and platform/window
#   kit                  platform/* but platform/gfx and platform/window, kit
#   game                 platform/* but platform/gfx and platform/window, kit, game
#   render               platform/* but platform/window, kit, game, app, render, tools
#   app, tools           platform/*, kit, game, app, render, tools
#   tests, bench         everything (not checked)
#
# And the system libraries that tie the game to one platform, which only these may include:
#   SDL's headers                      platform/window, platform/audio/sdl, tools/inspector
#   OpenGL's and libepoxy's headers    platform/window, platform/gfx, render, tools/inspector
#   the GUI library's (ImGui) headers  tools/inspector
#
# And the drawing device's seam: no file but the device's own (platform/gfx/gl.h, gpu_device*,
# gpu_programs.cpp) calls a GL function or names a GL type or constant; the rest draws through
# platform/gfx/gpu_device.h. Left outside: the inspector (its GUI library's own GL back end,
# kGlOutsideTheDevice below).
set -euo pipefail

root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
stamp=${2:-}
cd "$root"

dirs=()
for d in platform kit game app render tools; do [ -d "$d" ] && dirs+=("$d"); done
[ ${#dirs[@]} -eq 0 ] && { [ -n "$stamp" ] && touch "$stamp"; exit 0; }

# "path:line:text" for every include line; grep's status 1 only means no include at all.
lines=$(find "${dirs[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.inl' \) -print0 |
        sort -z | xargs -0 -r grep -nHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' || true)

printf '%s\n' "$lines" | awk '
function normalize(p,    n, parts, out, k, i) {
    n = split(p, parts, "/"); k = 0
    for (i = 1; i <= n; i++) {
        if (parts[i] == "" || parts[i] == ".") continue
        if (parts[i] == "..") { if (k > 0) k--; else out[++k] = ".."; continue }
        out[++k] = parts[i]
    }
    p = ""
    for (i = 1; i <= k; i++) p = p (i > 1 ? "/" : "") out[i]
    return p
}
function exists(p,    ok, tmp) {
    ok = ((getline tmp < p) >= 0)
    close(p)
    return ok
}
# The layer a project path belongs to, or "" for a file outside the project.
function layer(p,    parts, n) {
    n = split(p, parts, "/")
    if (parts[1] == "platform") return n > 2 ? "platform/" parts[2] : "platform"
    if (parts[1] ~ /^(kit|game|app|render|tools|tests|bench)$/) return parts[1]
    return ""
}
# Why `from` may not include `to`; "" when it may.
function broken(from, to) {
    if (to == "tests" || to == "bench") return "only tests and bench use tests/ and bench/"
    if (from == "platform/core")
        return to == "platform/core" ? "" : "platform/core uses nothing else of the project"
    if (from ~ /^platform/) {
        if (to ~ /^(kit|game|app|render|tools)$/) return "platform/* never uses kit, game, app, render or tools"
        if (to == "platform/gfx" && from != "platform/gfx") return "only app, render and tools use platform/gfx"
        if (to == "platform/window" && from != "platform/window") return "only app and tools use platform/window"
        return ""
    }
    if (from == "kit" || from == "game") {
        if (to == "platform/gfx" || to == "platform/window" || to == "render" || to == "tools")
            return "game and kit never use platform/gfx, platform/window, render or tools"
        if (to == "app") return "kit and game never use app"
        if (from == "kit" && to == "game") return "kit never uses game"
        return ""
    }
    if (from == "render" && to == "platform/window") return "only app and tools use platform/window"
    return ""
}
# The platform library a header outside the project belongs to, or "" for any other.
function systemLibrary(inc) {
    if (inc ~ /^SDL2?\// || inc ~ /^SDL(_[A-Za-z0-9_]+)?\.h$/) return "SDL"
    if (inc ~ /^(GL|GLES[0-9]*|EGL|KHR|epoxy)\//) return "OpenGL"
    if (inc ~ /^(imgui\/|backends\/imgui|imgui[A-Za-z0-9_]*\.h$)/) return "ImGui"
    return ""
}
# Why `file` may not include a header of `lib`; "" when it may.
function brokenSystem(file, lib) {
    if (file ~ /^tools\/inspector\//) return ""
    if (lib == "SDL") {
        if (file ~ /^platform\/(window|audio\/sdl)\//) return ""
        return "only platform/window, platform/audio/sdl and tools/inspector use SDL"
    }
    if (lib == "OpenGL") {
        if (file ~ /^(platform\/(window|gfx)|render)\//) return ""
        return "only platform/window, platform/gfx, render and tools/inspector use OpenGL"
    }
    return "only tools/inspector uses ImGui"
}
{
    c1 = index($0, ":"); file = substr($0, 1, c1 - 1); rest = substr($0, c1 + 1)
    c2 = index(rest, ":"); line = substr(rest, 1, c2 - 1); text = substr(rest, c2 + 1)
    q = index(text, "\""); a = index(text, "<")
    if (q > 0 && (a == 0 || q < a)) { inc = substr(text, q + 1); inc = substr(inc, 1, index(inc, "\"") - 1) }
    else { inc = substr(text, a + 1); inc = substr(inc, 1, index(inc, ">") - 1) }
    if (inc == "") next
    dir = file; sub(/\/[^\/]*$/, "", dir)
    target = normalize(dir "/" inc)
    if (q == 0 || !exists(target)) target = normalize(inc)
    from = layer(file); to = layer(target)
    if (from == "") next
    shown = "\"" inc "\""
    if (to == "") {
        if (q == 0 || (a > 0 && a < q)) shown = "<" inc ">"
        lib = systemLibrary(inc)
        if (lib == "") next
        to = lib
        why = brokenSystem(file, lib)
    } else {
        why = broken(from, to)
    }
    if (why != "") {
        printf "%s:%s: forbidden include of %s (%s from %s): %s\n", file, line, shown, to, from, why
        bad++
    }
}
END {
    if (bad) {
        printf "layer check: %d forbidden include%s; the layers and what each may use are in docs/architecture-notes.md\n", bad, bad == 1 ? "" : "s"
        exit 1
    }
}' >&2 || status=1

# GL outside the drawing device. Comments are not looked at; shader sources name gl_ variables,
# never gl followed by a capital.
kGlOutsideTheDevice='^(tools/inspector/)'
kDevice='^platform/gfx/(gl\.h|gpu_device[A-Za-z0-9_]*\.(h|cpp)|gpu_programs\.cpp)$'
glLines=$(find "${dirs[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.inl' \) -print0 |
          sort -z | xargs -0 -r grep -nHE 'gl[A-Z]|GL|gl\.h' || true)
printf '%s\n' "$glLines" | awk -v device="$kDevice" -v outside="$kGlOutsideTheDevice" '
# The first GL name on `text`, or "".
function glName(text,    m) {
    sub(/\/\/.*/, "", text)
    # The project names of its own that read like GL: the window hands its context to the inspector.
    gsub(/glContext\(/, "", text)
    if (match(text, /(^|[^A-Za-z0-9_.>])gl[A-Z][A-Za-z0-9_]*[ \t]*\(/)) {
        m = substr(text, RSTART, RLENGTH); sub(/^[^g]*/, "", m); sub(/[ \t]*\($/, "", m); return m
    }
    if (match(text, /(^|[^A-Za-z0-9_])GL(enum|uint|int|float|boolean|sizei|sizeiptr|intptr|bitfield|char|ubyte|byte|short|ushort|double|void|sync|uint64|int64|clampf|half|fixed)([^A-Za-z0-9_]|$)/)) {
        m = substr(text, RSTART, RLENGTH); sub(/^[^G]*/, "", m); sub(/[^A-Za-z0-9_]$/, "", m); return m
    }
    if (match(text, /(^|[^A-Za-z0-9_])GL_[A-Z0-9_]+/)) {
        m = substr(text, RSTART, RLENGTH); sub(/^[^G]*/, "", m); return m
    }
    if (text ~ /#[ \t]*include[ \t]*"(platform\/gfx\/)?(gl|gpu_device_gl)\.h"/) return "the GL header"
    return ""
}
$0 != "" {
    c1 = index($0, ":"); file = substr($0, 1, c1 - 1); rest = substr($0, c1 + 1)
    c2 = index(rest, ":"); line = substr(rest, 1, c2 - 1); text = substr(rest, c2 + 1)
    if (file ~ device || file ~ outside) next
    name = glName(text)
    if (name == "") next
    printf "%s:%s: OpenGL outside the drawing device (%s): only platform/gfx/gpu_device* and gpu_programs.cpp speak GL; draw through platform/gfx/gpu_device.h\n", file, line, name
    bad++
}
END {
    if (bad) {
        printf "drawing-device check: %d use%s of OpenGL outside the device\n", bad, bad == 1 ? "" : "s"
        exit 1
    }
}' >&2 || status=1

[ "${status:-0}" -ne 0 ] && exit 1
[ -n "$stamp" ] && touch "$stamp"
exit 0
