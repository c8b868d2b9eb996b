#!/usr/bin/env python3
"""Frames per second of the browser build at 540x960 in headless Chromium (SwiftShader, WebGL 2)
against the native window build on the same machine (Mesa's software rasteriser through SDL's
off-screen driver, bench_render's frames of level 1), both on software rendering:
  bench_browser.py --site build-web/site --bench build/bench/bench_render [--frames N]
The browser plays level 1 under --autoplay with its main loop on timers rather than animation
frames, so the display's 60 Hz does not cap it; the first WARMUP frames are not counted."""

import argparse
import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

WARMUP = 120


def browser_fps(site, frames):
    with browser.serve(site) as base, browser.Chromium(browser.find_chromium(), 540, 960, 1.0) as chromium:
        page = chromium.new_page(origin=base)
        page.load(base + "?args=--autoplay%20--seed%201%20--web-timer-loop%20--frames%20" + str(frames))
        page.wait_for("window.scentstackStarted && Module._scentstack_web_frames() >= %d" % WARMUP, 600, "the warm-up frames")
        start_frames, start = page.evaluate("Module._scentstack_web_frames()"), time.monotonic()
        page.wait_for("(window.scentstackOutput || []).some(function (l) { return /^\\{.*\"frames\"/.test(l); })",
                      1800, "the run's end")
        elapsed = time.monotonic() - start
        return (frames - start_frames) / elapsed


def native_fps(bench):
    run = subprocess.run([bench, "--benchmark_format=json", "--benchmark_filter=BM_RenderBusiestFrame(Plain|WithExtras)"],
                         capture_output=True, text=True, env={**os.environ, "SDL_VIDEODRIVER": "offscreen",
                                                              "LIBGL_ALWAYS_SOFTWARE": "1"}, timeout=600)
    if run.returncode != 0:
        raise SystemExit("bench_browser: %s failed: %s" % (bench, run.stderr[-1000:]))
    results = {}
    for b in json.loads(run.stdout)["benchmarks"]:
        ms = b["real_time"] if b.get("time_unit") == "ms" else b["real_time"] / 1e6
        results[b["name"].split("/")[0]] = 1000.0 / ms
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", required=True)
    parser.add_argument("--bench", required=True, help="the native bench_render binary")
    parser.add_argument("--frames", type=int, default=720)
    args = parser.parse_args()
    if not browser.find_chromium():
        print("bench_browser: no chromium on PATH (or in $CHROMIUM)", file=sys.stderr)
        return 1
    web = browser_fps(args.site, args.frames)
    print("browser  540x960  %6.1f fps  %6.2f ms a frame  (headless Chromium, SwiftShader; level 1, frames %d-%d)"
          % (web, 1000.0 / web, WARMUP, args.frames))
    for name, fps in native_fps(args.bench).items():
        print("native   540x960  %6.1f fps  %6.2f ms a frame  (window build, Mesa software; %s)" % (fps, 1000.0 / fps, name))
    return 0


if __name__ == "__main__":
    sys.exit(main())
