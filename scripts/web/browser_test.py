#!/usr/bin/env python3
"""The browser build tested in headless Chromium (ctest's web_browser test):
  1. three levels under --autoplay at a fixed 1/60 s step give the native binary's summary line;
  2. a drag of browser touch events moves the hand as the same drag of the engine's input script
     moves it natively;
  3. the saved level survives a reload of the page;
  4. the canvas follows the screen and its rotation at the device's pixel ratio, capped near 1080
     pixels across; without WebGL 2 the page says so;
  5. the run's haptics reach the phone's vibration (navigator.vibrate).
  browser_test.py --site build-web/site --native build/app/scentstack [--only NAME]"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

# The autoplay run's screen: small, so that Chromium's software renderer keeps a brisk pace (the
# summary does not depend on the size as long as both runs use the same one).
PLAY_SIZE = (270, 480)
SEED = 7
LEVELS = 3


def summary_of(lines):
    """The run's summary: the last line that is a JSON object with a "frames" field."""
    for line in reversed(lines):
        line = line.strip()
        if line.startswith("{"):
            try:
                value = json.loads(line)
            except ValueError:
                continue
            if isinstance(value, dict) and "frames" in value:
                return value
    return None


def native_run(native, args):
    """The native binary's summary for `args`; a fresh data folder unless `args` name one."""
    with tempfile.TemporaryDirectory() as data:
        if "--data-dir" not in args:
            args = args + ["--data-dir", data]
        run = subprocess.run([native] + args, capture_output=True, text=True, timeout=600)
    summary = summary_of(run.stdout.splitlines())
    if summary is None:
        raise AssertionError("the native run printed no summary (status %d): %s" % (run.returncode, run.stderr[-2000:]))
    return summary


def page_url(base, args):
    return base + "?args=" + "%20".join(args)


def wait_for_summary(page, timeout):
    page.wait_for("(function () { var o = window.scentstackOutput || []; return o.some(function (l) {"
                  " return /^\\{.*\"frames\"/.test(l); }); })()", timeout, "the run's summary line")
    return summary_of(page.output())


def frames_played(page):
    return page.evaluate("window.scentstackStarted ? Module._scentstack_web_frames() : -1")


def state_dump(page):
    text = page.evaluate("Module.UTF8ToString(Module._scentstack_web_state_dump())")
    return json.loads(text)


def hand_position(dump):
    for obj in dump["objects"]:
        if obj["name"] == "Player_Hand":
            return obj["position"]
    raise AssertionError("the state dump has no Player_Hand")


def test_autoplay_matches_native(chromium, base, native):
    size = "%dx%d" % PLAY_SIZE
    args = ["--autoplay", "--levels", str(LEVELS), "--seed", str(SEED)]
    expected = native_run(native, ["--headless", "--size", size] + args)
    page = chromium.new_page(*PLAY_SIZE, origin=base)
    started = time.monotonic()
    # Timers rather than animation frames: as fast as the software renderer goes, not 60 Hz.
    page.load(page_url(base, args + ["--web-timer-loop"]))
    got = wait_for_summary(page, timeout=900)
    seconds = time.monotonic() - started
    if got != expected:
        raise AssertionError("the browser's summary differs from the native one\n  browser: %s\n  native:  %s"
                             % (json.dumps(got, sort_keys=True), json.dumps(expected, sort_keys=True)))
    # A draw WebGL refuses leaves the scene unseen while the run plays on: the summary alone
    # would not tell.
    errors = page.webgl_errors()
    if errors:
        raise AssertionError("WebGL refused the frame's calls:\n  " + "\n  ".join(errors[:5]))
    print("autoplay: %d levels, %d frames in %.1f s, the same summary as natively" % (LEVELS, got["frames"], seconds))


# The drag: a finger from the middle of the screen a tenth of its width to the right (short of the
# lane's edge), in DRAG_STEPS moves, once the level has started and the hand stands in the middle.
DRAG_SIZE = (270, 480)
DRAG_START_FRAME = 90
DRAG_STEPS = 12
DRAG_TO = 0.6
SETTLE_FRAMES = 60


def native_drag(native, folder):
    width, height = DRAG_SIZE
    x0, x1, y = width / 2, width * DRAG_TO, height * 0.3
    # The headless runner takes the pointer's events: a finger steers through the pointer too.
    lines = ["%d down %g %g" % (DRAG_START_FRAME, x0, y)]
    for i in range(1, DRAG_STEPS + 1):
        lines.append("%d move %g %g" % (DRAG_START_FRAME + i, x0 + (x1 - x0) * i / DRAG_STEPS, y))
    end = DRAG_START_FRAME + DRAG_STEPS + 1
    lines.append("%d up %g %g" % (end, x1, y))
    script = os.path.join(folder, "drag.txt")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    before = os.path.join(folder, "before.json")
    after = os.path.join(folder, "after.json")
    common = ["--headless", "--size", "%dx%d" % DRAG_SIZE, "--seed", str(SEED), "--input", script,
              "--data-dir", os.path.join(folder, "data")]
    native_run(native, common + ["--frames", str(DRAG_START_FRAME), "--dump-state", before])
    native_run(native, common + ["--frames", str(end + SETTLE_FRAMES), "--dump-state", after])
    with open(before) as f, open(after) as g:
        return hand_position(json.load(f)), hand_position(json.load(g))


