#!/usr/bin/env python3
"""End-to-end check of the browser build in headless Chromium (./web-test).

Serves build/web, drives Chromium (WebGL 2 on its software renderer) through
the DevTools protocol and checks what a player meets: the title shows, a tap
on START leads to a mini-game, ?autoplay=5 plays five visits, a reload keeps
the level (the saves survived in IndexedDB), sound waits for the first tap, a
hidden tab pauses, a server without cross-origin isolation still shows the
game, and the console stays free of errors. The page is a phone's: 390 x 844
CSS pixels at a pixel ratio of 2, touch input. Prints
the figures: download size, audio gaps, time to the title, frame times during
autoplay, and the page's frame intervals at pixel ratios 2 and 3.

    tests/web/web_test.py [--shots DIR]
"""
import argparse
import base64
import gzip
import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser, find_chromium  # noqa: E402
from png_pixels import colour_stats  # noqa: E402
import app_checks  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PAGE_DIR = os.path.join(ROOT, "build", "web")
PAGE_FILES = ("index.html", "washday.js", "washday.wasm", "washday.data")
# The mini-games' scenes (GameSceneName): where a tap on START must lead.
MINI_GAME_SCENES = ("Game1_CatchTheLaundry", "Game2_MixDetergent", "Game3_IronTheLaundry",
                    "Game4_ThrowHanger", "Game5_RemoveStains")
# The variant with threads, which a cross-origin isolated page loads.
THREAD_FILES = ("index.html", "mt/washday.js", "mt/washday.wasm", "mt/washday.data",
                "mt/washday.worker.js")
# Targets for a phone-sized first visit.
DOWNLOAD_TARGET_MB = 5.0
TITLE_TARGET_S = 3.0
FRAME_TARGET_MS = 33.0
# The page's frame intervals (animation frame to animation frame) at a
# phone's pixel ratios; the median at ratio 2 should keep a 60 Hz display's pace.
INTERVAL_RATIOS = (2, 3)
INTERVAL_TARGET_MS = {2: 17.0}
PHONE = (390, 844, 2)
# Gaps in the sound over the built-in player's run at the phone's density.
AUDIO_GAPS_TARGET = 0
# The repeatable run: the page and the native headless build, one seed.
REPEAT_VISITS, REPEAT_SEED = 25, 3
NATIVE_GAME = os.path.join(ROOT, "build", "release", "src", "washday")

failures = []


def check(ok, what):
    print(f"  {'ok  ' if ok else 'FAIL'} {what}", flush=True)
    if not ok:
        failures.append(what)
    return ok


def serve(isolated, directory=PAGE_DIR):
    args = [sys.executable, os.path.join(ROOT, "scripts", "web-serve.py"), "--port", "0",
            "--dir", directory]
    if not isolated:
        args.append("--no-isolation")
    proc = subprocess.Popen(args, stdout=subprocess.PIPE, text=True)
    line = proc.stdout.readline()
    match = re.search(r"http://127\.0\.0\.1:\d+/", line)
    if not match:
        proc.kill()
        sys.exit(f"web-test: the server did not start: {line!r}")
    return proc, match.group(0)


def open_page(browser, url, pixel_ratio=PHONE[2]):
    page = browser.open_page()
    for domain in ("Runtime", "Log", "Page"):
        page.call(f"{domain}.enable")
    # A phone held upright: 390 x 844 CSS pixels at twice the density.
    page.call("Emulation.setDeviceMetricsOverride", width=PHONE[0], height=PHONE[1],
              deviceScaleFactor=pixel_ratio, mobile=True)
    page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
    page.call("Page.navigate", url=url)
    return page


def screenshot(page, path):
    data = base64.b64decode(page.call("Page.captureScreenshot", format="png")["data"])
    with open(path, "wb") as f:
        f.write(data)
    return data


def wait_saves_written(page, timeout=10):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if page.evaluate("Module.washdaySavesPending && !Module.washdaySavesPending()"):
            return True
        time.sleep(0.1)
    return False


def tap(page, x, y):
    """One finger down and up at page point (x, y)."""
    point = [{"x": x, "y": y, "radiusX": 4, "radiusY": 4, "force": 1, "id": 1}]
    page.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
    time.sleep(0.15)
    page.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])


