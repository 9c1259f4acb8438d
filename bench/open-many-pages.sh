#!/usr/bin/env bash
# Opening many pages at once: Velvane's paced open queue against WebKitGTK's MiniBrowser, both on
# the same engine, measured alternately in one run under one Xvfb.
#
#   Velvane opens a start folder of N shortcuts (StartupMode 4) through its open queue with
#   Interval 0 (the first page at once, then six every 20 ms); MiniBrowser gets the same N
#   addresses on its command line. The pages are local files with the same content, each
#   knowing its number (MiniBrowser drops the query and fragment of a file address, so one file
#   cannot tell its copies apart).
#   -> wall time from the start until every page has finished loading (each page reports its
#      load event to a loopback listener of this script), ratio velvane / MiniBrowser
#   -> memory once all pages are loaded: PSS from /proc/<pid>/smaps_rollup summed over the
#      browser and its engine children, ratio velvane / MiniBrowser
#   (target <= 1.1 for both)
#
# Usage: bench/open-many-pages.sh [--pages N] [--runs N] [--velvane PATH] [--minibrowser PATH]
#                                 [--timeout SECONDS] [--only-minibrowser]
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
build="${VELVANE_BUILD_DIR:-$here/build}"

PYTHONPATH="$here/bench${PYTHONPATH:+:$PYTHONPATH}" exec python3 - "$build" "$@" <<'PY'
import bench_support
from bench_support import browser_pss, name_of, process_tree
import argparse
import atexit
import http.server
import os
import random
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

build_dir = sys.argv[1]
parser = argparse.ArgumentParser(prog="open-many-pages.sh")
parser.add_argument("--pages", type=int, default=100, help="pages opened at once")
parser.add_argument("--runs", type=int, default=3, help="runs per browser")
parser.add_argument("--velvane", default=os.path.join(build_dir, "velvane"))
parser.add_argument("--minibrowser",
                    default="/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser")
parser.add_argument("--timeout", type=float, default=180.0, help="seconds before a run counts as hung")
parser.add_argument("--only-minibrowser", action="store_true",
                    help="measure MiniBrowser alone (to try the script without velvane)")
args = parser.parse_args(sys.argv[2:])

TARGET = 1.10


def fail(message):
    print("open-many-pages: " + message, file=sys.stderr)
    sys.exit(1)


if not os.access(args.minibrowser, os.X_OK):
    fail("MiniBrowser not found at " + args.minibrowser)
have_velvane = os.access(args.velvane, os.X_OK) and not args.only_minibrowser
if not shutil.which("Xvfb"):
    fail("Xvfb is missing (apt-get install xvfb)")
if args.pages < 1:
    fail("--pages must be at least 1")

work = tempfile.mkdtemp(prefix="velvane-many-")
atexit.register(shutil.rmtree, work, True)


# ---- the listener that pages report their load to -----------------------------------------------
loaded = {}  # session -> {page number: seconds since the epoch}
loaded_lock = threading.Lock()