def wait_frames(page, count, timeout=120):
    target = frames_played(page) + count
    deadline = time.monotonic() + timeout
    while frames_played(page) < target:
        if time.monotonic() > deadline:
            raise AssertionError("the page played no frames for %d s" % timeout)
        time.sleep(0.01)


def touch(page, kind, x, y):
    points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 0, "radiusX": 4, "radiusY": 4, "force": 1}]
    page.call("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})


def test_touch_drag_moves_the_hand(chromium, base, native):
    with tempfile.TemporaryDirectory() as folder:
        native_before, native_after = native_drag(native, folder)
    page = chromium.new_page(*DRAG_SIZE, origin=base)
    page.load(page_url(base, ["--seed", str(SEED), "--fixed-step"]))
    page.wait_for("window.scentstackStarted && Module._scentstack_web_frames() >= %d" % DRAG_START_FRAME,
                  120, "the game's first %d frames" % DRAG_START_FRAME)
    before = hand_position(state_dump(page))
    # The page's CSS pixels are the screen's pixels here (scale 1); y grows downwards in the page.
    width, height = DRAG_SIZE
    x0, x1, y = width / 2, width * DRAG_TO, height - height * 0.3
    touch(page, "touchStart", x0, y)
    for i in range(1, DRAG_STEPS + 1):
        wait_frames(page, 1)
        touch(page, "touchMove", x0 + (x1 - x0) * i / DRAG_STEPS, y)
    wait_frames(page, 1)
    touch(page, "touchEnd", x1, y)
    wait_frames(page, SETTLE_FRAMES)
    after = hand_position(state_dump(page))
    moved, native_moved = after[0] - before[0], native_after[0] - native_before[0]
    print("drag: the hand moved %.4f sideways in the browser, %.4f natively" % (moved, native_moved))
    if abs(native_moved) < 0.5:
        raise AssertionError("the native drag hardly moved the hand (%.4f): the drag is not a test" % native_moved)
    # The same drag, whatever frames the browser's touches fell into: the same sideways move.
    if abs(moved - native_moved) > 0.02 * abs(native_moved):
        raise AssertionError("the browser's drag moved the hand %.4f, the same drag natively %.4f" % (moved, native_moved))


def test_saved_level_survives_a_reload(chromium, base, native):
    page = chromium.new_page(*PLAY_SIZE, origin=base)
    page.load(page_url(base, ["--autoplay", "--levels", "1", "--seed", str(SEED), "--web-timer-loop"]))
    first = wait_for_summary(page, timeout=600)
    if first.get("result") != "won":
        raise AssertionError("the first level was not won, so nothing new was saved: %s" % first)
    saved = first["savedLevel"]
    # The save's write-back to the browser's storage is asynchronous: wait until it is idle.
    page.wait_for("Module.scentstackStorage && !Module.scentstackStorage.busy", 30, "the storage's write-back")
    page.load(page_url(base, ["--seed", str(SEED), "--frames", "5"]))
    reloaded = wait_for_summary(page, timeout=120)
    if reloaded.get("savedLevel") != saved:
        raise AssertionError("after the reload the saved level is %s, before it was %s" % (reloaded.get("savedLevel"), saved))
    print("reload: the saved level %d survived" % saved)


def canvas_size(page):
    return page.evaluate("[document.getElementById('canvas').width, document.getElementById('canvas').height]")


def test_canvas_follows_the_screen(chromium, base, native):
    # A 3x phone in portrait: 1170 device pixels across, drawn at 1080.
    page = chromium.new_page(390, 844, 3.0, origin=base)
    page.load(page_url(base, ["--seed", str(SEED)]))
    page.wait_for("window.scentstackStarted && Module._scentstack_web_frames() >= 2", 120, "the game's first frames")
    cases = [((390, 844), (1080, 2337)),   # portrait, capped at 1080 across
             ((844, 390), (1080, 499)),    # turned to landscape: still 1080 across
             ((360, 640), (1080, 1920))]   # a smaller phone at its full 3x
    for (width, height), expected in cases:
        page.call("Emulation.setDeviceMetricsOverride", {"width": width, "height": height, "deviceScaleFactor": 3,
                                                         "mobile": True})
        try:
            got = page.wait_for("(function () { var c = document.getElementById('canvas');"
                                " return c.width === %d && c.height === %d ? [c.width, c.height] : null; })()"
                                % expected, 20, "a %dx%d drawable" % expected)
        except browser.BrowserError:
            raise AssertionError("a %dx%d screen at 3x: the canvas is %s, expected %s"
                                 % (width, height, canvas_size(page), list(expected)))
    scrolls = page.evaluate("[document.documentElement.scrollWidth > innerWidth, document.documentElement.scrollHeight > innerHeight]")
    if any(scrolls):
        raise AssertionError("the page scrolls: %s" % scrolls)
    print("canvas: %s" % ", ".join("%dx%d -> %dx%d" % (w, h, a, b) for (w, h), (a, b) in cases))


def test_no_webgl2_is_said_plainly(chromium, base, native):
    with browser.Chromium(browser.find_chromium(), 390, 844, 1.0, extra_args=["--disable-webgl"]) as bare:
        page = bare.new_page(origin=base)
        page.load(base)
        text = page.wait_for("(function () { var s = document.getElementById('status').textContent;"
                             " return /WebGL 2/.test(s) ? s : ''; })()", 20, "the page's word on WebGL 2")
        if page.evaluate("typeof Module !== 'undefined' || !!document.querySelector('script[src=\"scentstack.js\"]')"):
            raise AssertionError("the page loaded the game where it cannot draw")
    print("no WebGL 2: \"%s\"" % text)


# The page's navigator.vibrate replaced before the game loads, keeping what it is asked for.
RECORD_VIBRATIONS = """
window.scentstackVibrations = [];
Object.defineProperty(Navigator.prototype, 'vibrate', {configurable: true, value: function (pattern) {
    window.scentstackVibrations.push(pattern);
    return true;
}});
"""


def test_haptics_vibrate_the_phone(chromium, base, native):
    page = chromium.new_page(*PLAY_SIZE, origin=base)
    page.call("Page.addScriptToEvaluateOnNewDocument", {"source": RECORD_VIBRATIONS})
    page.load(page_url(base, ["--autoplay", "--levels", "1", "--seed", str(SEED), "--web-timer-loop"]))
    # Well into the run: bottles picked up, each with its tap.
    page.wait_for("window.scentstackStarted && Module._scentstack_web_frames() >= 600", 300, "600 frames of the run")
    played = len(state_dump(page)["haptics"])
    vibrations = page.evaluate("window.scentstackVibrations.slice()")
    if played < 1:
        raise AssertionError("the run played no haptics in 600 frames: nothing to vibrate")
    # Each pulse for its length times its strength: no longer than the heaviest pulse (160 ms), and
    # a medium tap (100 ms at 0.6) shorter than its controller pulse.
    bad = [v for v in vibrations if not isinstance(v, int) or v < 0 or v > 160]
    if bad:
        raise AssertionError("vibrations of no sensible length: %s" % bad[:5])
    # Every haptic event starts its pattern at once: at least one vibration each.
    buzzes = sum(1 for v in vibrations if v > 0)
    if buzzes < played:
        raise AssertionError("%d haptic events played, only %d vibrations" % (played, buzzes))
    print("haptics: %d events, %d vibrations (%s ms)" % (played, buzzes, sorted(set(v for v in vibrations if v > 0))))


TESTS = {
    "webgl": test_no_webgl2_is_said_plainly,
    "canvas": test_canvas_follows_the_screen,
    "autoplay": test_autoplay_matches_native,
    "drag": test_touch_drag_moves_the_hand,
    "reload": test_saved_level_survives_a_reload,
    "haptics": test_haptics_vibrate_the_phone,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", required=True, help="the browser build's site folder")
    parser.add_argument("--native", required=True, help="the native game binary to compare with")
    parser.add_argument("--only", choices=sorted(TESTS), action="append", help="run only these tests")
    args = parser.parse_args()
    executable = browser.find_chromium()
    if not executable:
        print("browser test: no chromium on PATH (or in $CHROMIUM)", file=sys.stderr)
        return 1
    for name in ("index.html", "scentstack.js", "scentstack.wasm", "scentstack.data"):
        if not os.path.isfile(os.path.join(args.site, name)):
            print("browser test: %s has no %s: run make web" % (args.site, name), file=sys.stderr)
            return 1
    failed = []
    with browser.serve(args.site) as base, browser.Chromium(executable) as chromium:
        for name in args.only or list(TESTS):
            try:
                TESTS[name](chromium, base, args.native)
            except (AssertionError, browser.BrowserError) as e:
                failed.append(name)
                print("FAILED %s: %s" % (name, e), file=sys.stderr)
    if failed:
        print("browser test: %d failed: %s" % (len(failed), ", ".join(failed)), file=sys.stderr)
        return 1
    print("browser test: all passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
