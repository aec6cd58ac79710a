"""The checks of ./web-test for the page as an app a player keeps: installable,
kept for offline starts by its service worker, updated whole to a new build,
a second visit that downloads nothing, the upright screen for a phone held
sideways, the page for a browser that is too old, and the Lighthouse audit.

Each function takes the `check` of web_test.py and returns its figures.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
LIGHTHOUSE_DIR = os.path.join(HERE, "lighthouse")
LIGHTHOUSE_VERSION = "12.2.3"
# Lighthouse's scores the page aims for (0-100).
LIGHTHOUSE_TARGETS = {"performance": 95, "accessibility": 100, "best-practices": 100}
SECOND_VISIT_TITLE_TARGET_S = 0.3

SW_STATE = ("navigator.serviceWorker.getRegistration().then(r => r ? "
            "[r.active && r.active.state, !!r.waiting, !!r.installing] : null)")
CACHES = "caches.keys()"


def wait_for(page, expression, predicate, timeout):
    deadline = time.time() + timeout
    value = None
    while time.time() < deadline:
        value = page.evaluate(expression)
        if predicate(value):
            return value
        time.sleep(0.2)
    return value


def wait_kept(page, timeout=120):
    """Waits until the service worker is active with its cache filled; its name or None."""
    state = wait_for(page, SW_STATE, lambda s: s and s[0] == "activated" and not s[2], timeout)
    if not state or state[0] != "activated":
        return None
    names = page.evaluate(CACHES) or []
    kept = [n for n in names if n.startswith("washday-")]
    return kept[0] if len(kept) == 1 else None


def installable(browser, base, open_page, check):
    print("installable as an app (manifest, icons, service worker)", flush=True)
    page = open_page(browser, base)
    page.wait_console(lambda t: t == "scene Title", 30)
    manifest = page.call("Page.getAppManifest")
    errors = page.call("Page.getInstallabilityErrors").get("installabilityErrors", [])
    check(manifest.get("url", "").endswith("manifest.webmanifest") and not manifest.get("errors"),
          f"the page links its manifest ({manifest.get('url')}, errors {manifest.get('errors')})")
    check(errors == [], f"Chromium reports no installability errors ({errors})")
    page.collect()
    return page


def network_log(browser, session, since):
    """Responses of one page session since event `since`: (url, from the service worker, bytes)."""
    with browser.lock:
        events = [e for e in browser.events[since:] if e.get("sessionId") == session]
    responses, sizes = {}, {}
    for e in events:
        params = e.get("params", {})
        if e["method"] == "Network.responseReceived":
            r = params["response"]
            responses[params["requestId"]] = (r["url"], bool(r.get("fromServiceWorker")))
        elif e["method"] == "Network.loadingFinished":
            sizes[params["requestId"]] = params.get("encodedDataLength", 0)
    return [(url, sw, sizes.get(rid, 0)) for rid, (url, sw) in responses.items()
            if not url.startswith("data:")]


def second_visit(profile_browser, base, open_page, check):
    """A first visit fills the cache; the second is timed and its downloads counted."""
    print("a second visit downloads nothing", flush=True)
    first = open_page(profile_browser, base)
    first.wait_console(lambda t: t == "scene Title", 30)
    name = wait_kept(first)
    check(name is not None, f"the service worker keeps the build ({name})")
    first.call("Page.navigate", url="about:blank")
    page = profile_browser.open_page()
    for domain in ("Runtime", "Log", "Page", "Network"):
        page.call(f"{domain}.enable")
    from web_test import PHONE  # noqa: E402 (the same phone as every check)
    page.call("Emulation.setDeviceMetricsOverride", width=PHONE[0], height=PHONE[1],
              deviceScaleFactor=PHONE[2], mobile=True)
    page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
    with profile_browser.lock:
        since = len(profile_browser.events)
    page.call("Page.navigate", url=base)
    title = page.wait_console(lambda t: t == "scene Title", 30)
    title_s = None
    if check(title is not None, "the second visit reaches the title"):
        title_s = (title[0] - page.evaluate("performance.timeOrigin")) / 1000.0
    time.sleep(1)
    log = network_log(profile_browser, page.session, since)
    fetched = [(u, n) for u, sw, n in log if not sw]
    kept = [u for u, sw, _ in log if sw]
    check(not fetched and kept,
          f"the second visit's {len(kept)} files all came from the service worker "
          f"(from the network: {fetched or 'nothing'})")
    page.collect()
    return page, title_s, sum(n for _, n in fetched), [first]


def offline(browser, base, page, check):
    """With the network off, a kept page starts and plays (?autoplay=3)."""
    print("offline: the kept page starts and plays", flush=True)
    page.call("Network.enable")
    page.call("Network.emulateNetworkConditions", offline=True, latency=0,
              downloadThroughput=-1, uploadThroughput=-1)
    page.console.clear()
    page.call("Page.navigate", url=base + "?autoplay=3&seed=4")
    done = page.wait_console(lambda t: t.startswith("autoplay done:"), 300)
    visits = [t for _, _, t in page.console if t.startswith("visit ")]
    check(done is not None and "3 visits" in done[2],
          f"offline, ?autoplay=3 plays three visits ({done[2] if done else visits})")
    page.call("Network.emulateNetworkConditions", offline=False, latency=0,
              downloadThroughput=-1, uploadThroughput=-1)
    # Its errors (none expected) count with the others'.
    page.collect()


def new_build_replaces_cache(make_browser, serve_dir, open_page, wait_saves_written, check):
    """A rebuilt page (one file changed) replaces the kept build whole; the saves stay."""
    print("a new build replaces the kept one, the saves stay", flush=True)
    from web_test import PAGE_DIR  # noqa: E402
    with tempfile.TemporaryDirectory(prefix="washday-web-copy-") as copy:
        site = os.path.join(copy, "web")
        shutil.copytree(PAGE_DIR, site)
        server, base = serve_dir(site)
        try:
            with tempfile.TemporaryDirectory(prefix="washday-web-profile-") as profile, \
                    make_browser(profile) as browser:
                page = open_page(browser, base + "?autoplay=1&seed=5")
                done = page.wait_console(lambda t: t.startswith("autoplay done:"), 180)
                level = re.search(r"level (\d+)", done[2]) if done else None
                old = wait_kept(page)
                check(level is not None and old is not None and wait_saves_written(page),
                      f"the first build is kept ({old}) with a saved level "
                      f"({level.group(1) if level else 'none'})")
                # The new build: one packed file changes; the page is finished again.
                for name in ("washday.js", "mt/washday.js"):
                    with open(os.path.join(site, name), "a") as f:
                        f.write("\n// rebuilt\n")
                subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "web-finish-page.py"),
                                site], check=True, stdout=subprocess.DEVNULL)
                # The next start finds it and fetches it meanwhile...
                page.console.clear()
                page.call("Page.navigate", url=base)
                page.wait_console(lambda t: t == "scene Title", 30)
                state = wait_for(page, SW_STATE, lambda s: s and s[1], 120)
                check(bool(state and state[1]), f"the new build is fetched and waits ({state})")
                # ...and the start after that plays it, from its own cache alone.
                page.console.clear()
                page.call("Page.navigate", url=base + "?autoplay=1&seed=6")
                first = page.wait_console(lambda t: t.startswith("visit 1 "), 180)
                found = re.search(r"level (\d+)", first[2]) if first else None
                check(found is not None and level is not None and found.group(1) == level.group(1),
                      f"the new build plays the saved level {level.group(1) if level else '?'} "
                      f"({first[2] if first else 'no visit line'})")
                names = page.evaluate(CACHES) or []
                rebuilt = page.evaluate("fetch('mt/washday.js').then(r => r.text())"
                                        ".then(t => t.endsWith('// rebuilt\\n'))")
                check(len(names) == 1 and names[0] != old and rebuilt,
                      f"only the new build's cache is left ({old} -> {names}), "
                      f"serving the new files ({rebuilt})")
                page.collect()
                page.call("Page.navigate", url="about:blank")  # before its server stops
                return page
        finally:
            server.kill()
            server.wait()


def sideways(browser, base, open_page, screenshot, shots, check):
    print("a phone held sideways is asked to turn upright", flush=True)
    page = open_page(browser, base + "?log-level=info")
    page.wait_console(lambda t: t == "scene Title", 30)
    shown = "getComputedStyle(document.getElementById('upright')).display !== 'none'"
    from web_test import PHONE  # noqa: E402
    page.call("Emulation.setDeviceMetricsOverride", width=PHONE[1], height=PHONE[0],
              deviceScaleFactor=PHONE[2], mobile=True,
              screenOrientation={"type": "landscapePrimary", "angle": 90})
    paused = page.wait_console(lambda t: "Paused (held sideways)" in t, 10)
    check(page.evaluate(shown) and paused is not None,
          f"sideways, the upright screen shows and the game pauses "
          f"({paused[2] if paused else 'no pause'})")
    screenshot(page, os.path.join(shots, "sideways.png"))
    page.call("Emulation.setDeviceMetricsOverride", width=PHONE[0], height=PHONE[1],
              deviceScaleFactor=PHONE[2], mobile=True,
              screenOrientation={"type": "portraitPrimary", "angle": 0})
    resumed = page.wait_console(lambda t: "Resumed" in t, 10)
    check(not page.evaluate(shown) and resumed is not None,
          "upright again, the screen goes and the game resumes")
    # The device's notch reaches the game's layout (where the browser can emulate one).
    try:
        page.call("Emulation.setSafeAreaInsetsOverride",
                  insets={"top": 47, "bottom": 34, "left": 0, "right": 0})
    except RuntimeError as e:
        print(f"  (no safe-area emulation in this Chromium: {e})")
    else:
        # (A phone tells of new insets with a resize, as when it turns.)
        page.evaluate("window.dispatchEvent(new Event('resize'))")
        insets = wait_for(page, "Module.washdaySafeInsets", lambda v: v == [47, 0, 34, 0], 5)
        check(insets == [47, 0, 34, 0], f"the page reads the safe-area insets ({insets})")
    page.collect()
    return page


def outdated_browser(browser, base, screenshot, shots, check):
    """A browser without WebAssembly tail calls gets the update page, not a crash."""
    print("a browser that is too old is asked to update", flush=True)
    page = browser.open_page()
    page.call("Page.addScriptToEvaluateOnNewDocument",
              source="WebAssembly.validate = function () { return false; };")
    for domain in ("Runtime", "Log", "Page"):
        page.call(f"{domain}.enable")
    page.call("Page.navigate", url=base)
    text = wait_for(page, "document.readyState === 'complete' && "
                    "document.getElementById('outdated').innerText",
                    lambda t: bool(t), 10) or ""
    loaded = page.evaluate("typeof Module.calledRun")
    check("Please update your browser" in text and "Safari 18.2" in text and
          loaded == "undefined",
          f"the update page names the versions and the game does not load "
          f"({text.splitlines()[0] if text else 'nothing shown'})")
    screenshot(page, os.path.join(shots, "outdated.png"))
    page.collect()
    return page


def install_lighthouse():
    marker = os.path.join(LIGHTHOUSE_DIR, "node_modules", "lighthouse", "package.json")
    if os.path.isfile(marker):
        with open(marker) as f:
            if json.load(f).get("version") == LIGHTHOUSE_VERSION:
                return True
    print(f"  installing Lighthouse {LIGHTHOUSE_VERSION} (npm ci in {LIGHTHOUSE_DIR})", flush=True)
    done = subprocess.run(["npm", "ci", "--no-audit", "--no-fund"], cwd=LIGHTHOUSE_DIR,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        print(done.stderr[-2000:])
    return done.returncode == 0


def lighthouse(base, chromium, check, shots):
    """Lighthouse on the page as a phone (its default: a mid-range phone on a slow network)."""
    print("Lighthouse on the page as a phone", flush=True)
    if not check(install_lighthouse(), "Lighthouse is installed"):
        return None
    flags = "--headless=new --use-angle=swiftshader --enable-unsafe-swiftshader"
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        flags += " --no-sandbox"
    report = os.path.join(shots, "lighthouse.json")
    if os.path.exists(report):
        os.remove(report)
    for attempt in range(2):  # its trace is now and then lost ("NO_NAVSTART"): once more
        run = subprocess.run(
            [os.path.join(LIGHTHOUSE_DIR, "node_modules", ".bin", "lighthouse"), base,
             "--only-categories=performance,accessibility,best-practices",
             "--output=json", f"--output-path={report}", f"--chrome-flags={flags}", "--quiet"],
            env=dict(os.environ, CHROME_PATH=chromium), stdout=subprocess.DEVNULL,
            stderr=subprocess.PIPE, text=True, timeout=300)
        if run.returncode == 0:
            break
    if not check(run.returncode == 0 and os.path.isfile(report),
                 "Lighthouse ran" + ("" if run.returncode == 0 else f": {run.stderr[-1500:]}")):
        return None
    with open(report) as f:
        result = json.load(f)
    scores = {k: round(100 * (v.get("score") or 0)) for k, v in result["categories"].items()}
    audits = result["audits"]
    failing = [f"{a['id']} ({round(100 * a['score'])})" for a in audits.values()
               if a.get("score") is not None and a.get("scoreDisplayMode") in ("binary", "numeric")
               and a["score"] < 0.9]
    metrics = {k: audits[k]["displayValue"] for k in
               ("first-contentful-paint", "largest-contentful-paint", "speed-index",
                "total-blocking-time", "cumulative-layout-shift") if k in audits}
    lcp = audits.get("largest-contentful-paint-element", {}).get("details") or {}
    for item in lcp.get("items", []):
        for row in item.get("items", []):
            if isinstance(row.get("node"), dict):
                metrics["LCP element"] = row["node"].get("selector", "?")
    return scores, metrics, failing
