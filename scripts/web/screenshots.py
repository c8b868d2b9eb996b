#!/usr/bin/env python3
"""Pictures of the browser build in headless Chromium at a phone's portrait size (390x844 CSS
pixels at 3 device pixels each, so the drawable is capped at 1080 wide), under --autoplay:
  screenshots.py --site build-web/site --out docs/images
writes web-play.png (level 1 under way) and web-victory.png (the victory screen after it)."""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

# name: frames played before the picture (seed 1)
SHOTS = {"web-play.png": 700, "web-victory.png": 1320}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    executable = browser.find_chromium()
    if not executable:
        print("screenshots: no chromium on PATH (or in $CHROMIUM)", file=sys.stderr)
        return 1
    os.makedirs(args.out, exist_ok=True)
    with browser.serve(args.site) as base, browser.Chromium(executable, 390, 844, 3.0) as chromium:
        for name, frames in SHOTS.items():
            page = chromium.new_page(origin=base)
            page.load(base + "?args=--autoplay%20--seed%201%20--web-timer-loop%20--frames%20" + str(frames))
            page.wait_for("(window.scentstackOutput || []).some(function (l) { return /^\\{.*\"frames\"/.test(l); })",
                          1800, "the run of %d frames" % frames)
            path = os.path.join(args.out, name)
            page.screenshot(path)
            print("screenshots: %s after %d frames" % (path, frames))
    return 0


if __name__ == "__main__":
    sys.exit(main())
