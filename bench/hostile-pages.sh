#!/usr/bin/env bash
# Hostile pages against the real program: the pages of tests/gui/hostile/ (and the two the
# server makes: a 50 MiB page and a 1 MiB title of bad bytes), each opened as the start argument
# of a fresh Velvane under Xvfb, served on 127.0.0.1 by this script.
#
#   -> per page: the longest main-loop stall of the user-interface process, as the program itself
#      measures it (VELVANE_STALL_LOG: a high-priority timer notes each late arrival of 50 ms and
#      more, and each change of the number of page windows), whether the program crashed, the
#      largest and the last number of page windows (hidden popups counted)
#   target: no stall above 500 ms, no crash
#
# A case is over when its page fetches "/done" (the meta refresh: after 50 loads; the link page
# once it was asked for: its links are clicked by the GUI test only), plus a second for the last
# stalls to be written.
#
# Usage: bench/hostile-pages.sh [--velvane PATH] [--timeout SECONDS] [--only NAME...]
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
build="${VELVANE_BUILD_DIR:-$here/build}"

PYTHONPATH="$here/bench${PYTHONPATH:+:$PYTHONPATH}" exec python3 - "$build" "$here" "$@" <<'PY'
import bench_support
from bench_support import name_of, process_tree
import argparse
import atexit
import http.server
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

build_dir, source_dir = sys.argv[1], sys.argv[2]
parser = argparse.ArgumentParser(prog="hostile-pages.sh")
parser.add_argument("--velvane", default=os.path.join(build_dir, "velvane"))
parser.add_argument("--timeout", type=float, default=120.0, help="seconds before a case counts as hung")
parser.add_argument("--only", nargs="*", default=[], help="run only these pages")
args = parser.parse_args(sys.argv[3:])

STALL_TARGET_MS = 500
pages_dir = os.path.join(source_dir, "tests", "gui", "hostile")


def fail(message):
    print("hostile-pages: " + message, file=sys.stderr)
    sys.exit(1)


if not os.access(args.velvane, os.X_OK):
    fail("velvane not found at " + args.velvane)
for tool in ("Xvfb", "xdotool"):
    if not shutil.which(tool):
        fail(tool + " is missing (apt-get install " + tool.lower() + ")")

work = tempfile.mkdtemp(prefix="velvane-hostile-")
atexit.register(shutil.rmtree, work, True)


# ---- the pages (tests/gui/hostile/README gives the recipes of the two made here) -------------
def big_page():
    paragraph = ("<p>Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor "
                 "incididunt ut labore et dolore magna aliqua.</p>\n").encode()
    head = b'<!DOCTYPE html><html><head><meta charset="utf-8"><title>Big</title></head><body>\n'
    count = ((50 << 20) - len(head) + len(paragraph) - 1) // len(paragraph)
    return head + paragraph * count + b"<script>fetch('/done');</script></body></html>"


def title_page():
    chunk = b"Title \xff\xfe\xc0" + bytes(c for c in range(1, 0x20) if c not in (9, 10, 13))
    title = chunk * (((1 << 20) + len(chunk) - 1) // len(chunk))
    return (b"<!DOCTYPE html><html><head><title>" + title + b"</title></head><body><p>long title"
            b"</p><script>fetch('/done');</script></body></html>")


pages = {
    "/big.html": ("text/html", big_page()),
    "/title.html": ("text/html; charset=utf-8", title_page()),
    "/file": ("application/octet-stream", b"d" * 4096),
}
for name in ("popup", "frame", "next.html"):
    pages["/" + name] = ("text/html", ("<!DOCTYPE html><html><head><title>%s</title></head><body>"
                                       "<p>small</p><script>fetch('/done');</script></body></html>"
                                       % name).encode())
for name in sorted(os.listdir(pages_dir)):
    if name.endswith(".html"):
        with open(os.path.join(pages_dir, name), "rb") as f:
            pages["/" + name] = ("text/html", f.read())

requests = {}
requests_lock = threading.Lock()


class Server(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        path = urllib.parse.urlparse(self.path).path
        with requests_lock:
            requests[path] = requests.get(path, 0) + 1
        if path in ("/done", "/building"):
            self.send_response(204)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if path not in pages:
            self.send_error(404)
            return
        kind, body = pages[path]
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        if path == "/file":
            self.send_header("Content-Disposition", "attachment")
        self.end_headers()
        try:
            self.wfile.write(body)
        except OSError:
            pass

    def log_message(self, *_):
        pass


class QuietServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass


port, display = bench_support.serve_and_start_xvfb(Server, work, fail, server_class=QuietServer)


def count(path):
    with requests_lock:
        return requests.get(path, 0)


def reset():
    with requests_lock:
        requests.clear()


def main_window(process, env, name="."):
    """The program's visible window whose title matches name, once there is one."""
    deadline = time.time() + 30
    while time.time() < deadline and process.poll() is None:
        found = subprocess.run(["xdotool", "search", "--pid", str(process.pid), "--onlyvisible",
                                "--name", name], env=env, capture_output=True, text=True).stdout
        if found.split():
            return found.split()[0]
        time.sleep(0.2)
    return None


def click_page(process, env, title, x_share, y_from_bottom):
    """A real click into the page area once the page titled title has loaded (the window's title
    shows the load's progress until then): x as a share of the window's width, y in pixels above
    its bottom edge (the page area fills the lower part of the window)."""
    window = main_window(process, env, "^" + re.escape(title) + " - ")
    if window is None:
        return
    shape = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=env,
                           capture_output=True, text=True).stdout
    values = dict(line.split("=", 1) for line in shape.split() if "=" in line)
    x = int(values["X"]) + int(int(values["WIDTH"]) * x_share)
    y = int(values["Y"]) + int(values["HEIGHT"]) - y_from_bottom
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"], env=env,
                   check=False)