def download_size(files):
    raw = packed = 0
    for name in files:
        with open(os.path.join(PAGE_DIR, name), "rb") as f:
            data = f.read()
        raw += len(data)
        packed += len(gzip.compress(data, 6))
    return raw / 1e6, packed / 1e6


def title_and_start(browser, base, shots):
    print("title, then a tap on START", flush=True)
    page = open_page(browser, base)
    title = page.wait_console(lambda t: t == "scene Title", 30)
    if not check(title is not None, "the title scene loads"):
        return None
    origin = page.evaluate("performance.timeOrigin")
    title_s = (title[0] - origin) / 1000.0
    # Let the title's intro animation settle before looking at it.
    time.sleep(1.5)
    shot = screenshot(page, os.path.join(shots, "title.png"))
    colours, commonest = colour_stats(shot)
    check(colours >= 40 and commonest < 0.6,
          f"the title screenshot has real content ({colours} colours, "
          f"commonest {commonest:.0%} of the picture)")
    check(page.evaluate("self.crossOriginIsolated && typeof PThread") == "object",
          "the cross-origin isolated page runs the build with threads")
    rect = page.evaluate("(() => { const c = document.getElementById('canvas'), "
                         "r = c.getBoundingClientRect(); "
                         "return [r.left, r.top, r.width, r.height, c.width, c.height]; })()")
    check(rect[:4] == [0, 0, PHONE[0], PHONE[1]] and
          rect[4:] == [PHONE[0] * PHONE[2], PHONE[1] * PHONE[2]],
          f"the canvas fills the phone's screen at its pixel density ({rect})")
    audio = "Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state"
    before = page.evaluate(audio)
    tap_start(page)
    game = page.wait_console(lambda t: t.removeprefix("scene ") in MINI_GAME_SCENES, 20)
    check(game is not None, f"a tap on START leads to a mini-game ({game[2] if game else 'none'})")
    after = page.evaluate(audio)
    # (Headless Chromium lets sound start before a gesture, so only the state
    # after the tap says something here.)
    check(after == "running", f"sound runs after the first tap ({before} -> {after})")
    time.sleep(2)
    screenshot(page, os.path.join(shots, "after-start.png"))
    page.collect()
    return title_s, page


def pause_when_hidden(browser, base):
    print("a hidden tab pauses the game", flush=True)
    page = open_page(browser, base + "?log-level=info")
    page.wait_console(lambda t: t == "scene Title", 30)
    flip = ("(hidden => { Object.defineProperty(document, 'hidden', "
            "{value: hidden, configurable: true}); Object.defineProperty(document, "
            "'visibilityState', {value: hidden ? 'hidden' : 'visible', configurable: true}); "
            "document.dispatchEvent(new Event('visibilitychange')); })")
    page.evaluate(flip + "(true)")
    paused = page.wait_console(lambda t: "Paused (in the background)" in t, 10)
    check(paused is not None, "hiding the tab pauses the game")
    page.evaluate(flip + "(false)")
    resumed = page.wait_console(lambda t: "Resumed" in t, 10)
    check(resumed is not None, "showing it again resumes the game")
    page.collect()
    return page


def storage_failures(browser, base, shots):
    """A blocked IndexedDB, and one that refuses a save: the game plays on and says so."""
    print("a browser storage that is blocked or full", flush=True)
    page = browser.open_page()
    page.call("Page.addScriptToEvaluateOnNewDocument",
              source="Object.defineProperty(window, 'indexedDB', {value: undefined});")
    for domain in ("Runtime", "Log", "Page"):
        page.call(f"{domain}.enable")
    page.call("Page.navigate", url=base + "?autoplay=1&seed=5")
    off = page.wait_console(lambda t: "saving is off" in t, 30)
    check(off is not None and "storage" in off[2],
          f"a blocked IndexedDB turns saving off with the reason ({off[2] if off else 'nothing'})")
    done = page.wait_console(lambda t: t.startswith("autoplay done:"), 120)
    check(done is not None and "not saved" in done[2],
          f"the game plays on and reports the unsaved run ({done[2] if done else 'nothing'})")

    page = open_page(browser, base)
    page.wait_console(lambda t: t == "scene Title", 30)
    # From here every copy to IndexedDB fails as a full disk would.
    page.evaluate("FS.syncfs = function (populate, done) { "
                  "(done || populate)(new Error('QuotaExceededError')); }")
    tap_start(page)
    lost = page.wait_console(lambda t: "did not keep the saved game" in t, 20)
    check(lost is not None, "a save the browser refused turns saving off "
          f"({lost[2] if lost else 'nothing'})")
    time.sleep(2)
    screenshot(page, os.path.join(shots, "storage-full.png"))


