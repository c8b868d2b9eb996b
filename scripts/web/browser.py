"""Drives the browser build in headless Chromium: serves the site on a loopback port, starts the
browser with a fresh profile and talks to it through the DevTools protocol over a minimal
WebSocket client. Python's standard library only; used by browser_test.py and bench_browser.py."""

import base64
import contextlib
import functools
import http.server
import json
import os
import shutil
import socket
import struct
import subprocess
import tempfile
import threading
import time
import urllib.parse


class BrowserError(RuntimeError):
    pass


def find_chromium():
    """The browser to drive: $CHROMIUM, else chromium (or chrome) on PATH; None when there is none."""
    named = os.environ.get("CHROMIUM")
    if named:
        return shutil.which(named) or (named if os.path.isfile(named) else None)
    for name in ("chromium", "chromium-browser", "google-chrome", "chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}

    def log_message(self, *args):
        pass

    def end_headers(self):
        # Every load reads the site as it is now.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()


@contextlib.contextmanager
def serve(site):
    """Serves the folder `site` on 127.0.0.1 at a free port; yields the base address."""
    handler = functools.partial(_QuietHandler, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield "http://127.0.0.1:%d/" % server.server_address[1]
    finally:
        server.shutdown()
        server.server_close()


class WebSocket:
    """A client WebSocket (RFC 6455) for text messages: enough for the DevTools protocol."""

    def __init__(self, url, timeout=30.0):
        parts = urllib.parse.urlsplit(url)
        self.sock = socket.create_connection((parts.hostname, parts.port or 80), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        path = parts.path + ("?" + parts.query if parts.query else "")
        request = ("GET %s HTTP/1.1\r\nHost: %s:%d\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                   "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n\r\n"
                   % (path, parts.hostname, parts.port or 80, key))
        self.sock.sendall(request.encode())
        response = b""
        while b"\r\n\r\n" not in response:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise BrowserError("the browser closed the DevTools connection during the handshake")
            response += chunk
        head, self.buffer = response.split(b"\r\n\r\n", 1)
        if b" 101 " not in head.split(b"\r\n", 1)[0]:
            raise BrowserError("the DevTools handshake failed: " + head.decode(errors="replace"))

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(1 << 20)
            if not chunk:
                raise BrowserError("the browser closed the DevTools connection")
            self.buffer += chunk
        data, self.buffer = self.buffer[:n], self.buffer[n:]
        return data

    def send(self, text):
        payload = text.encode()
        header = bytearray([0x81])  # one final text frame
        if len(payload) < 126:
            header.append(0x80 | len(payload))
        elif len(payload) < 1 << 16:
            header.append(0x80 | 126)
            header += struct.pack(">H", len(payload))
        else:
            header.append(0x80 | 127)
            header += struct.pack(">Q", len(payload))
        mask = os.urandom(4)
        header += mask
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(bytes(header) + masked)

    def receive(self):
        """The next whole text message (fragments joined; pings answered)."""
        message = b""
        while True:
            first, second = self._read(2)
            opcode, length = first & 0x0F, second & 0x7F
            if length == 126:
                length = struct.unpack(">H", self._read(2))[0]
            elif length == 127:
                length = struct.unpack(">Q", self._read(8))[0]
            mask = self._read(4) if second & 0x80 else None
            payload = self._read(length)
            if mask:
                payload = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
            if opcode == 0x8:
                raise BrowserError("the browser closed the DevTools connection")
            if opcode == 0x9:  # ping: answer with a masked pong
                pong_mask = os.urandom(4)
                self.sock.sendall(bytes([0x8A, 0x80 | len(payload)]) + pong_mask
                                  + bytes(b ^ pong_mask[i % 4] for i, b in enumerate(payload)))
                continue
            if opcode in (0x1, 0x2, 0x0):
                message += payload
                if first & 0x80:
                    return message.decode()

    def close(self):
        with contextlib.suppress(OSError):
            self.sock.close()


class Page:
    """One tab, driven through the DevTools protocol."""

    def __init__(self, socket_, session):
        self.ws, self.session, self.next_id = socket_, session, 0
        self.events = []

    def call(self, method, params=None, timeout=60.0):
        self.next_id += 1
        ident = self.next_id
        message = {"id": ident, "method": method, "params": params or {}}
        if self.session:
            message["sessionId"] = self.session
        self.ws.send(json.dumps(message))
        self.ws.sock.settimeout(timeout)
        while True:
            reply = json.loads(self.ws.receive())
            if reply.get("id") == ident:
                if "error" in reply:
                    raise BrowserError("%s: %s" % (method, reply["error"].get("message")))
                return reply.get("result", {})
            if "method" in reply:
                self.events.append(reply)

    def evaluate(self, expression, timeout=60.0):
        """The value of a JavaScript expression in the page (promises awaited)."""
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True}, timeout)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise BrowserError("in the page: %s" % (details.get("exception", {}).get("description")
                                                     or details.get("text")))
        return result.get("result", {}).get("value")

    def wait_for(self, expression, timeout, what):
        """Polls `expression` until it is truthy; returns its value. Fails after `timeout` seconds."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise BrowserError("timed out after %.0f s waiting for %s" % (timeout, what))
            time.sleep(0.1)

    def load(self, url, timeout=60.0):
        self.call("Page.navigate", {"url": url}, timeout)
        self.wait_for("document.readyState === 'complete'", timeout, "the page to load " + url)

    def output(self):
        """Every line the game printed so far."""
        return self.evaluate("(window.scentstackOutput || []).slice()") or []

    def webgl_errors(self):
        """The WebGL errors the browser has logged for this page so far (its console's warnings)."""
        return [e["params"]["entry"]["text"] for e in self.events
                if e.get("method") == "Log.entryAdded" and "WebGL" in e["params"]["entry"].get("text", "")]

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))