def click_storm(process, env):
    click_page(process, env, "Popup storm on a click", 0.5, 200)


# name, page, what the script does once the page was asked for, when the case is over
cases = [
    ("popup storm", "/popup-storm.html", None, lambda: count("/done") > 0),
    ("popup storm on a click", "/popup-storm-click.html", click_storm, lambda: count("/done") > 0),
    ("alert loop", "/alert-loop.html", None, lambda: count("/done") > 0),
    ("confirm in beforeunload", "/beforeunload-confirm.html", None, lambda: count("/done") > 0),
    ("50 MB page", "/big.html", None, lambda: count("/done") > 0),
    ("DOM 100,000 deep", "/deep-dom.html", None, lambda: count("/done") > 0),
    ("1 MB title, bad bytes", "/title.html", None, lambda: count("/done") > 0),
    ("meta refresh at 0 s", "/meta-refresh.html", None, lambda: count("/meta-refresh.html") >= 50),
    ("2,000 iframes", "/iframes.html", None, lambda: count("/done") > 0),
    ("script and file links", "/script-and-file-links.html", None,
     lambda: count("/script-and-file-links.html") > 0),
    ("window.external calls", "/external-calls.html", None, lambda: count("/done") > 0),
    ("download storm", "/download-storm.html", None, lambda: count("/done") > 0),
]
if args.only:
    cases = [case for case in cases if case[1].strip("/") in args.only or case[0] in args.only]


def read_log(path):
    stall, windows, last = 0, 0, None
    try:
        with open(path) as f:
            for line in f:
                parts = line.split()
                if len(parts) != 3:
                    continue
                if parts[0] == "stall":
                    stall = max(stall, int(parts[2]))
                elif parts[0] == "windows":
                    windows = max(windows, int(parts[2]))
                    last = int(parts[2])
    except OSError:
        pass
    return stall, windows, last


def beats_in(path):
    try:
        with open(path) as f:
            return sum(1 for line in f if line.startswith("beat "))
    except OSError:
        return 0


def run_case(name, page, act, over):
    reset()
    env, root = bench_support.session_env(
        work, display, args.velvane,
        ["UseLngFile=0", "StartupMode=6", "ConfirmExitDowning=0", "PlayPopupFilterSound=0"])
    downloads = os.path.join(root, "downloads")
    os.makedirs(downloads)
    with open(os.path.join(env["VELVANE_PROGRAM_FOLDER"], "User", "VelvaneBrowser.ini"), "a",
              newline="") as f:
        f.write("DownloadFolder=%s/\r\n[Monitor]\r\nShowMonitor=0\r\n" % downloads)
    log = os.path.join(root, "stalls.log")
    env["VELVANE_STALL_LOG"] = log
    process = subprocess.Popen([args.velvane, "http://127.0.0.1:%d%s" % (port, page)], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    begin = time.time()
    hung = False
    try:
        while count(page) == 0 and process.poll() is None and time.time() - begin < args.timeout:
            time.sleep(0.05)
        if act is not None and process.poll() is None:
            act(process, env)
        while not over() and process.poll() is None:
            if time.time() - begin > args.timeout:
                hung = True
                break
            time.sleep(0.05)
        # A stall is written when the loop runs again: the next beat after the case is over
        # comes after it.
        beats = beats_in(log)
        while beats_in(log) <= beats and process.poll() is None and \
                time.time() - begin < args.timeout:
            time.sleep(0.05)
        crashed = process.poll() is not None
        seconds = time.time() - begin
    finally:
        bench_support.end_session(process)
    stall, peak, last = read_log(log)
    return {"stall": stall, "crashed": crashed, "hung": hung, "peak": peak, "last": last,
            "seconds": seconds, "code": process.returncode if crashed else None}


print()
print("%-26s %14s %7s %12s %12s %8s" % ("page", "stall max (ms)", "crash", "windows max",
                                        "windows end", "time (s)"))
print("-" * 86)
results = []
for name, page, act, over in cases:
    result = run_case(name, page, act, over)
    results.append((name, result))
    crash = "yes (%s)" % result["code"] if result["crashed"] else "no"
    print("%-26s %14s %7s %12d %12s %8.1f%s" % (
        name, result["stall"], crash, result["peak"],
        result["last"] if result["last"] is not None else "-", result["seconds"],
        "  HUNG" if result["hung"] else ""), flush=True)
print()
missed = [name for name, result in results
          if result["stall"] > STALL_TARGET_MS or result["crashed"] or result["hung"]]
print("target: main-loop stall <= %d ms, no crash; %s" % (
    STALL_TARGET_MS, "met" if not missed else "MISSED by " + ", ".join(missed)))
sys.exit(0 if not missed else 2)
PY
