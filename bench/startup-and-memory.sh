#!/usr/bin/env bash
# Start-up time and memory of Velvane against WebKitGTK's MiniBrowser, both on the same engine,
# measured alternately in one run under one Xvfb.
#
#   (a) cold start to the first painted page of a local file:
#       velvane --exit-after-load <file>   against   MiniBrowser --exit-after-load <file>
#       -> median of the wall times, ratio velvane / MiniBrowser (target <= 1.05)
#   (b) memory with 1 and with N local pages loaded: PSS from /proc/<pid>/smaps_rollup summed over
#       the browser process and its engine children (web, network and GPU processes)
#       -> memory per extra page, ratio velvane / MiniBrowser (target <= 1.0)
#
# Both browsers get their further pages one at a time in a new tab in front, as a user opens
# them: Velvane by second starts (the instance hand-off), MiniBrowser by Ctrl+T and the address
# (xdotool). Pages opened in the background are measured by bench/open-many-pages.sh.
#
# Usage: bench/startup-and-memory.sh [--runs N] [--pages N] [--velvane PATH]
#                                    [--minibrowser PATH] [--drop-caches]
#                                    [--only-minibrowser] [--timeout SECONDS]
# Without a velvane executable only the MiniBrowser columns are measured.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
build="${VELVANE_BUILD_DIR:-$here/build}"

PYTHONPATH="$here/bench${PYTHONPATH:+:$PYTHONPATH}" exec python3 - "$build" "$@" <<'PY'
import bench_support
from bench_support import browser_pss, name_of, process_tree, start_xvfb
import argparse
import atexit
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

build_dir = sys.argv[1]
parser = argparse.ArgumentParser(prog="startup-and-memory.sh")
parser.add_argument("--runs", type=int, default=10, help="start-up runs per browser")
parser.add_argument("--pages", type=int, default=20, help="pages for the many-pages memory figure")
parser.add_argument("--velvane", default=os.path.join(build_dir, "velvane"))
parser.add_argument("--minibrowser",
                    default="/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser")
parser.add_argument("--drop-caches", action="store_true",
                    help="drop the kernel's file caches before each start (root only)")
parser.add_argument("--timeout", type=float, default=60.0, help="seconds before a run counts as hung")
parser.add_argument("--only-minibrowser", action="store_true",
                    help="measure MiniBrowser alone (to try the script without velvane)")
args = parser.parse_args(sys.argv[2:])

START_TARGET = 1.05
MEMORY_TARGET = 1.00


def fail(message):
    print("startup-and-memory: " + message, file=sys.stderr)
    sys.exit(1)


if not os.access(args.minibrowser, os.X_OK):
    fail("MiniBrowser not found at " + args.minibrowser)
have_velvane = os.access(args.velvane, os.X_OK) and not args.only_minibrowser
if not shutil.which("Xvfb"):
    fail("Xvfb is missing (apt-get install xvfb)")
if not shutil.which("xdotool"):
    fail("xdotool is missing (apt-get install xdotool)")

work = tempfile.mkdtemp(prefix="velvane-bench-")
atexit.register(shutil.rmtree, work, True)

# ---- the pages ------------------------------------------------------------------------------
def write_pages(count):
    paragraph = ("<p>Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod "
                 "tempor incididunt ut labore et dolore magna aliqua. <a href=\"#s{0}\">link "
                 "{0}</a> <b>bold</b> <i>italic</i></p>\n")
    pages = []
    for i in range(count):
        body = "".join(paragraph.format(j) for j in range(150))
        rows = "".join("<tr><td>%d</td><td>row %d</td><td>%d</td></tr>" % (j, j, j * i)
                       for j in range(60))
        html = ("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Page %d</title>"
                "<style>body{font-family:sans-serif;margin:2em} td{border:1px solid #ccc}"
                "</style></head><body><h1 id=\"top\">Page %d</h1>%s<table>%s</table>"
                "<script>document.body.dataset.ready='1';</script></body></html>"
                % (i + 1, i + 1, body, rows))
        path = os.path.join(work, "page%02d.html" % (i + 1))
        with open(path, "w") as f:
            f.write(html)
        pages.append(path)
    return pages


pages = write_pages(max(args.pages, 1))

# ---- one X server for everything --------------------------------------------------------------
started = start_xvfb()
if started is None:
    fail("Xvfb did not start")
xvfb, display = started


def clean_up():
    if xvfb.poll() is None:
        xvfb.terminate()
        xvfb.wait()
    shutil.rmtree(work, ignore_errors=True)


atexit.register(clean_up)


def session_env():
    # Velvane's first-start questions are answered, so that it opens the page at once
    # (MiniBrowser asks nothing either).
    env, _ = bench_support.session_env(work, display, args.velvane,
                                       ["UseLngFile=0", "StartupMode=6", "ConfirmExitDowning=0"])
    return env


def drop_caches():
    if not args.drop_caches:
        return
    subprocess.run(["sync"], check=False)
    try:
        with open("/proc/sys/vm/drop_caches", "w") as f:
            f.write("3\n")
    except OSError as error:
        fail("cannot drop caches: %s" % error)


# ---- processes --------------------------------------------------------------------------------