def tap_start(page):
    rect = page.evaluate("(() => { const r = document.getElementById('canvas')"
                         ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()")
    # START sits in the middle, 69 % of the way down the title.
    tap(page, rect[0] + rect[2] * 0.5, rect[1] + rect[3] * 0.69)


def autoplay(browser, base, shots):
    print("the built-in player: ?autoplay=5", flush=True)
    page = open_page(browser, base + "?autoplay=5&seed=3&frame-stats")
    allow_sound(page)
    # Fixed 1/60 s steps: a page slower than the clock plays slower.
    done = page.wait_console(lambda t: t.startswith("autoplay done:"), 600)
    visits = [t for _, _, t in page.console if t.startswith("visit ")]
    check(len(visits) == 5, f"five visit lines ({len(visits)})")
    check(done is not None and "5 visits" in done[2],
          f"the summary line ({done[2] if done else 'none'})")
    stats = page.wait_console(lambda t: t.startswith("frame-stats:"), 10)
    screenshot(page, os.path.join(shots, "autoplay-end.png"))
    check(wait_saves_written(page), "the saves reached IndexedDB")
    level = re.search(r"level (\d+)", done[2]) if done else None
    return page, (int(level.group(1)) if level else None), (stats[2] if stats else None)


def frame_intervals(browser, base, pages):
    """The page's frame intervals during three visits at each pixel ratio."""
    print("frame intervals at a phone's pixel ratios", flush=True)
    found = {}
    for ratio in INTERVAL_RATIOS:
        page = open_page(browser, base + "?autoplay=3&seed=3&frame-stats", pixel_ratio=ratio)
        stats = page.wait_console(lambda t: t.startswith("frame-stats:"), 300)
        match = stats and re.search(
            r"interval p50 ([\d.]+) ms, p99 ([\d.]+) ms, max ([\d.]+) ms", stats[2])
        if check(bool(match), f"the page reports frame intervals at pixel ratio {ratio}"):
            found[ratio] = tuple(float(v) for v in match.groups())
        pages.append(page)
    return found


def allow_sound(page):
    """A key press once the game is up: the player's gesture that lets the page's
    sound run (the browser runs with sound held until one), one the game ignores."""
    if page.wait_console(lambda t: t == "scene Title", 30) is None:
        return
    for kind in ("keyDown", "keyUp"):
        page.call("Input.dispatchKeyEvent", type=kind, key="a", code="KeyA", text="a",
                  windowsVirtualKeyCode=65)


def audio_gaps(page):
    """The sound's gaps so far: (gaps, what they were, sound ran)."""
    gaps = page.evaluate("Module.washdayAudioGaps ? Module.washdayAudioGaps() : null")
    running = page.evaluate("Module.SDL2 && Module.SDL2.audioContext && "
                            "Module.SDL2.audioContext.state") == "running"
    if not gaps:
        return None, "no figures from the page", running
    total = int(gaps["late"]) + int(gaps["short"])
    return total, (f"{gaps['late']} audio buffers filled late, {int(gaps['short'])} found the "
                   f"queue short, of {gaps['buffers']} buffers"), running


def native_visit_lines(width, height):
    """The visit lines of the native headless run with the page's seed and screen."""
    with tempfile.TemporaryDirectory(prefix="washday-web-native-") as data:
        run = subprocess.run([NATIVE_GAME, "--headless", "--autoplay", str(REPEAT_VISITS),
                              "--seed", str(REPEAT_SEED), "--window-size", f"{width}x{height}",
                              "--data-dir", data], capture_output=True, text=True, timeout=300)
    return [line for line in run.stdout.splitlines() if line.startswith("visit ")]


def page_visit_lines(base, visits, timeout, frame_stats=False):
    """The visit lines of ?autoplay=visits&seed=REPEAT_SEED in a fresh browser
    profile: (lines, summary line, canvas size, console errors, the
    frame-stats line when asked for)."""
    with tempfile.TemporaryDirectory(prefix="washday-web-profile-") as profile, \
            Browser(profile) as browser:
        page = open_page(browser, base + f"?autoplay={visits}&seed={REPEAT_SEED}"
                         + ("&frame-stats" if frame_stats else ""))
        page.wait_console(lambda t: t == "scene Title", 30)
        size = page.evaluate("(() => { const c = document.getElementById('canvas'); "
                             "return [c.width, c.height]; })()")
        done = page.wait_console(lambda t: t.startswith("autoplay done:"), timeout)
        stats = None
        if frame_stats:
            line = page.wait_console(lambda t: t.startswith("frame-stats:"), 10)
            stats = line[2] if line else None
        lines = [t for _, _, t in page.console if t.startswith("visit ")]
        page.collect()
        return lines, done, size, list(page.errors), stats


def repeatable_run(base):
    """?autoplay=25&seed=3 in a fresh profile meets every game, a second run
    with the seed repeats its visits, and both are set against the native
    headless run with the seed and the page's screen size."""
    print(f"the built-in player repeats: ?autoplay={REPEAT_VISITS}&seed={REPEAT_SEED}, "
          "again, and against the native headless run", flush=True)
    lines, done, size, errors, stats = page_visit_lines(base, REPEAT_VISITS, 1800, True)
    check(done is not None and f"{REPEAT_VISITS} visits" in done[2],
          f"the page's run ends ({done[2] if done else 'no summary line'})")
    games = sorted({int(m.group(1)) for m in (re.search(r" game (\d) ", t) for t in lines) if m})
    failed = sum(1 for t in lines if t.endswith(" failed"))
    again, _, _, more_errors, _ = page_visit_lines(base, 3, 600)
    check(len(again) == 3 and again == lines[:3],
          f"a second run with the seed plays the same visits ({again} against {lines[:3]})")
    check(not errors and not more_errors, "no console errors in the repeated runs"
          + "".join(f"\n         {e}" for e in errors + more_errors))
    native = native_visit_lines(*size)
    same = sum(1 for a, b in zip(lines, native) if a == b)
    first = next((i for i, (a, b) in enumerate(zip(lines, native)) if a != b), None)
    print(f"  page against native headless ({size[0]}x{size[1]}): {same} of {len(native)} "
          "visit lines the same" + (f"; first difference at visit {first + 1}: page "
                                    f"'{lines[first]}', native '{native[first]}'"
                                    if first is not None else ""), flush=True)
    check(games == [1, 2, 3, 4, 5], f"the page's run meets all five games ({games}, "
          f"{failed} visits failed)")
    check(len(native) == REPEAT_VISITS and lines == native,
          f"the page prints the native headless run's visit lines ({same} of {len(native)} "
          "the same)")
    return same, len(native), games, failed, stats


def reload_keeps_level(browser, base, level, page):
    print("a reload keeps the level", flush=True)
    page.collect()
    page.console.clear()  # only the reloaded page's lines from here on
    page.call("Page.navigate", url=base + "?autoplay=1&seed=4")
    first = page.wait_console(lambda t: t.startswith("visit 1 "), 120)
    found = re.search(r"level (\d+)", first[2]) if first else None
    check(found is not None and level is not None and int(found.group(1)) == level,
          f"the first visit after the reload plays level {level} "
          f"({first[2] if first else 'no visit line'})")


def developer_scene_ignored(browser, base):
    print("the page ignores ?scene=TestMenu (no developer scenes in this build)", flush=True)
    page = open_page(browser, base + "?scene=TestMenu")
    title = page.wait_console(lambda t: t == "scene Title", 30)
    check(title is not None, "?scene=TestMenu shows the title")
    said = [t for _, _, t in page.console if "scene=TestMenu is ignored" in t]
    menu = [t for _, _, t in page.console if t == "scene TestMenu"]
    check(said and not menu, f"the test menu stays out of reach ({said[0] if said else 'no warning'})")
    page.collect()
    return page


def without_isolation(browser):
    print("a server without cross-origin isolation", flush=True)
    server, base = serve(isolated=False)
    try:
        page = open_page(browser, base)
        title = page.wait_console(lambda t: t == "scene Title", 30)
        check(title is not None, "the title loads without COOP/COEP too")
        check(page.evaluate("typeof PThread") == "undefined",
              "a page without isolation runs the build without threads")
        page.collect()
        # Away from the server before it stops (the page would still ask it).
        page.call("Page.navigate", url="about:blank")
        return page
    finally:
        server.kill()
        server.wait()


def print_intervals(figures):
    for ratio, (p50, p99, worst) in sorted(figures.get("intervals", {}).items()):
        target = INTERVAL_TARGET_MS.get(ratio)
        verdict = (f"; target p50 {target:.0f} ms: {'met' if p50 <= target else 'MISSED'}"
                   if target else "")
        print(f"  frame intervals at pixel ratio {ratio}: p50 {p50:.1f} ms, p99 {p99:.1f} ms, "
              f"max {worst:.1f} ms{verdict}")


def app_pages(browser, base, shots, figures):
    """The page as an app: installable, offline, updated whole, upright, too old a browser."""
    pages = [app_checks.installable(browser, base, open_page, check)]
    with tempfile.TemporaryDirectory(prefix="washday-web-profile-") as profile, \
            Browser(profile) as kept:
        page, figures["second title"], figures["second bytes"], others = \
            app_checks.second_visit(kept, base, open_page, check)
        app_checks.offline(kept, base, page, check)
        pages += [page] + others
        for p in pages:
            p.collect()  # before this browser closes
    pages.append(app_checks.new_build_replaces_cache(
        Browser, lambda d: serve(True, d), open_page, wait_saves_written, check))
    pages.append(app_checks.sideways(browser, base, open_page, screenshot, shots, check))
    pages.append(app_checks.outdated_browser(browser, base, screenshot, shots, check))
    return pages


def print_app_figures(figures):
    if figures.get("second title") is not None:
        t, target = figures["second title"], app_checks.SECOND_VISIT_TITLE_TARGET_S
        print(f"  second visit: title ready {t:.2f} s after the page was asked for, "
              f"{figures['second bytes']} bytes from the network; target {target} s and 0 bytes: "
              f"{'met' if t <= target and figures['second bytes'] == 0 else 'MISSED'}")
    audit = figures.get("lighthouse")
    if audit:
        scores, metrics, failing = audit
        for name, target in app_checks.LIGHTHOUSE_TARGETS.items():
            score = scores.get(name, 0)
            print(f"  Lighthouse {name}: {score}; target {target}: "
                  f"{'met' if score >= target else 'MISSED'}")
        print("  Lighthouse metrics: " + ", ".join(f"{k} {v}" for k, v in metrics.items()))
        if failing:
            print("  Lighthouse audits below 90: " + ", ".join(failing))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--shots", default=os.path.join(tempfile.gettempdir(), "washday-web-test"))
    parser.add_argument("--no-lighthouse", action="store_true",
                        help="leave out the Lighthouse audit (it takes about a minute)")
    parser.add_argument("--only-app", action="store_true",
                        help="run just the checks of the page as an app (and Lighthouse)")
    parser.add_argument("--only-storage-failures", action="store_true",
                        help="run just the blocked and full storage checks")
    parser.add_argument("--only-frame-intervals", action="store_true",
                        help="run just the frame intervals at pixel ratios 2 and 3")
    args = parser.parse_args()
    os.makedirs(args.shots, exist_ok=True)
    for name in PAGE_FILES + THREAD_FILES:
        if not os.path.isfile(os.path.join(PAGE_DIR, name)):
            sys.exit(f"web-test: {name} missing in {PAGE_DIR}: build with ./web --build-only")

    server, base = serve(isolated=True)
    if args.only_storage_failures:
        try:
            with tempfile.TemporaryDirectory(prefix="washday-web-profile-") as other, \
                    Browser(other) as failing:
                storage_failures(failing, base, args.shots)
        finally:
            server.kill()
            server.wait()
        return 1 if failures else 0
    pages = []
    figures = {}
    if args.only_frame_intervals:
        try:
            with tempfile.TemporaryDirectory(prefix="washday-web-profile-") as profile, \
                    Browser(profile) as browser:
                figures["intervals"] = frame_intervals(browser, base, pages)
        finally:
            server.kill()
            server.wait()
        print_intervals(figures)
        return 1 if failures else 0
    if args.only_app:
        try:
            with tempfile.TemporaryDirectory(prefix="washday-web-profile-") as profile, \
                    Browser(profile) as browser:
                pages = app_pages(browser, base, args.shots, figures)
                for p in pages:
                    p.collect()
                errors = [e for p in pages for e in p.errors]
                check(not errors, "no console errors" + "".join(f"\n         {e}" for e in errors))
            if not args.no_lighthouse:
                figures["lighthouse"] = app_checks.lighthouse(base, find_chromium(), check, args.shots)
        finally:
            server.kill()
            server.wait()
        print("figures", flush=True)
        print_app_figures(figures)
        return 1 if failures else 0
    try:
        with tempfile.TemporaryDirectory(prefix="washday-web-profile-") as profile, \
                Browser(profile) as browser:
            started = title_and_start(browser, base, args.shots)
            if started:
                figures["title"], first_page = started
                pages.append(first_page)
            pages.append(pause_when_hidden(browser, base))
            pages.append(developer_scene_ignored(browser, base))
            page, level, stats = autoplay(browser, base, args.shots)
            figures["gaps"] = audio_gaps(page)
            pages.append(page)
            reload_keeps_level(browser, base, level, page)
            pages.append(without_isolation(browser))
            figures["intervals"] = frame_intervals(browser, base, pages)
            pages.extend(app_pages(browser, base, args.shots, figures))
            # Its own browser profile: these pages fail on purpose.
            with tempfile.TemporaryDirectory(prefix="washday-web-profile-") as other, \
                    Browser(other) as failing:
                storage_failures(failing, base, args.shots)
            for p in pages:
                p.collect()
            errors = [e for p in pages for e in p.errors]
            check(not errors, "no console errors" + "".join(f"\n         {e}" for e in errors))
            figures["stats"] = stats
        figures["repeat"] = repeatable_run(base)
        if not args.no_lighthouse:
            figures["lighthouse"] = app_checks.lighthouse(base, find_chromium(), check, args.shots)
    finally:
        server.kill()
        server.wait()

    print("figures", flush=True)
    for label, files in (("with threads", THREAD_FILES), ("without threads", PAGE_FILES)):
        raw, packed = download_size(files)
        print(f"  download {label}: {packed:.2f} MB gzip-compressed ({raw:.2f} MB as built); "
              f"target {DOWNLOAD_TARGET_MB} MB: "
              f"{'met' if packed <= DOWNLOAD_TARGET_MB else 'MISSED'}")
    for name in PAGE_FILES[1:]:
        raw, packed = download_size([name])
        print(f"    {name}: {packed:.2f} MB gzip-compressed ({raw:.2f} MB as built)")
    if figures.get("gaps"):
        gaps, detail, running = figures["gaps"]
        verdict = "met" if running and gaps is not None and gaps <= AUDIO_GAPS_TARGET else "MISSED"
        print(f"  audio gaps over ?autoplay=5 at pixel ratio {PHONE[2]}: {gaps} ({detail}"
              f"{'' if running else '; the sound never ran'}); target {AUDIO_GAPS_TARGET}: {verdict}")
    if figures.get("repeat"):
        same, total, games, failed, stats = figures["repeat"]
        print(f"  ?autoplay={REPEAT_VISITS}&seed={REPEAT_SEED} in the page met games {games} "
              f"({failed} visits failed); target all five: "
              f"{'met' if games == [1, 2, 3, 4, 5] else 'MISSED'}")
        print(f"  ?autoplay={REPEAT_VISITS}&seed={REPEAT_SEED}: {same} of {total} visit lines as "
              f"the native headless run; target all: {'met' if total and same == total else 'MISSED'}")
        worst = re.search(r"cpu max ([\d.]+) ms", stats or "")
        print(f"  CPU worst frame over ?autoplay={REPEAT_VISITS}: "
              f"{worst.group(1) + ' ms' if worst else 'no frame-stats line'} ({stats}); "
              f"target {FRAME_TARGET_MS:.0f} ms: "
              f"{'met' if worst and float(worst.group(1)) <= FRAME_TARGET_MS else 'MISSED'}")
    if "title" in figures:
        t = figures["title"]
        print(f"  title scene ready {t:.2f} s after the page was asked for; "
              f"target {TITLE_TARGET_S} s: {'met' if t <= TITLE_TARGET_S else 'MISSED'}")
    if figures.get("stats"):
        worst = re.search(r"max ([\d.]+) ms", figures["stats"])
        verdict = ("met" if worst and float(worst.group(1)) <= FRAME_TARGET_MS else "MISSED")
        print(f"  autoplay {figures['stats']}; target max {FRAME_TARGET_MS:.0f} ms: {verdict}")
    print_intervals(figures)
    print_app_figures(figures)
    print(f"  screenshots in {args.shots}")
    if failures:
        print(f"web-test: {len(failures)} check(s) failed")
        return 1
    print("web-test: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
