#!/usr/bin/env bash
# Restoring the last visit at start-up: 50 loopback pages with LazyRestore (only the active page
# loads; the others wait until they are shown) against the same 50 pages loaded at once, and
# against a start with a single page. All three start Velvane with "Last Visited (Direct)" on a
# LastVisit.ini of their pages, alternately, in one run under one Xvfb.
#
#   -> time from the start until the active (first) page has painted: the page reports two
#      animation frames after its load event to a loopback listener of this script
#   -> memory 5 s after that: PSS from /proc/<pid>/smaps_rollup summed over the program and its
#      engine children (web, network and GPU processes)
#   targets: lazy restore of 50 pages within 1.2x the time and 1.3x the memory of the single
#   page; the eager figures are shown beside them.
#
# Usage: bench/restore-pages.sh [--pages N] [--runs N] [--velvane PATH] [--timeout SECONDS]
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
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

build_dir = sys.argv[1]
parser = argparse.ArgumentParser(prog="restore-pages.sh")
parser.add_argument("--pages", type=int, default=50, help="pages of the restored visit list")
parser.add_argument("--runs", type=int, default=3, help="runs per case")
parser.add_argument("--velvane", default=os.path.join(build_dir, "velvane"))
parser.add_argument("--settle", type=float, default=5.0,
                    help="seconds after the first paint before the memory is read")
parser.add_argument("--timeout", type=float, default=120.0, help="seconds before a run counts as hung")
args = parser.parse_args(sys.argv[2:])

TIME_TARGET = 1.2
MEMORY_TARGET = 1.3


def fail(message):
    print("restore-pages: " + message, file=sys.stderr)
    sys.exit(1)


if not os.access(args.velvane, os.X_OK):
    fail("velvane not found at " + args.velvane)
if not shutil.which("Xvfb"):
    fail("Xvfb is missing (apt-get install xvfb)")
if args.pages < 2:
    fail("--pages must be at least 2")

work = tempfile.mkdtemp(prefix="velvane-restore-")
atexit.register(shutil.rmtree, work, True)

# ---- the pages and the listener they report their first paint to --------------------------------
painted = {}  # session -> seconds since the epoch
painted_lock = threading.Lock()
paragraph = ("<p>Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor "
             "incididunt ut labore et dolore magna aliqua. <a href=\"#s{0}\">link {0}</a> "
             "<b>bold</b> <i>italic</i></p>\n")
body = "".join(paragraph.format(j) for j in range(150))
rows = "".join("<tr><td>%d</td><td>row %d</td><td>%d</td></tr>" % (j, j, j * 7) for j in range(60))


class Server(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        parsed = urllib.parse.urlparse(self.path)
        query = urllib.parse.parse_qs(parsed.query)
        session = query.get("s", [""])[0]
        number = query.get("n", ["0"])[0]
        if parsed.path == "/painted":
            if number == "1":
                with painted_lock:
                    painted.setdefault(session, time.time())
            self.send_response(204)
            self.end_headers()
            return
        html = ("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Page %s</title>"
                "<style>body{font-family:sans-serif;margin:2em} td{border:1px solid #ccc}</style>"
                "</head><body><h1>Page %s</h1>%s<table>%s</table><script>"
                "addEventListener('load', function () { requestAnimationFrame(function () {"
                " requestAnimationFrame(function () {"
                "  fetch('/painted?s=%s&n=%s', {mode: 'no-cors'}); }); }); });"
                "</script></body></html>" % (number, number, body, rows, session, number))
        data = html.encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def log_message(self, *_):
        pass


port, display = bench_support.serve_and_start_xvfb(Server, work, fail)


counter = [0]


def run_case(pages, lazy):
    """One start restoring `pages` pages; returns (seconds to the first paint, PSS in KiB,
    engine web processes)."""
    counter[0] += 1
    session = "r%d" % counter[0]
    env, root = bench_support.session_env(
        work, display, args.velvane,
        ["UseLngFile=0", "StartupMode=3", "ConfirmExitDowning=0", "NewSequence=0",
         "LazyRestore=%d" % (1 if lazy else 0)])
    lines = ["[LastVisit]"]
    for i in range(pages):
        lines += ["state%d=9" % i, "name%d=Page %d" % (i, i + 1),
                  "url%d=http://127.0.0.1:%d/page?s=%s&n=%d" % (i, port, session, i + 1)]
    with open(os.path.join(env["VELVANE_PROGRAM_FOLDER"], "User", "LastVisit.ini"), "w",
              newline="") as f:
        f.write("".join(line + "\r\n" for line in lines))
    begin = time.time()
    process = subprocess.Popen([args.velvane], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        deadline = begin + args.timeout
        while time.time() < deadline:
            with painted_lock:
                when = painted.get(session)
            if when is not None:
                break
            if process.poll() is not None:
                fail("velvane ended before its first page painted")
            time.sleep(0.01)
        else:
            fail("the active page never painted (%d pages, lazy %s)" % (pages, lazy))
        time.sleep(args.settle)
        web = [p for p in process_tree(process.pid)[1:] if name_of(p).startswith("WebKitWebProc")]
        return when - begin, browser_pss(process.pid), len(web)
    finally:
        bench_support.end_session(process)


cases = [("single page", 1, True), ("%d lazy" % args.pages, args.pages, True),
         ("%d eager" % args.pages, args.pages, False)]
results = {name: [] for name, _, _ in cases}
run_case(1, True)  # one unmeasured start: fonts, shaders and the like
for run in range(args.runs):
    order = cases if run % 2 == 0 else list(reversed(cases))
    for name, pages, lazy in order:
        results[name].append(run_case(pages, lazy))


def median(name, index):
    return statistics.median(r[index] for r in results[name])


single, lazy, eager = (name for name, _, _ in cases)
print()
print("%-14s %16s %12s %14s %10s %10s" %
      ("case", "first paint (s)", "PSS (MiB)", "web processes", "time x", "memory x"))
print("-" * 82)
for name in (single, lazy, eager):
    print("%-14s %16.3f %12.1f %14d %10.2f %10.2f" % (
        name, median(name, 0), median(name, 1) / 1024.0, int(median(name, 2)),
        median(name, 0) / median(single, 0), median(name, 1) / median(single, 1)))
print()
time_ratio = median(lazy, 0) / median(single, 0)
memory_ratio = median(lazy, 1) / median(single, 1)
print("runs: %d per case; medians; memory read %.0f s after the first paint; display %s"
      % (args.runs, args.settle, display))
print("lazy time: %s (ratio %.2f, target %.2f)" %
      ("met" if time_ratio <= TIME_TARGET else "MISSED", time_ratio, TIME_TARGET))
print("lazy memory: %s (ratio %.2f, target %.2f)" %
      ("met" if memory_ratio <= MEMORY_TARGET else "MISSED", memory_ratio, MEMORY_TARGET))
sys.exit(0 if time_ratio <= TIME_TARGET and memory_ratio <= MEMORY_TARGET else 2)
PY