class Beacon(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        query = urllib.parse.parse_qs(urllib.parse.urlparse(self.path).query)
        session = query.get("s", [""])[0]
        page = query.get("n", [""])[0]
        with loaded_lock:
            loaded.setdefault(session, {}).setdefault(page, time.time())
        self.send_response(204)
        self.end_headers()

    def log_message(self, *_):
        pass


# One X server for everything, started with the listener; both stop when the script ends.
port, display = bench_support.serve_and_start_xvfb(Beacon, work, fail)

# ---- the pages: local files of the same content, each reporting its own number ----------------
paragraph = ("<p>Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor "
             "incididunt ut labore et dolore magna aliqua. <a href=\"#s{0}\">link {0}</a> "
             "<b>bold</b> <i>italic</i></p>\n")
body = "".join(paragraph.format(j) for j in range(150))
rows = "".join("<tr><td>%d</td><td>row %d</td><td>%d</td></tr>" % (j, j, j * 7) for j in range(60))


def addresses(session):
    """Writes the session's pages (once) and gives their addresses."""
    folder = os.path.join(work, "pages-" + session)
    if not os.path.isdir(folder):
        os.makedirs(folder)
        for i in range(args.pages):
            with open(os.path.join(folder, "page%03d.html" % (i + 1)), "w") as f:
                f.write("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Page %d</title>"
                        "<style>body{font-family:sans-serif;margin:2em} td{border:1px solid #ccc}"
                        "</style></head><body><h1>Page %d</h1>%s<table>%s</table><script>"
                        "addEventListener('load', function () {"
                        "  fetch('http://127.0.0.1:%d/loaded?s=%s&n=%d', {mode: 'no-cors'});"
                        "});</script></body></html>"
                        % (i + 1, i + 1, body, rows, port, session, i + 1))
    return ["file://%s/page%03d.html" % (folder, i + 1) for i in range(args.pages)]


def session_env(session):
    """A fresh home for one browser session; Velvane opens the pages as its start folder through
    the open queue."""
    env, root = bench_support.session_env(
        work, display, args.velvane,
        ["UseLngFile=0", "StartupMode=4", "Interval=0", "MaxWins=%d" % args.pages,
         "ConfirmExitDowning=0"])
    start = os.path.join(root, "start")
    os.makedirs(start)
    with open(os.path.join(env["VELVANE_PROGRAM_FOLDER"], "User", "VelvaneBrowser.ini"), "a",
              newline="") as f:
        f.write("StartFolder=%s\r\n" % start)
    for i, address in enumerate(addresses(session)):
        with open(os.path.join(start, "page%03d.url" % (i + 1)), "w", newline="") as f:
            f.write("[InternetShortcut]\r\nURL=%s\r\n" % address)
    return env


# ---- processes --------------------------------------------------------------------------------


def settle(process):
    """Waits until the browser's memory stops moving; returns its PSS in KiB."""
    samples, deadline = [], time.time() + 30
    while time.time() < deadline and process.poll() is None:
        samples.append(browser_pss(process.pid))
        recent = samples[-4:]
        if len(recent) == 4 and max(recent) - min(recent) <= 0.02 * max(recent):
            return recent[-1]
        time.sleep(0.5)
    return samples[-1] if samples else 0


def one_run(name, program, number):
    session = "%s%d" % (name, number)
    env = session_env(session)
    command = [program] if name == "velvane" else [program] + addresses(session)
    begin = time.time()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        deadline = begin + args.timeout
        while True:
            with loaded_lock:
                done = len(loaded.get(session, {}))
                last = max(loaded.get(session, {}).values(), default=begin)
            if done >= args.pages:
                break
            if process.poll() is not None:
                fail("%s ended after %d of %d pages" % (name, done, args.pages))
            if time.time() > deadline:
                fail("%s loaded %d of %d pages in %.0f s" % (name, done, args.pages, args.timeout))
            time.sleep(0.02)
        elapsed = last - begin
        memory = settle(process)
        return elapsed, memory
    finally:
        bench_support.end_session(process, engine_grace=10)


browsers = [("MiniBrowser", args.minibrowser)]
if have_velvane:
    browsers.insert(0, ("velvane", args.velvane))
times = {name: [] for name, _ in browsers}
memory = {name: [] for name, _ in browsers}
for run in range(args.runs):
    order = browsers if run % 2 == 0 else list(reversed(browsers))
    for name, program in order:
        elapsed, pss = one_run(name, program, run)
        times[name].append(elapsed)
        memory[name].append(pss)

# ---- report -----------------------------------------------------------------------------------
rows = [
    ("all %d pages loaded, median (s)" % args.pages, lambda n: statistics.median(times[n]), "%.2f", TARGET),
    ("all pages loaded, fastest (s)", lambda n: min(times[n]), "%.2f", None),
    ("PSS with all pages, median (MiB)", lambda n: statistics.median(memory[n]) / 1024.0, "%.1f",
     TARGET),
]
print()
print("%-34s %12s %12s %8s %8s" % ("figure", "velvane", "MiniBrowser", "ratio", "target"))
print("-" * 78)
verdicts = []
for label, value, fmt, target in rows:
    mini = value("MiniBrowser")
    ours = value("velvane") if have_velvane else None
    ratio = ours / mini if ours is not None and mini else None
    print("%-34s %12s %12s %8s %8s" % (
        label, fmt % ours if ours is not None else "n/a", fmt % mini,
        "%.2f" % ratio if ratio is not None else "n/a", "<= %.2f" % target if target else ""))
    if target and ratio is not None:
        verdicts.append((label, ratio <= target, ratio, target))
print()
print("runs: %d per browser; %d local pages; display %s" % (args.runs, args.pages, display))
if not have_velvane:
    print("velvane %s: only MiniBrowser measured" %
          ("left out" if args.only_minibrowser else "not found at " + args.velvane))
for label, ok, ratio, target in verdicts:
    print("%s: %s (ratio %.2f, target %.2f)" % (label, "met" if ok else "MISSED", ratio, target))
sys.exit(0 if all(ok for _, ok, _, _ in verdicts) else 2)
PY