# ---- (a) start-up -----------------------------------------------------------------------------
def timed_start(program):
    drop_caches()
    env = session_env()
    begin = time.perf_counter()
    process = subprocess.Popen([program, "--exit-after-load", pages[0]], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        code = process.wait(timeout=args.timeout)
    except subprocess.TimeoutExpired:
        bench_support.end_session(process)
        fail("%s did not exit within %.0f s of its start: does it support --exit-after-load?"
             % (program, args.timeout))
    elapsed = time.perf_counter() - begin
    bench_support.end_session(process)
    if code != 0:
        fail("%s --exit-after-load ended with %d" % (program, code))
    return elapsed


browsers = [("MiniBrowser", args.minibrowser)]
if have_velvane:
    browsers.insert(0, ("velvane", args.velvane))
starts = {name: [] for name, _ in browsers}
timed_start(args.minibrowser)  # one unmeasured start: fonts, shaders and the like
for run in range(args.runs):
    # Alternate which browser goes first so that neither always profits from the other.
    order = browsers if run % 2 == 0 else list(reversed(browsers))
    for name, program in order:
        starts[name].append(timed_start(program))


# ---- (b) memory -------------------------------------------------------------------------------
def settle(process, expected_web_processes):
    """Waits until the browser's memory stops moving; returns its PSS in KiB."""
    samples, deadline = [], time.time() + args.timeout
    time.sleep(1.0)
    while time.time() < deadline:
        if process.poll() is not None:
            fail("the browser ended while its pages were loading")
        web = [p for p in process_tree(process.pid)[1:] if name_of(p).startswith("WebKitWebProc")]
        samples.append(browser_pss(process.pid))
        recent = samples[-4:]
        if (len(web) >= expected_web_processes and len(recent) == 4 and
                max(recent) - min(recent) <= 0.02 * max(recent)):
            return recent[-1]
        time.sleep(0.5)
    return samples[-1] if samples else 0


def minibrowser_window(process, env):
    deadline = time.time() + args.timeout
    while time.time() < deadline:
        found = subprocess.run(["xdotool", "search", "--pid", str(process.pid), "--onlyvisible",
                                "--name", "."], env=env, capture_output=True, text=True).stdout
        if found.split():
            return found.split()[0]
        time.sleep(0.2)
    fail("MiniBrowser showed no window")


def open_in_front_minibrowser(process, env, page):
    """What a user does in MiniBrowser to open a page in a new tab in front: Ctrl+T, then the
    address and Enter."""
    window = minibrowser_window(process, env)

    def key(*keys):
        subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, check=False)
        subprocess.run(["xdotool", "key", "--window", window] + list(keys), env=env, check=False)

    key("ctrl+t")
    time.sleep(0.5)
    key("ctrl+l")
    subprocess.run(["xdotool", "type", "--window", window, "file://" + page], env=env,
                   check=False)
    key("Return")


def memory_with(name, program, count):
    """Both browsers get their further pages one at a time, each in a new tab in front, as a
    user opens them: Velvane by second starts (the instance hand-off), MiniBrowser by Ctrl+T and
    the address. A page that has been on screen keeps its compositing buffers in either engine,
    so both must have shown every page for the figures to compare. Pages opened in the background
    are measured by bench/open-many-pages.sh."""
    env = session_env()
    chosen = pages[:count]
    process = subprocess.Popen([program, chosen[0]], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    settle(process, 1)
    for page in chosen[1:]:
        if name == "velvane":
            subprocess.run([program, page], env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=args.timeout, check=False)
        else:
            open_in_front_minibrowser(process, env, page)
        time.sleep(0.5)
    try:
        return settle(process, count)
    finally:
        bench_support.end_session(process)


memory = {name: {} for name, _ in browsers}
for count in (1, args.pages):
    order = browsers if count == 1 else list(reversed(browsers))
    for name, program in order:
        memory[name][count] = memory_with(name, program, count)


# ---- report -----------------------------------------------------------------------------------
def per_page(name):
    figures = memory[name]
    if args.pages <= 1:
        return float(figures[1])
    return (figures[args.pages] - figures[1]) / (args.pages - 1)


rows = [
    ("start-up, median (s)", lambda n: statistics.median(starts[n]), "%.3f", START_TARGET),
    ("start-up, fastest (s)", lambda n: min(starts[n]), "%.3f", None),
    ("PSS, 1 page (MiB)", lambda n: memory[n][1] / 1024.0, "%.1f", None),
    ("PSS, %d pages (MiB)" % args.pages, lambda n: memory[n][args.pages] / 1024.0, "%.1f", None),
    ("PSS per further page (MiB)", lambda n: per_page(n) / 1024.0, "%.1f", MEMORY_TARGET),
]
print()
print("%-28s %12s %12s %8s %8s" % ("figure", "velvane", "MiniBrowser", "ratio", "target"))
print("-" * 72)
verdicts = []
for label, value, fmt, target in rows:
    mini = value("MiniBrowser")
    ours = value("velvane") if have_velvane else None
    ratio = ours / mini if ours is not None and mini else None
    line = "%-28s %12s %12s %8s %8s" % (
        label, fmt % ours if ours is not None else "n/a", fmt % mini,
        "%.2f" % ratio if ratio is not None else "n/a",
        "<= %.2f" % target if target else "")
    print(line)
    if target and ratio is not None:
        verdicts.append((label, ratio <= target, ratio, target))
print()
print("runs: %d start-ups per browser; %d pages; display %s" % (args.runs, args.pages, display))
if not have_velvane:
    print("velvane %s: only MiniBrowser measured" %
          ("left out" if args.only_minibrowser else "not found at " + args.velvane))
for label, ok, ratio, target in verdicts:
    print("%s: %s (ratio %.2f, target %.2f)" % (label, "met" if ok else "MISSED", ratio, target))
sys.exit(0 if all(ok for _, ok, _, _ in verdicts) else 2)
PY