class Chromium:
    """A headless Chromium with WebGL 2 on its software renderer and a profile of its own."""

    def __init__(self, executable, width=540, height=960, scale=1.0, mobile=True, extra_args=()):
        self.profile = tempfile.mkdtemp(prefix="scentstack-chromium-")
        args = [executable, "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--disable-gpu-sandbox", "--no-first-run", "--no-default-browser-check",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--disable-quic", "--disable-extensions", "--mute-audio",
                "--autoplay-policy=no-user-gesture-required",
                # A page in the background keeps its animation frames: the tests drive a tab they do not show.
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                "--disable-backgrounding-occluded-windows",
                "--window-size=%d,%d" % (width, height),
                "--user-data-dir=" + self.profile, "--remote-debugging-port=0"] + list(extra_args) + ["about:blank"]
        # Chromium refuses to start as root with its sandbox; the project's users are not root.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.size = (width, height, scale, mobile)
        self.pages = []
        self.ws = None
        try:
            self.ws = WebSocket(self._browser_address())
            self.root = Page(self.ws, None)
        except Exception:
            self.close()
            raise

    def _browser_address(self, timeout=30.0):
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise BrowserError("chromium exited at start: " + self.process.stderr.read().decode(errors="replace")[-2000:])
            with contextlib.suppress(OSError, ValueError):
                with open(port_file) as f:
                    lines = f.read().split("\n")
                if len(lines) >= 2 and lines[1]:
                    return "ws://127.0.0.1:%d%s" % (int(lines[0]), lines[1])
            time.sleep(0.05)
        raise BrowserError("chromium did not open its DevTools port within %.0f s" % timeout)

    def new_page(self, width=None, height=None, scale=None, origin=None):
        """A new tab with a phone's screen of `width` x `height` CSS pixels at `scale` device pixels
        each (the browser's size by default). With `origin`, that origin's stored data is cleared
        first, so the page starts as on a first visit."""
        if self.pages:
            with contextlib.suppress(BrowserError):
                self.root.call("Target.closeTarget", {"targetId": self.pages.pop()})
        target = self.root.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.pages.append(target)
        session = self.root.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        page = Page(self.ws, session)
        page.call("Page.enable")
        page.call("Runtime.enable")
        page.call("Log.enable")  # the browser's own warnings, WebGL's errors among them
        if origin:
            page.call("Storage.clearDataForOrigin", {"origin": origin.rstrip("/"), "storageTypes": "all"})
        default_width, default_height, default_scale, mobile = self.size
        width, height = width or default_width, height or default_height
        scale = scale or default_scale
        page.call("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                         "deviceScaleFactor": scale, "mobile": mobile})
        if mobile:
            page.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        return page

    def close(self):
        if self.ws:
            with contextlib.suppress(Exception):
                self.root.call("Browser.close", timeout=5)
            self.ws.close()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
