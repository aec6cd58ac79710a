"""A small Chrome DevTools protocol client over --remote-debugging-pipe.

Chromium reads commands on its file descriptor 3 and writes answers and events
on 4, one JSON message each, ended by a NUL byte: no WebSocket library needed.

    with Browser(profile_dir) as browser:
        page = browser.open_page()
        page.call("Page.navigate", url="http://127.0.0.1:8080/")
"""
import json
import os
import shutil
import subprocess
import threading
import time


def find_chromium():
    for name in (os.environ.get("WASHDAY_CHROMIUM"), "chromium", "chromium-browser",
                 "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    raise SystemExit("web-test: no chromium on PATH (scripts/install-deps.sh --web installs it)")


class Browser:
    def __init__(self, profile_dir, width=405, height=720):
        self.profile_dir = profile_dir
        self.size = (width, height)
        self.proc = None
        self.next_id = 0
        self.lock = threading.Lock()
        self.answers = {}
        self.events = []
        self.cond = threading.Condition(self.lock)
        self.stderr_lines = []

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.close()

    def start(self):
        to_browser_r, to_browser_w = os.pipe()
        from_browser_r, from_browser_w = os.pipe()
        args = [find_chromium(), "--headless=new", "--remote-debugging-pipe",
                "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--no-first-run", "--no-default-browser-check",
                "--disable-quic", "--autoplay-policy=user-gesture-required",
                f"--window-size={self.size[0]},{self.size[1]}",
                f"--user-data-dir={self.profile_dir}", "about:blank"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium refuses to start as root otherwise

        def child_fds():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.proc = subprocess.Popen(args, pass_fds=(3, 4), preexec_fn=child_fds,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.writer = os.fdopen(to_browser_w, "wb", buffering=0)
        self.reader = os.fdopen(from_browser_r, "rb", buffering=0)
        threading.Thread(target=self._read, daemon=True).start()
        threading.Thread(target=self._read_stderr, daemon=True).start()

    def _read_stderr(self):
        for line in self.proc.stderr:
            self.stderr_lines.append(line.decode(errors="replace").rstrip())

    def _read(self):
        buffer = b""
        while True:
            chunk = self.reader.read(1 << 16)
            if not chunk:
                break
            buffer += chunk
            while b"\0" in buffer:
                raw, buffer = buffer.split(b"\0", 1)
                message = json.loads(raw)
                with self.cond:
                    if "id" in message:
                        self.answers[message["id"]] = message
                    else:
                        self.events.append(message)
                    self.cond.notify_all()

    def call(self, method, session=None, timeout=60, **params):
        with self.lock:
            self.next_id += 1
            mid = self.next_id
        message = {"id": mid, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        self.writer.write(json.dumps(message).encode() + b"\0")
        deadline = time.time() + timeout
        with self.cond:
            while mid not in self.answers:
                left = deadline - time.time()
                if left <= 0:
                    raise TimeoutError(f"{method} got no answer in {timeout} s")
                self.cond.wait(left)
            answer = self.answers.pop(mid)
        if "error" in answer:
            raise RuntimeError(f"{method}: {answer['error']}")
        return answer.get("result", {})

    def wait_event(self, predicate, timeout):
        """The first event (from the start) that predicate accepts, or None."""
        deadline = time.time() + timeout
        seen = 0
        with self.cond:
            while True:
                while seen < len(self.events):
                    event = self.events[seen]
                    seen += 1
                    if predicate(event):
                        return event
                left = deadline - time.time()
                if left <= 0:
                    return None
                self.cond.wait(left)

    def open_page(self):
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        return Page(self, session)

    def close(self):
        if not self.proc:
            return
        try:
            self.call("Browser.close", timeout=10)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self.proc = None


class Page:
    def __init__(self, browser, session):
        self.browser = browser
        self.session = session
        self.console = []  # (time, level, text)
        self.errors = []   # exceptions and console errors
        self.mark = 0

    def call(self, method, timeout=60, **params):
        return self.browser.call(method, session=self.session, timeout=timeout, **params)

    def collect(self):
        """Moves this page's new console messages and exceptions into console/errors."""
        with self.browser.lock:
            new = self.browser.events[self.mark:]
            self.mark = len(self.browser.events)
        for event in new:
            if event.get("sessionId") != self.session:
                continue
            method, params = event["method"], event.get("params", {})
            if method == "Runtime.consoleAPICalled":
                text = " ".join(str(a.get("value", a.get("description", "")))
                                for a in params.get("args", []))
                self.console.append((params.get("timestamp", 0), params["type"], text))
                if params["type"] in ("error", "assert"):
                    self.errors.append(text)
            elif method == "Runtime.exceptionThrown":
                details = params["exceptionDetails"]
                description = details.get("exception", {}).get("description") or details.get("text")
                self.errors.append(f"exception: {description}")
            elif method == "Log.entryAdded" and params["entry"]["level"] == "error":
                self.errors.append(f"{params['entry']['source']}: {params['entry']['text']}")

    def wait_console(self, predicate, timeout):
        """Waits for a console line that predicate accepts; returns it or None."""
        deadline = time.time() + timeout
        checked = 0
        while True:
            self.collect()
            while checked < len(self.console):
                line = self.console[checked]
                checked += 1
                if predicate(line[2]):
                    return line
            if time.time() > deadline:
                return None
            time.sleep(0.05)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        return result.get("result", {}).get("value")
